// Across the programs: a golfer purged by golf's own screen, brought back by golf-import
// --deleted, and shown by View once golf starts again on the folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_run.h"
#include "records/data_file.h"
#include "screens/filter_data.h"
#include "screens/view_record.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;

TEST(DeletedImport, AGolferPurgedByGolfComesBackAndTheRecordSheetShowsHim) {
  Scenario s;
  GolferRecord baker = MakeGolfer("BAKER BO", "02-03-26", "Baker", "Bo", {{85, 71}, {88, 72}}, 14);
  // The mark is what selects a golfer for the purge: Baker and Dunn carry it, Able does not, so
  // one of three records remains.
  baker.Mark = '*';
  GolferRecord dunn = MakeGolfer("DUNN DI", "04-05-26", "Dunn", "Di", {{101, 73}}, 27);
  dunn.Mark = '*';
  s.Seed({MakeGolfer("ABLE AL", "01-02-26", "Able", "Al", {{90, 72}}, 17), baker, dunn});
  Queue(s.Device, {keys::Enter, " "});
  ASSERT_TRUE(s.Run(FilterData));
  ASSERT_EQ(s.State.Store.RecordCount, 1);

  // The key is typed in lower case although the record holds BAKER BO, so the lookup has to ignore
  // case.
  ImportRun run = Import({"--deleted", "--key", "baker bo"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "golf-import: DELETED.DTA:1: note: BAKER BO: scores to date set to 2, the rounds the "
            "line holds (DELETED.DTA keeps no count)\n"
            "golf-import: 1 golfer restored, 0 replaced; GOLF.DAT now holds 2\n");

  // golf started again on the folder: the index built afresh, then View.
  CloseAllFiles(s.State.Files);
  // The store in memory still describes the file as it was before the import. It is emptied after
  // the files are closed and before GOLF.DAT is opened again, so the index is built from what the
  // import wrote.
  s.State.Store = GolferStore{};
  OpenDataFile(s.State.Files, s.State.Store, "GOLF.DAT");
  BuildIndex(s.State.Files, s.State.Store, s.State.RecordBuffer);
  // Drops the screens of the purge, so that the last one shown below can only come from View.
  s.Device.Shown.clear();
  Queue(s.Device, KeyScript().Key(keys::Enter).Line("baker bo").Snap());
  ASSERT_FALSE(s.Run(ViewRecord));
  Rows screen = ScreenText(s.Device.Shown.back());
  // Takes rows 4 to 9, counted from 0; the end of the range is exclusive.
  EXPECT_EQ(Rows(screen.begin() + 4, screen.begin() + 10),
            (Rows{
                "    │  (1)    Key Name: BAKER BO                       (2) Date: 02-03-26  │    ",
                "    │  (3)   Last Name: Baker           (4) First Name: Bo                 │    ",
                "    │  (5) Total Scores to date: 2      (6) Current Handicap is:  14       │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 85   Course Rating: 71    Score 11: 0    Course Rating: 0  │    ",
                "    │ Score  2: 88   Course Rating: 72    Score 12: 0    Course Rating: 0  │    ",
            }));
  // Restored unmarked, and DELETED.DTA is as the purge left it.
  EXPECT_EQ(s.State.RecordBuffer.Mark, ' ');
  // The import reads DELETED.DTA without removing the line it restored, so both golfers are still
  // there. Each line holds 20 rounds: Baker has 2 played and 18 unplayed, Dunn 1 and 19.
  const std::vector<uint8_t> deleted = FileBytes("DELETED.DTA");
  EXPECT_EQ(std::string(deleted.begin(), deleted.end()),
            "\"BAKER BO\",\"02-03-26\",\"Baker\",\"Bo\",\"*\",14,85,71,88,72" + Unplayed(18) +
                "\r\n\"DUNN DI\",\"04-05-26\",\"Dunn\",\"Di\",\"*\",27,101,73" + Unplayed(19) +
                "\r\n");
}

}  // namespace

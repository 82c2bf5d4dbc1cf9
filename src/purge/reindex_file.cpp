#include "purge/reindex_file.h"

#include <string>

#include "records/data_file.h"
#include "screen_kit/screen_kit.h"

void ReindexFile(Console& con, FileTable& files, GolferStore& store, GolferRecord& record) {
  OpenDataFile(files, store, "Golf.DAT");
  if (store.RecordCount > 0) {
    CenterText(con, 16, "Sorting by Key Name and building the index...");
    MoveCursor(con, 16, 64);
    SetCursorShape(con, 0, 13);
    // The message and the block cursor stand while the index is built, not only at the next
    // key wait.
    ShowScreen(con);
    BuildIndex(files, store, record);
    MoveCursor(con, 16, 6);
    PrintText(con, Channel::Screen, std::string(70, ' '), Ending::NewLine);
    MoveCursor(con, 16, 20);
    PrintNumber(con, Channel::Screen, store.RecordCount, Ending::Stay);
    PrintText(con, Channel::Screen, "records have been sorted and indexed", Ending::NewLine);
  } else {
    CenterText(con, 16, "There are no records in the Golf.DAT file");
  }
  SetCursorShape(con, 11, 13);
}

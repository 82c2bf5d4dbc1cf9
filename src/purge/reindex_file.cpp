/*
 * Brings the store's record count, then its index, in line with the reopened data file.
 */
#include "purge/reindex_file.h"

#include "records/data_file.h"

void ReindexFile(FileTable& files, GolferStore& store, GolferRecord& record,
                 const PurgeReport& report) {
  OpenDataFile(files, store, "Golf.DAT");
  PurgeProgress progress;
  progress.Count = store.RecordCount;
  if (store.RecordCount > 0) {
    progress.At = PurgeProgress::Stage::Indexing;
    report(progress);
    BuildIndex(files, store, record);
  }
  // Sent for an empty file too, with no Indexing before it.
  progress.At = PurgeProgress::Stage::Indexed;
  report(progress);
}

#pragma once

#include "console/console.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

// The printed list, once the operator has chosen to print it: one line per golfer in key order
// under a header, closed by a line of "=" however it ends; Esc stops it at the next golfer.
// Each golfer is read into record in turn.
void PrintEntireList(Console& con, FileTable& files, GolferStore& store, GolferRecord& record);

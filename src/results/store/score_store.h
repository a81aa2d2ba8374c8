#pragma once
// The score-file engine, as the rest of the program sees it: the accumulated score file
// "成績累積データ.dat" (append, load, read, rewrite and delete of records, the record count and
// length), the record layout and the loaded record table with its best times, this PC's spool of
// runs the file could not take, and the record changes made under the whole-file lock with a
// check of what the teacher saw; and the one pass over the loaded window that the statistics add
// their sums to.
//
// Include this header, not the engine's own files: how the file is read, written, kept safe in a
// crash and merged with the spool is the engine's business and may change behind it.
#include "results/store/score_codec.h"
#include "results/store/score_file.h"
#include "results/store/score_file_locked.h"
#include "results/store/score_record_change.h"
#include "results/store/score_spool.h"
#include "results/store/score_types.h"
#include "results/store/score_window_pass.h"

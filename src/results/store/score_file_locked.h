#pragma once
#include "common/result.h"

#include <functional>

struct AppState;

// The score file's locked steps, for operations built beside the score file module.

// Opens the score file under the whole-file lock (putting it back first when a delete was cut
// short), runs `work` on its descriptor, open for reading and writing, and releases the lock.
Status WithLockedScoreFile(const AppState& app, const std::function<Status(int fd)>& work);

// Deletes record n of the score file open and locked on `fd`: the records after it move down in
// place, and a complete copy stays on disk until the shortened file is. A number that is not a
// record changes nothing.
Status DeleteLockedScoreRecord(const AppState& app, int fd, int n);

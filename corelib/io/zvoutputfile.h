// zvOpenOutputFile: opens a tool's named output for writing without cutting
// it short. The tools open an output early, to meet the refusals of opening
// for writing before any work is done, and give it its contents later
// through the replacing writer; so the open must truncate nothing. Appending
// does that for a regular file, but appending seeks to the end, which a
// device, a FIFO or a socket cannot do (and warns about); those are opened
// for plain writing, which never truncates them either.
#ifndef ZVOUTPUTFILE_H
#define ZVOUTPUTFILE_H

#include "io/zvfile.h"

// Opens file (its name already set) with mode, adding Append when the name
// is a regular file, a link to one, or does not exist yet (what the open
// creates is a regular file). The result of ZvFile::open.
bool zvOpenOutputFile(ZvFile &file, ZvIODevice::OpenMode mode);

// Removes a tool's named output after a failed run, so that no stale result
// outlives it: a regular file, or through a symbolic link the regular file
// it leads to (the link stays). A device, a FIFO or a socket is no file of
// the tool's and is never removed.
void zvRemoveFailedOutput(const ZvString &fileName);

#endif // ZVOUTPUTFILE_H

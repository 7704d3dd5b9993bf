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
// creates is a regular file). The result of ZvFile::open; except for a
// FIFO, which is only checked for writing and left closed: an open and a
// close would hand a waiting reader an end of file before the output
// comes.
bool zvOpenOutputFile(ZvFile &file, ZvIODevice::OpenMode mode);

// Whether anything stands at the name: a file of any kind, or a symbolic
// link (even one to nothing). Asked before a run opens its output, it tells
// whether the run is the one that creates it.
bool zvOutputNameTaken(const ZvString &fileName);

// Removes a tool's named output after a failed run, so that no empty or
// partial result of that run outlives it; but only what the run created
// itself: a regular file at the name where nothing stood before the run
// (takenBefore, from zvOutputNameTaken). A file that was there, a symbolic
// link (and the file it leads to), a device, a FIFO or a socket, and any
// file reached through a descriptor name such as /dev/stdout, are someone
// else's and are never removed.
void zvRemoveFailedOutput(const ZvString &fileName, bool takenBefore);

#endif // ZVOUTPUTFILE_H

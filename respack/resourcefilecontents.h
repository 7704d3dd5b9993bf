// Reading a listed file whole at the end of a byte array: one open, one
// read while the file still has the size the collection's look found, one
// close, and no buffer of its own.
#ifndef RESOURCEFILECONTENTS_H
#define RESOURCEFILECONTENTS_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"

enum class ZvFileContents { Read, CannotOpen, CannotRead, TooBig };

// Appends the bytes of the file at path to buffer. expected (the size the
// collection's look found) is the first room; a file that has grown since
// is read on to its end. More than limit bytes (buffer's size plus limit
// must stay within a byte array's size): TooBig. On any outcome but Read
// the buffer is as it was and *error, for the two failures, is the
// system's error number.
ZvFileContents zvAppendFileContents(const ZvString &path, zvint64 expected, zvint64 limit, ZvByteArray &buffer,
                                    int *error);

#endif // RESOURCEFILECONTENTS_H

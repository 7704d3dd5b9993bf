// Where form records live. A reading places the records it makes side by side
// in blocks of a few dozen kilobytes instead of asking the heap for each one:
// a form of a million records then takes a few thousand blocks, which is
// quicker to make and to give back and leaves the heap no crowd of small
// pieces to merge. A block goes back to the heap when the last record in it
// is deleted, so every record is still deleted on its own, at any time, in any
// order; records made outside a reading take a block of their own.
#ifndef RECORDSTORAGE_H
#define RECORDSTORAGE_H

#include <cstddef>

void *zvFormAllocateRecord(std::size_t size);
void zvFormFreeRecord(void *record, std::size_t size);

// Opened and closed around a whole reading, on the thread that reads; the
// records allocated in between go into the reading's blocks.
void zvFormBeginRecordBlocks();
void zvFormEndRecordBlocks();

#endif // RECORDSTORAGE_H

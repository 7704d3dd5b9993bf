// The collect-json mode: JSON descriptions of several runs merged into one
// array.
#ifndef REFLGENCOLLECTOR_H
#define REFLGENCOLLECTOR_H

#include "io/zviodevice.h"
#include "serialization/zvjsonarray.h"
#include "text/zvstringlist.h"

// Reads every input (standard input when there is none) and writes the
// array of their top objects to outputFile (standard output when empty).
// 0 on success, 1 after the message of the first failure.
int mergeJsonDescriptions(const ZvStringList &inputFiles, const ZvString &outputFile);
// Appends the description that the rest of device holds; empty contents
// append nothing. False after the parse error's message.
bool readJsonDescription(ZvJsonArray &all, ZvIODevice &device);

#endif // REFLGENCOLLECTOR_H

// tsconvert: converts translation catalogs between the registered formats,
// merges and filters them.
#ifndef TSCONVERT_H
#define TSCONVERT_H

#include "text/zvstring.h"

// One input of the command line with the input format in force where it
// was named.
struct InputFileArgument
{
    ZvString fileName;
    ZvString format;
};

int runTsConvert(int argc, char **argv);

// The "    ext   - description\n" lines of the registered formats.
ZvString converterFormatLines();

#endif // TSCONVERT_H

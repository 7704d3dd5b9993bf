/*
 * Picks the name shown in messages, testing for an empty path before converting separators.
 */
#include "compileroptions.h"

#include "io/zvdir.h"

ZvString inputFileDisplayName(const CompilerOptions &options)
{
    return options.inputFile.isEmpty() ? ZvString::fromLatin1("stdin") : ZvDir::toNativeSeparators(options.inputFile);
}

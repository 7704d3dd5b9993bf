// What the steps of tscollect share: the run flags, the tool's translated
// texts and the two output functions every driver message goes through.
#ifndef EXTRACTOR_H
#define EXTRACTOR_H

#include "text/zvstring.h"

// The run options that the later steps read; passed by value.
enum ZvExtractorFlag : uint {
    FlagVerbose = 0x1,
    FlagNoObsolete = 0x2,
    FlagPluralOnly = 0x4,
    FlagNoSort = 0x8,
    FlagSameTextHeuristic = 0x10,
    FlagSimilarTextHeuristic = 0x20,
    FlagNumberHeuristic = 0x40,
    FlagAbsoluteLocations = 0x100,
    FlagRelativeLocations = 0x200,
    FlagNoLocations = 0x400,
    FlagNoUiLines = 0x800,
    FlagSourceIsUtf16 = 0x1000,
};
typedef uint ExtractorFlags;

// Verbose, with the three merge heuristics.
constexpr ExtractorFlags zvDefaultExtractorFlags = 0x71;

// A text of the tool, through the installed translators (context "TsCollect").
ZvString zvCollectTr(const char *sourceText);
// The same with "%n" replaced by the count (and the plural form chosen by it).
ZvString zvCollectTr(const char *sourceText, int count);
// format with %1, %2 (and %3) replaced in one pass: place-holders inside the
// inserted texts stay as they are.
ZvString zvCollectArg(const ZvString &format, const ZvString &a, const ZvString &b);
ZvString zvCollectArg(const ZvString &format, const ZvString &a, const ZvString &b, const ZvString &c);

// The text in the local 8-bit encoding, written as it is (no line end added).
void printToStdout(const ZvString &text);
void printToStderr(const ZvString &text);
// "file:line: message" on standard error, the scanners' form of a problem at
// a place in a source (the message brings its own line end).
void printSourceDiagnostic(const ZvString &fileName, int line, const ZvString &message);
// Flushes standard output; false when anything written to it was lost.
bool zvFlushCollectOutput();

#endif // EXTRACTOR_H

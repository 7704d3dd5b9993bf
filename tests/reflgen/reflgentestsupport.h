// Helpers of the reflgen tests: symbols as readable text, preprocessing of a
// text in memory, and a stop function that records instead of ending the
// process.
#ifndef REFLGENTESTSUPPORT_H
#define REFLGENTESTSUPPORT_H

#include "reflgenpreprocessor.h"

#include <string>

namespace reflgentest {

// "kind:text@line" per symbol, blank separated; the end sentinel is left out.
std::string describe(const ReflgenSymbols &symbols);
// The texts joined with blanks; markers and the sentinel left out.
std::string texts(const ReflgenSymbols &symbols);
std::string kindName(ReflgenToken kind);

// Records the status of the last stop; the preprocessor then unwinds.
struct StopRecorder
{
    StopRecorder();
    ~StopRecorder();
    static int lastStatus;
};

// Runs the main loop over text as a file named "t.h".
ReflgenSymbols preprocessText(ReflgenPreprocessor &pp, const std::string &text);

} // namespace reflgentest

#endif // REFLGENTESTSUPPORT_H

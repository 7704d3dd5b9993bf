// Where and why a JSON parse failed.
#ifndef ZVJSONPARSEERROR_H
#define ZVJSONPARSEERROR_H

#include "text/zvstring.h"

struct ZvJsonParseError
{
    enum ParseError : int {
        NoError = 0,
        UnterminatedObject,
        MissingNameSeparator,
        UnterminatedArray,
        MissingValueSeparator,
        IllegalValue,
        InvalidTerminationByNumber,
        IllegalNumber,
        InvalidEscapeSequence,
        InvalidUtf8String,
        UnterminatedString,
        MissingObjectAfterComma,
        TooDeeplyNested,
        TooLargeDocument, // never raised by the parser
        GarbageAtEnd
    };

    ZvString errorString() const;

    int offset;      // byte position in the input; 0 after success
    ParseError error;
};

#endif // ZVJSONPARSEERROR_H

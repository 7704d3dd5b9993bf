// A statement nested deeper than the parser's stack admits, found from the
// tokens alone, so that it can be left out and the rest of the file read.
#ifndef DEEPSTATEMENT_H
#define DEEPSTATEMENT_H

#include "text/zvstring.h"

struct ZvDeepStatement
{
    int start = 0; // offset of its first code unit
    int end = 0;   // offset just past its last code unit
    int line = 0;  // line of its first token
};

// The statement around errorOffset, the place where a parse of code ran out
// of stack: the innermost statement that holds the place and starts at most
// half as deep as the place lies, so that leaving it out takes the nesting
// with it. False when the tokens cannot be read that far.
bool zvFindDeepStatement(const ZvString &code, bool uiMode, int errorOffset, ZvDeepStatement *statement);

// The code with the statement's units made blanks; line ends stay, so lines
// and columns of the rest do not move.
ZvString zvBlankStatement(const ZvString &code, const ZvDeepStatement &statement);

#endif // DEEPSTATEMENT_H

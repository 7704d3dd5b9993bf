// Where statements of a declarative document or script begin and end, found
// from the tokens alone: the statement that nests too deep for the parser,
// so that it can be left out and the rest of the file read, and the places
// where a long script can be parsed a run of statements at a time.
#ifndef STATEMENTBOUNDS_H
#define STATEMENTBOUNDS_H

#include "text/zvstring.h"

#include <vector>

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

// A run of whole top-level statements of a script.
struct ZvStatementRun
{
    int start = 0; // offset of the first unit of its first line
    int line = 1;  // that line's number
};

// The runs of a script, each at least minimumLength units long (the last
// one may be shorter), in order; the first starts at 0. A run ends only
// before a line whose first token begins a statement after one that can end
// it, outside every bracket, so each run parses on its own as the script
// would. One run when the tokens cannot be read to the end.
std::vector<ZvStatementRun> zvTopLevelRuns(const ZvString &code, int minimumLength);

#endif // STATEMENTBOUNDS_H

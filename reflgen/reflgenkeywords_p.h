// The generated keyword automata of the tokenizer (reflgenkeywords.cpp, made
// by tools/reflgen/generate_keyword_tables.py).
#ifndef REFLGENKEYWORDS_P_H
#define REFLGENKEYWORDS_P_H

#include "reflgensymbol.h"

// One state of a keyword automaton.
struct ReflgenKeywordState
{
    ReflgenToken token;      // kind when the walk ends here
    short row;               // transition row; 0 is only the start state's
    char onlyChar;           // the one continuing character, or 0
    short onlyNext;          // the state it leads to
    ReflgenToken identToken; // kind when an identifier character follows, or 0
};

extern const ReflgenKeywordState keywordStates[];
extern const short keywordTransitions[][128];
extern const ReflgenKeywordState ppKeywordStates[];
extern const short ppKeywordTransitions[][128];
extern const int keywordStateCount;
extern const int ppKeywordStateCount;
// The directive automaton's state after "#": where a directive name is read.
extern const int ppKeywordHashState;

#endif // REFLGENKEYWORDS_P_H

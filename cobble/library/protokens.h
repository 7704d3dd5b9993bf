// The token stream of a parsed file: the one format that the parser writes
// and the evaluator executes. Every item is a run of 16-bit units held in a
// ZvString, so literal values can be slices of the token text itself.
#ifndef PROTOKENS_H
#define PROTOKENS_H

#include "global/zvglobal.h"

// A token unit: the kind in the low 8 bits, flags in bits 8 and 9.
enum ProToken {
    TokEnd = 0,                 // end of a block
    TokLineMarker = 1,          // line number: the following items come from this line
    TokSetOp = 2,               // size hint, value expression, TokValueEnd: "="
    TokAddOp = 3,               // as TokSetOp: "+="
    TokAddUniqueOp = 4,         // as TokSetOp: "*="
    TokSubtractOp = 5,          // as TokSetOp: "-="
    TokSubstituteOp = 6,        // as TokSetOp: "~="
    TokValueEnd = 7,            // end of an assignment's value or a loop's expression
    TokText = 8,                // length, units: literal text
    TokHashedText = 9,          // hash, length, units: a left-hand word
    TokVarRef = 10,             // hashed name: $$NAME, $${NAME}
    TokPropertyRef = 11,        // hashed name: $$[NAME]
    TokEnvRef = 12,             // length, units (no hash): $$(NAME)
    TokFuncRef = 13,            // hashed name, argument list: $$name(...)
    TokArgSeparator = 14,       // between two arguments
    TokFuncTerminator = 15,     // end of an argument list
    TokCond = 16,               // the expression before it is a condition
    TokTestInvoke = 17,         // argument list: the expression before it names a test
    TokReturnStmt = 18,         // return(); the expression before it is the value
    TokBreakStmt = 19,          // break()
    TokNextStmt = 20,           // next()
    TokInvert = 21,             // negates the following condition or test
    TokAndOp = 22,              // the following condition or test is joined with AND
    TokOrOp = 23,               // the following condition or test is joined with OR
    TokIfElse = 24,             // then-length, then-block, else-length, else-block
    TokLoop = 25,               // hashed variable name, expression length, expression, body length, body
    TokTestFunctionDef = 26,    // hashed name, body length, body
    TokReplaceFunctionDef = 27, // hashed name, body length, body
    TokOuterScope = 28,         // block length, block

    TokKindMask = 0xff,
    TokInQuotes = 0x100,   // on references: it stood inside quotes
    TokWordStart = 0x200   // on text and references: begins a new word
};

// Widths of the operands, in units.
enum ProTokenLimits {
    TokLengthUnits = 1,        // a text length
    TokHashUnits = 2,          // a hash, low half first
    TokBlockLengthUnits = 2,   // a block length, low half first
    TokMaxTextLength = 0xffff  // the longest text a one-unit length can describe
};

#endif // PROTOKENS_H

// The tree printer of the parser's test programs and tests: one line per
// node the walk reaches, indented by depth, with the class, the texts,
// numbers and flags it holds and its first and last locations.
#ifndef ZVMLTREEDUMP_H
#define ZVMLTREEDUMP_H

#include "ast.h"

#include "text/zvstring.h"
#include "text/zvstringlist.h"

namespace ZvmlTreeDump {

class Line
{
public:
    void name(const char *className) { m_text += ZvString::fromLatin1(className); }
    // Between the nodes of a list shown on one line.
    void separator() { m_text += ZvString::fromLatin1(" |"); }
    void text(const char *field, const ZvStringRef &value);
    void integer(const char *field, int value);
    void number(const char *field, double value);
    void flag(const char *field, bool value);
    const ZvString &result() const noexcept { return m_text; }

private:
    ZvString m_text;
};

// Fills `line` with the class and the values of `node` (treedump.cpp).
void describe(ZvmlJS::AST::Node *node, Line &line);

// The whole tree under `root`, one line per node.
ZvString dump(ZvmlJS::AST::Node *root);

// The nodes whose first or last location does not lie inside a code of
// `codeLength` units, or whose first location starts after the last; one
// line each, empty when all are sound.
ZvStringList badLocations(ZvmlJS::AST::Node *root, int codeLength);

// The number of nodes of each kind the walk reaches, added to `counts`
// (indexed by kind).
void countKinds(ZvmlJS::AST::Node *root, int *counts, int size);

} // namespace ZvmlTreeDump

#endif // ZVMLTREEDUMP_H

// CompileCommandLine: a compile command of the makefile with "$src" and then
// "$obj" replaced by a source's and its object's names, as two replacements
// in a row give it. The command is cut at its markers once; a source whose
// name could take part in forming a marker of the second replacement (a "$"
// in it, or a command with a partial marker before "$src") goes through the
// replacements themselves.
#ifndef COMPILECOMMANDLINE_H
#define COMPILECOMMANDLINE_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

class CompileCommandLine
{
public:
    CompileCommandLine() = default;
    explicit CompileCommandLine(const ZvString &line);

    ZvString expand(const ZvString &src, const ZvString &obj) const;
    // The same at the end of out, without a text of its own first.
    void appendExpanded(ZvString &out, const ZvString &src, const ZvString &obj) const;
    // The two ways, for tests that hold one against the other.
    ZvString expandByReplacing(const ZvString &src, const ZvString &obj) const;
    bool isCut() const { return m_cut; }

private:
    ZvString m_line;
    // The parts between the "$src" markers, each cut at its "$obj" markers.
    ZvList<ZvStringList> m_parts;
    int m_fixedLength = 0;
    int m_objCount = 0;
    bool m_cut = false;
};

#endif // COMPILECOMMANDLINE_H

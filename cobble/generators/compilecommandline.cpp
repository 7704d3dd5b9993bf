#include "generators/compilecommandline.h"

namespace {

const char srcMarker[] = "$src";
const char objMarker[] = "$obj";

// Above this many markers the replacements work in batches; such a command
// goes through them.
constexpr int maxCutMarkers = 256;

// The text split at each marker, left to right without overlaps, as the
// replacement finds them.
ZvStringList splitAt(const ZvString &text, ZvLatin1String marker)
{
    ZvStringList parts;
    int from = 0;
    for (;;) {
        const int at = text.indexOf(marker, from);
        if (at < 0)
            break;
        parts.append(text.mid(from, at - from));
        from = at + marker.size();
    }
    parts.append(text.mid(from));
    return parts;
}

} // namespace

CompileCommandLine::CompileCommandLine(const ZvString &line) : m_line(line)
{
    if (line.isEmpty())
        return;
    const ZvStringList srcParts = splitAt(line, ZvLatin1String(srcMarker));
    if (srcParts.size() - 1 > maxCutMarkers)
        return;
    for (int i = 0; i < srcParts.size(); ++i) {
        const ZvString &part = srcParts.at(i);
        // A part ending in "$", "$o" or "$ob" before a source name could
        // form "$obj" with it.
        if (i + 1 < srcParts.size()
            && (part.endsWith(ZvLatin1String("$")) || part.endsWith(ZvLatin1String("$o"))
                || part.endsWith(ZvLatin1String("$ob"))))
            return;
        const ZvStringList objParts = splitAt(part, ZvLatin1String(objMarker));
        m_objCount += objParts.size() - 1;
        for (const ZvString &piece : objParts)
            m_fixedLength += piece.length();
        m_parts.append(objParts);
    }
    if (m_objCount > maxCutMarkers) {
        m_parts.clear();
        return;
    }
    m_cut = true;
}

ZvString CompileCommandLine::expandByReplacing(const ZvString &src, const ZvString &obj) const
{
    ZvString line = m_line;
    line.replace(ZvLatin1String(srcMarker), src);
    line.replace(ZvLatin1String(objMarker), obj);
    return line;
}

ZvString CompileCommandLine::expand(const ZvString &src, const ZvString &obj) const
{
    ZvString line;
    appendExpanded(line, src, obj);
    return line;
}

void CompileCommandLine::appendExpanded(ZvString &out, const ZvString &src, const ZvString &obj) const
{
    // A "$" in the source name could start a marker of the second
    // replacement; an empty command is left as it is.
    if (!m_cut || src.contains(ZvChar(u'$'))) {
        out += expandByReplacing(src, obj);
        return;
    }
    out.reserve(out.size() + m_fixedLength + (m_parts.size() - 1) * src.length() + m_objCount * obj.length());
    for (int i = 0; i < m_parts.size(); ++i) {
        if (i)
            out += src;
        const ZvStringList &pieces = m_parts.at(i);
        for (int j = 0; j < pieces.size(); ++j) {
            if (j)
                out += obj;
            out += pieces.at(j);
        }
    }
}

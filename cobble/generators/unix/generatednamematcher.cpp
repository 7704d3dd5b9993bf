#include "generators/unix/generatednamematcher.h"

namespace {

// Letters, digits and "_" stand for themselves in a pattern, "." for any
// one character; anything else takes the pattern engine.
bool isDirectText(const ZvString &text)
{
    const ZvChar *units = text.unicode();
    for (int i = 0; i < text.length(); ++i) {
        const char16_t u = units[i].unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
              || u == u'.'))
            return false;
    }
    return true;
}

bool matchesAt(const ZvChar *name, int nameLength, int at, const ZvString &text)
{
    const int length = text.length();
    if (at + length > nameLength)
        return false;
    const ZvChar *units = text.unicode();
    for (int i = 0; i < length; ++i) {
        if (units[i] != ZvChar(u'.') && units[i] != name[at + i])
            return false;
    }
    return true;
}

} // namespace

GeneratedNameMatcher::GeneratedNameMatcher(const ZvString &modifier, const ZvString &extension)
    : m_modifier(modifier),
      m_extension(extension),
      m_direct(isDirectText(modifier) && isDirectText(extension)),
      m_modifierFirst(modifier.isEmpty() || modifier.at(0) == ZvChar(u'.') ? 0 : modifier.at(0).unicode())
{
}

GeneratedNameMatcher::~GeneratedNameMatcher() = default;

bool GeneratedNameMatcher::matchesByPattern(const ZvString &name) const
{
    // Compiled at the first question: its tables are large, and a matcher
    // that matches directly never needs them.
    if (!m_pattern)
        m_pattern = std::make_unique<ZvRegExp>(ZvString::fromLatin1("((^|/)") + m_modifier + ZvString::fromLatin1("|")
                                               + m_extension + ZvString::fromLatin1("$)"));
    return m_pattern->indexIn(name) != -1;
}

bool GeneratedNameMatcher::matchesDirectly(const ZvString &name) const
{
    const ZvChar *units = name.unicode();
    const int length = name.length();
    if (length >= m_extension.length() && matchesAt(units, length, length - m_extension.length(), m_extension))
        return true;
    if (matchesAt(units, length, 0, m_modifier))
        return true;
    // The last slash that leaves room for the modifier after it.
    const int last = length - m_modifier.length() - 1;
    if (m_modifierFirst) {
        for (int i = 0; i <= last; ++i) {
            if (units[i + 1].unicode() == m_modifierFirst && units[i] == ZvChar(u'/')
                && matchesAt(units, length, i + 1, m_modifier))
                return true;
        }
        return false;
    }
    for (int i = 0; i <= last; ++i) {
        if (units[i] == ZvChar(u'/') && matchesAt(units, length, i + 1, m_modifier))
            return true;
    }
    return false;
}

// GeneratedNameMatcher: whether a dependency is a file the reflection
// generator makes, by the pattern of the dependency rules: the
// header modifier at the start of the name or of its last parts, or the
// source extension at its end. The pattern runs through the regular
// expression engine, compiled when first asked; modifier and extension made
// only of letters, digits, "_" and "." (any one character there) are matched
// directly, with the same answers.
#ifndef GENERATEDNAMEMATCHER_H
#define GENERATEDNAMEMATCHER_H

#include "text/zvregexp.h"
#include "text/zvstring.h"

#include <memory>

class GeneratedNameMatcher
{
public:
    GeneratedNameMatcher(const ZvString &modifier, const ZvString &extension);
    ~GeneratedNameMatcher();
    GeneratedNameMatcher(const GeneratedNameMatcher &) = delete;
    GeneratedNameMatcher &operator=(const GeneratedNameMatcher &) = delete;

    bool matches(const ZvString &name) const { return m_direct ? matchesDirectly(name) : matchesByPattern(name); }
    // The two ways, for tests that hold one against the other.
    bool matchesByPattern(const ZvString &name) const;
    bool matchesDirectly(const ZvString &name) const;
    bool isDirect() const { return m_direct; }

private:
    // Made by the first matchesByPattern.
    mutable std::unique_ptr<ZvRegExp> m_pattern;
    ZvString m_modifier;
    ZvString m_extension;
    bool m_direct = false;
    // The modifier's first unit, 0 where it has none or "." stands first:
    // a slash not followed by it needs no closer look.
    char16_t m_modifierFirst = 0;
};

#endif // GENERATEDNAMEMATCHER_H

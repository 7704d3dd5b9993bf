// What the three option parsers share: reading an option at fixed
// positions without running past its end, and the outcomes every parser
// ends in.
#ifndef VCOPTIONS_P_H
#define VCOPTIONS_P_H

#include "vcproject.h"

#include <cstring>
#include <string_view>

// One option's bytes. Positions past the end read as 0 and values from
// there are empty, so a short option takes its rule's other branch.
class ZvOptionText
{
public:
    explicit ZvOptionText(const char *option) : m_text(option ? option : ""), m_size(int(std::strlen(m_text))) {}

    int size() const { return m_size; }
    const char *data() const { return m_text; }
    char at(int i) const { return i >= 0 && i < m_size ? m_text[i] : '\0'; }
    ZvString from(int i) const
    {
        return i < m_size ? ZvString::fromLocal8Bit(m_text + i, m_size - i) : ZvString(ZvLatin1String(""));
    }
    std::string_view view(int i = 0) const
    {
        return i < m_size ? std::string_view(m_text + i, size_t(m_size - i)) : std::string_view();
    }
    bool startsWith(std::string_view prefix) const { return view().substr(0, prefix.size()) == prefix; }
    bool is(std::string_view whole) const { return view() == whole; }
    // Up to the first colon, comma or space: how the linker and MIDL
    // parsers know an option.
    std::string_view name() const
    {
        const std::string_view all = view();
        const size_t end = all.find_first_of(":, ");
        return all.substr(0, end);
    }

private:
    const char *m_text;
    int m_size;
};

inline int zvCompilerVersionOf(const VCConfiguration *config) { return config ? config->CompilerVersion : 0; }

// The warning for an option that maps to no setting (unless the project
// silences them), with the one hint of the run after the first of them.
void zvWarnUnparsedOption(const char *tool, const char *option, const VCConfiguration *config);

#endif // VCOPTIONS_P_H

// The lenient JSON reader behind ZvJsonDocument::fromJson: builds the
// container tree of a JSON text in one pass and stops at the first error.
#ifndef ZVJSONPARSER_P_H
#define ZVJSONPARSER_P_H

#include "serialization/zvcborvalue.h"
#include "serialization/zvjsonparseerror.h"
#include "tools/zvvarlengtharray.h"

namespace ZvJsonPrivate {

class Parser
{
public:
    Parser(const char *json, int length);
    ~Parser();
    ZV_DISABLE_COPY(Parser)

    ZvCborValue parse(ZvJsonParseError *error);

    // Deeper bodies fail with TooDeeplyNested; the top one counts.
    static constexpr int MaxNestingLevel = 1024;

private:
    enum { NoToken = -1, OtherByte = 0 };

    void eatSpace() noexcept;
    int nextToken() noexcept;

    bool parseArray();
    bool parseObject();
    bool parseMember();
    bool parseValue();
    bool parseString();
    bool parseEscapedString(const char *start);
    bool parseNumber();
    bool parseNested(bool array);
    bool fail(ZvJsonParseError::ParseError code) noexcept
    {
        m_lastError = code;
        return false;
    }
    void sortMembers();

    const char *m_head;
    const char *m_json;
    const char *m_end;
    int m_nestingLevel = 0;
    // 1 when the error stands one past the end of the input.
    int m_errorPastEnd = 0;
    ZvJsonParseError::ParseError m_lastError = ZvJsonParseError::NoError;
    ZvCborContainerPrivate *m_container = nullptr;
    // Reused for the texts that hold escapes.
    ZvVarLengthArray<ushort, 256> m_scratch;
};

} // namespace ZvJsonPrivate

#endif // ZVJSONPARSER_P_H

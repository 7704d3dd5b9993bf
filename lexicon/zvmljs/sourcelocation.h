// Where a token or a node lies in the code text: offsets and lengths in
// UTF-16 units, lines and columns from 1.
#ifndef ZVMLJS_SOURCELOCATION_H
#define ZVMLJS_SOURCELOCATION_H

#include <cstdint>

namespace ZvmlJS {

struct SourceLocation
{
    constexpr SourceLocation(std::uint32_t offset = 0, std::uint32_t length = 0, std::uint32_t line = 0,
                             std::uint32_t column = 0) noexcept
        : offset(offset), length(length), startLine(line), startColumn(column)
    {
    }

    constexpr bool isValid() const noexcept { return length != 0; }
    constexpr std::uint32_t end() const noexcept { return offset + length; }

    friend constexpr bool operator==(const SourceLocation &a, const SourceLocation &b) noexcept
    {
        return a.offset == b.offset && a.length == b.length && a.startLine == b.startLine
            && a.startColumn == b.startColumn;
    }

    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t startLine;
    std::uint32_t startColumn;
};

} // namespace ZvmlJS

#endif // ZVMLJS_SOURCELOCATION_H

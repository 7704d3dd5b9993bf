/*
 * Turns the errors of a parse into one text, three lines for each: file, position and message,
 * then the source line, then a caret under the column.
 */
#include "parsererrortext.h"

#include "text/zvstringlist.h"

#include <algorithm>

ZvString parserErrorText(const ZvString &fileName, const ZvString &code,
                         const ZvList<ZvmlJS::Diagnostic> &diagnostics)
{
    ZvStringList lines = code.split(ZvChar('\n'));
    // The list gets one entry more than the code has lines, so an error one line past the end
    // still finds an entry.
    lines.append(ZvLatin1String("\n"));
    ZvString text;
    for (const ZvmlJS::Diagnostic &diagnostic : diagnostics) {
        if (diagnostic.kind == ZvmlJS::Diagnostic::Warning)
            continue;
        const long long line = diagnostic.location.startLine;
        const long long column = diagnostic.location.startColumn;
        text += fileName;
        text += ZvChar(':');
        text += ZvString::number(line);
        text += ZvChar(':');
        text += ZvString::number(column);
        text += ZvLatin1String(": error: ");
        text += diagnostic.message;
        text += ZvChar('\n');
        // A line beyond the code shows as empty rather than being read
        // outside the list.
        const long long index = line < 1 ? 0 : line - 1;
        const ZvString sourceLine = index < lines.size() ? lines.at(int(index)) : ZvString();
        text += sourceLine;
        text += ZvChar('\n');
        // Column 5 gives a padding of four units; a column past the line's end is cut to its
        // length. Tabs are copied, which keeps the caret aligned.
        const long long width = column < 1 ? 0 : std::min<long long>(column - 1, sourceLine.size());
        for (long long i = 0; i < width; ++i) {
            const ZvChar unit = sourceLine.at(int(i));
            text += unit.isSpace() ? unit : ZvChar(' ');
        }
        text += ZvLatin1String("^\n");
    }
    return text;
}

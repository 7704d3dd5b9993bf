// The trace of an XML stream reader: one line per token, used by the reader's
// tests, its fuzz harness and the xmltrace program.
#ifndef XMLTRACE_H
#define XMLTRACE_H

#include "serialization/zvxmlstreamreader.h"

#include <cstdio>
#include <string>

namespace xmltrace {

// The text with line feeds, backslashes, non-ASCII (and apostrophes when
// asked) escaped.
inline std::string escaped(const ZvStringRef &r, bool apostrophes = false)
{
    std::string out;
    for (int i = 0; i < r.size(); ++i) {
        const ushort c = r.at(i).unicode();
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || (apostrophes && c == '\'')) {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        }
    }
    return out;
}

inline std::string quoted(const ZvStringRef &r)
{
    return "'" + escaped(r, true) + "'";
}

inline std::string plain(const ZvStringRef &r)
{
    const ZvByteArray utf8 = r.toString().toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

// The current token as one line.
inline std::string tokenLine(const ZvXmlStreamReader &r)
{
    using R = ZvXmlStreamReader;
    switch (r.tokenType()) {
    case R::TokenNone:
        return "None";
    case R::TokenInvalid: {
        const ZvString message = r.errorString();
        return "Invalid " + std::to_string(int(r.error())) + " " + std::to_string(r.lineNumber()) + ":"
            + std::to_string(r.columnNumber()) + " " + escaped(ZvStringRef(&message));
    }
    case R::TokenDocumentStart: {
        std::string line = "DocumentStart";
        if (!r.documentVersion().isEmpty())
            line += " version=" + plain(r.documentVersion());
        if (!r.documentEncoding().isEmpty())
            line += " encoding=" + plain(r.documentEncoding());
        return line;
    }
    case R::TokenDocumentEnd:
        return "DocumentEnd";
    case R::TokenElementStart: {
        std::string line = "ElementStart " + plain(r.qualifiedName());
        if (!r.namespaceUri().isEmpty())
            line += " {" + plain(r.namespaceUri()) + "}" + plain(r.name());
        for (const ZvXmlStreamAttribute &a : r.attributes()) {
            line += " " + plain(a.qualifiedName());
            if (!a.namespaceUri().isEmpty())
                line += "{" + plain(a.namespaceUri()) + "}" + plain(a.name());
            line += "=" + quoted(a.value());
        }
        return line;
    }
    case R::TokenElementEnd:
        return "ElementEnd " + plain(r.qualifiedName());
    case R::TokenCharacters:
        return std::string(r.isWhitespace() ? "Space " : "Characters ") + quoted(r.text());
    case R::TokenComment:
        return "Comment " + quoted(r.text());
    case R::TokenDtd:
        return "Dtd " + quoted(r.text());
    case R::TokenEntityReference:
        return "EntityReference " + plain(r.name());
    case R::TokenProcessingInstruction:
        return "PI " + plain(r.processingInstructionTarget()) + " " + quoted(r.processingInstructionData());
    }
    return "?";
}

// Reads to the end or the first error; a premature end on a device that may
// have more (its atEnd false) is read again, up to maxResumes times.
inline std::string trace(ZvXmlStreamReader &r, long maxResumes = 0)
{
    std::string out;
    long resumes = 0;
    for (;;) {
        const ZvXmlStreamReader::TokenType t = r.readNext();
        if (t == ZvXmlStreamReader::TokenInvalid && r.error() == ZvXmlStreamReader::ErrorPrematureEnd
            && !r.atEnd() && resumes < maxResumes) {
            ++resumes;
            continue;
        }
        out += tokenLine(r);
        out += '\n';
        if (t == ZvXmlStreamReader::TokenInvalid || t == ZvXmlStreamReader::TokenDocumentEnd)
            return out;
    }
}

} // namespace xmltrace

#endif // XMLTRACE_H

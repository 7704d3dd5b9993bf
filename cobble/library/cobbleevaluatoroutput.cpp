// What the built-ins share for leaving the language: quoting a value for a
// project file, writing a file through the file store, and running a shell
// command in the current directory.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"
#include "library/cobblefilestore.h"
#include "library/cobbleparser.h"
#include "library/ioutils.h"

#include "io/zvdir.h"
#include "text/zvlatin1string.h"

#include <cstdio>
#include <sys/wait.h>

ZvString CobbleEvaluator::quoteForProjectFile(const ProString &value)
{
    static const char hexDigits[] = "0123456789abcdef";
    ZvString ret;
    ret.reserve(value.length() + 1);
    bool needsQuotes = false;
    bool inEscape = false;
    for (int i = 0; i < value.length(); ++i) {
        const ushort c = value.at(i).unicode();
        if (c >= 32) {
            if (inEscape) {
                ret += ZvChar(u')');
                inEscape = false;
            }
            switch (c) {
            case ' ':
                needsQuotes = true;
                ret += ZvChar(u' ');
                break;
            case '"':
                ret += ZvLatin1String("\\\"");
                break;
            case '#':
                ret += ZvLatin1String("$${LITERAL_HASH}");
                break;
            case '$':
                ret += ZvLatin1String("\\$");
                break;
            case '\'':
                ret += ZvLatin1String("\\'");
                break;
            case '\\':
                ret += ZvLatin1String("\\\\");
                break;
            // A bare "}" would close a scope and a bare "{" open one; escaped,
            // both read back as themselves.
            case '{':
                ret += ZvLatin1String("\\{");
                break;
            case '}':
                ret += ZvLatin1String("\\}");
                break;
            default:
                ret += ZvChar(c);
                break;
            }
        } else {
            if (!inEscape) {
                ret += ZvLatin1String("$$escape_expand(");
                inEscape = true;
            }
            switch (c) {
            case '\n':
                ret += ZvLatin1String("\\\\n");
                break;
            case '\r':
                ret += ZvLatin1String("\\\\r");
                break;
            case '\t':
                ret += ZvLatin1String("\\\\t");
                break;
            default:
                ret += ZvLatin1String("\\\\x");
                ret += ZvChar(ushort(hexDigits[c >> 4]));
                ret += ZvChar(ushort(hexDigits[c & 15]));
                break;
            }
        }
    }
    if (inEscape)
        ret += ZvChar(u')');
    // A trailing backslash would continue the line into the next record.
    if (needsQuotes || value.isEmpty() || ret.endsWith(ZvChar(u'\\')))
        return ZvString(ZvChar(u'"')).append(ret).append(ZvChar(u'"'));
    return ret;
}

bool CobbleEvaluator::writeOutputFile(const ZvString &context, const ZvString &path, ZvIODevice::OpenMode mode,
                                      int flags, const ZvString &text)
{
    const int oldId = CobbleFileStore::idForFile(path, flags | CobbleFileStore::LookupOnly);
    const int id = CobbleFileStore::idForFile(path, flags);
    ZvString errorText;
    if (!m_store->writeFile(id, mode, flags, text, &errorText)) {
        evalError(zvMessage("Cannot write %1file %2: %3", { context, ZvDir::toNativeSeparators(path), errorText }));
        return false;
    }
    if (oldId)
        m_parser->discardFileFromCache(oldId);
    return true;
}

ZvString CobbleEvaluator::commandInCurrentDirectory(const ZvString &command) const
{
    ZvString text = ZvString::fromLatin1("cd ");
    text += IoUtils::quoteForUnixShell(ZvDir::toNativeSeparators(currentDirectory()));
    text += ZvLatin1String(" && ");
    text += command;
    return text;
}

ZvByteArray CobbleEvaluator::runCommandForOutput(const ZvString &command, int *exitCode, zvint64 limit)
{
    ZvByteArray output;
    FILE *pipe = ::popen(commandInCurrentDirectory(command).toLocal8Bit().constData(), "r");
    if (!pipe)
        return output;
    char buffer[10240];
    while (!std::feof(pipe)) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, pipe);
        if (n == 0)
            break;
        output.append(buffer, int(n));
        // Closing the pipe early ends a command that writes without end.
        if (limit >= 0 && output.size() > limit)
            break;
    }
    const int status = ::pclose(pipe);
    *exitCode = (status == -1 || !WIFEXITED(status)) ? -1 : WEXITSTATUS(status);
    return output;
}

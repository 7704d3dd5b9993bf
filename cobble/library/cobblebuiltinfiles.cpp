// The built-in replace functions that leave the evaluator: file contents,
// other project files, commands, standard input, directory listings, paths
// and the environment.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "text/zvregexp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

enum ContentMode { ModeDefault, ModeFalse, ModeBlob, ModeLines };

ContentMode contentMode(const ProStringList &args)
{
    if (args.size() < 2)
        return ModeDefault;
    const ProString &word = args.at(1);
    if (!word.compare(ProString("false"), Vela::CaseInsensitive))
        return ModeFalse;
    if (!word.compare(ProString("blob"), Vela::CaseInsensitive))
        return ModeBlob;
    if (!word.compare(ProString("lines"), Vela::CaseInsensitive))
        return ModeLines;
    return ModeDefault;
}

// Text lines without their breaks; a final break ends the last line rather
// than starting an empty one.
ZvStringList textLines(const ZvString &text)
{
    ZvStringList lines;
    int from = 0;
    const int n = text.size();
    while (from < n) {
        int to = text.indexOf(ZvChar(u'\n'), from);
        const int next = to < 0 ? n : to + 1;
        if (to < 0)
            to = n;
        int end = to;
        if (end > from && text.at(end - 1) == ZvChar(u'\r'))
            --end;
        lines.append(text.mid(from, end - from));
        from = next;
    }
    return lines;
}

// What a name from disk must not hold: anything a shell or make would act
// on once the name is pasted into a build file.
bool isUnsafeNameFromDisk(const ZvString &name)
{
    for (const ZvChar c : name) {
        if (IoUtils::isRefusedNameUnit(c.unicode()))
            return true;
    }
    return false;
}

// A name as one message line: controls and the backslash written as
// escapes, so a line feed in a file name cannot forge a line.
ZvString escapedForMessage(const ZvString &name)
{
    ZvString out;
    out.reserve(name.size());
    for (const ZvChar c : name) {
        const ushort u = c.unicode();
        if (u == '\\') {
            out += ZvLatin1String("\\\\");
        } else if (u == '\n') {
            out += ZvLatin1String("\\n");
        } else if (u == '\t') {
            out += ZvLatin1String("\\t");
        } else if (u == '\r') {
            out += ZvLatin1String("\\r");
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(u));
            out += ZvLatin1String(hex);
        } else {
            out += c;
        }
    }
    return out;
}

// A device's bytes up to limit + 1 (more than limit: too large to keep),
// so a file without end cannot exhaust the memory.
ZvByteArray readBounded(ZvIODevice &device, zvint64 limit)
{
    ZvByteArray bytes;
    char buffer[65536];
    while (bytes.size() <= limit) {
        const zvint64 n = device.read(buffer, std::min<zvint64>(zvint64(sizeof buffer), limit + 1 - bytes.size()));
        if (n <= 0)
            break;
        bytes.append(buffer, int(n));
    }
    return bytes;
}

struct WalkedDirectory
{
    ZvString entry;
    int parent; // index of the directory it was found in; -1 at the top
    dev_t device;
    ino_t inode;
};

} // namespace

ProStringList CobbleEvaluator::listFiles(const ProStringList &args)
{
    ProStringList result;
    const bool recursive = args.size() > 1 && valueIsTrue(args.at(1));
    ZvString pattern = m_globals->expandEnvironment(args.at(0).toString());
    pattern.replace(ZvChar(u'\\'), ZvChar(u'/'));
    ZvString base;
    if (IoUtils::isRelativePath(pattern)) {
        base = currentDirectory();
        if (!base.endsWith(ZvChar(u'/')))
            base += ZvChar(u'/');
    }
    const int slash = pattern.lastIndexOf(ZvChar(u'/'));
    ZvList<WalkedDirectory> dirs;
    dirs.append({ pattern.left(slash + 1), -1, 0, 0 });
    {
        struct stat st;
        const ZvString top = base + dirs.first().entry;
        if (::stat((top.isEmpty() ? ZvString(ZvChar(u'.')) : top).toLocal8Bit().constData(), &st) == 0) {
            dirs.first().device = st.st_dev;
            dirs.first().inode = st.st_ino;
        }
    }
    const ZvRegExp wildcard(pattern.mid(slash + 1), Vela::CaseSensitive, ZvRegExp::PlainWildcard);
    const int source = currentFileId();
    for (int i = 0; i < dirs.size(); ++i) {
        const ZvString entry = dirs.at(i).entry;
        // The listing's own file information answers "is it a directory"
        // without a second look at each name.
        const ZvList<ZvFileInfo> infos = ZvDir(base + entry).entryInfoList();
        for (const ZvFileInfo &info : infos) {
            const ZvString name = info.fileName();
            if (name == ZvLatin1String(".") || name == ZvLatin1String(".."))
                continue;
            const bool matches = wildcard.exactMatch(name);
            if (isUnsafeNameFromDisk(name)) {
                // Said only of what would have been given or walked.
                if (matches || (recursive && info.isDir()))
                    report(CobbleHandler::EvalWarnLogic,
                           zvMessage("files(): skipped %1: the name holds a character that build files cannot carry.",
                                     { escapedForMessage(entry + name) }));
                continue;
            }
            const ZvString full = entry + name;
            if (recursive && info.isDir()) {
                // A link back to a directory on the walked path would repeat the tree.
                struct stat st;
                bool loop = false;
                if (::stat((base + full).toLocal8Bit().constData(), &st) == 0) {
                    for (int up = i; up >= 0; up = dirs.at(up).parent) {
                        if (dirs.at(up).device == st.st_dev && dirs.at(up).inode == st.st_ino) {
                            loop = true;
                            break;
                        }
                    }
                    if (!loop)
                        dirs.append({ full + ZvChar(u'/'), i, st.st_dev, st.st_ino });
                }
            }
            if (matches)
                result.append(ProString(full).setSource(source));
        }
    }
    return result;
}

CobbleEvaluator::EvalResult CobbleEvaluator::runFileReplace(int code, const ProVarName &function,
                                                            const ProStringList &args, ProStringList *ret)
{
    const auto derived = [](const ProString &from, const ZvString &text) {
        if (from == text)
            return from;
        ProString value(text);
        value.setSource(from);
        return value;
    };
    // A result past the bound on the number of values.
    const auto tooLong = [this, &function] {
        reportTooLong(growthName(function));
        return ResultError;
    };
    switch (code) {
    case 9: { // cat
        ZvFile file(expandedPathArgument(args));
        if (!file.open(ZvIODevice::ReadOnly | ZvIODevice::Text))
            break;
        // A byte gives at most one unit: past the bound of one text in bytes,
        // the file is refused before its text is made.
        const ZvByteArray bytes = readBounded(file, MaxValueUnits);
        if (bytes.size() > MaxValueUnits) {
            reportTooLarge(growthName(function), MaxValueUnits);
            return ResultError;
        }
        const ZvString text = ZvString::fromUtf8(bytes);
        const ContentMode mode = contentMode(args);
        if (mode == ModeBlob) {
            ret->append(ProString(text));
            break;
        }
        // Each line gives one value at least.
        if (text.count(ZvChar(u'\n')) >= MaxListEntries) {
            return tooLong();
        }
        const int source = currentFileId();
        for (const ZvString &line : textLines(text)) {
            if (ret->size() > MaxListEntries) {
                return tooLong();
            }
            if (mode == ModeLines) {
                ret->append(ProString(line));
                continue;
            }
            *ret += splitValueList(line.trimmed(), source);
            if (mode == ModeFalse)
                ret->append(ProString(ZvString(ZvChar(u'\n'))));
        }
        if (ret->size() > MaxListEntries) {
            return tooLong();
        }
        break;
    }
    case 10: { // fromfile
        VariableMap map;
        const EvalResult r = evaluateFileInto(expandedPathArgument(args), &map, LoadFileOnly);
        // A file that fails gives nothing; only the nesting bound's error
        // ends the enclosing evaluations too, so a chain of files cannot go on.
        if (r == ResultError && m_nestedTooDeeply)
            return ResultError;
        if (r == ResultTrue)
            *ret += map.value(mapDeprecatedName(ProVarName(args.at(1))));
        break;
    }
    case 22: { // system
        const ContentMode mode = contentMode(args);
        // A command that cannot be started ends abnormally like a killed one.
        int status = -1;
        const ZvByteArray output = runCommandForOutput(args.at(0).toString(), &status, MaxValueUnits);
        if (output.size() > MaxValueUnits) {
            reportTooLarge(growthName(function), MaxValueUnits);
            return ResultError;
        }
        if (args.size() > 2 && !args.at(2).isEmpty())
            m_scopes.last()[ProVarName(args.at(2))] = ProStringList(ProString(ZvString::number(status)));
        if (mode == ModeLines) {
            if (output.count('\n') >= MaxListEntries) {
                return tooLong();
            }
            for (const ZvString &line : textLines(ZvString::fromUtf8(output)))
                ret->append(ProString(line));
            if (ret->size() > MaxListEntries) {
                return tooLong();
            }
            break;
        }
        ZvString text = ZvString::fromLocal8Bit(output.constData(), int(std::strlen(output.constData())));
        if (mode == ModeBlob) {
            ret->append(ProString(text));
            break;
        }
        text.replace(ZvChar(u'\t'), ZvChar(u' '));
        if (mode == ModeDefault)
            text.replace(ZvChar(u'\n'), ZvChar(u' '));
        *ret += splitValueList(text, currentFileId());
        if (ret->size() > MaxListEntries) {
            return tooLong();
        }
        break;
    }
    case 31: // files
        *ret += listFiles(args);
        break;
    case 32: { // prompt
        ZvString text = m_globals->expandEnvironment(args.at(0).toString());
        if (args.size() > 1 && !valueIsTrue(args.at(1))) {
            std::fputs(text.toLocal8Bit().constData(), stderr);
        } else {
            if (!text.endsWith(ZvChar(u'?')))
                text += ZvChar(u'?');
            std::fprintf(stderr, "Project PROMPT: %s ", text.toLocal8Bit().constData());
        }
        std::fflush(stderr);
        std::string line;
        int c;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n')
            line += char(c);
        if (std::feof(stdin)) {
            std::fputc('\n', stderr);
            evalError(ZvString::fromLatin1("Unexpected EOF."));
            return ResultError;
        }
        *ret += splitValueList(ZvString::fromLocal8Bit(line.data(), int(line.size())), currentFileId());
        break;
    }
    case 39: { // shadowed
        const ZvString path = m_globals->buildPathFor(pathInCurrentDirectory(args.at(0).toString()));
        if (!path.isEmpty())
            ret->append(derived(args.at(0), path));
        break;
    }
    case 40:   // absolute_path
    case 41: { // relative_path
        const bool haveBase = args.size() > 1;
        const ZvString base = haveBase ? IoUtils::resolvePath(currentDirectory(), args.at(1).toString())
                                       : currentDirectory();
        const ProString &path = args.at(0);
        const ZvString absolute = path.isEmpty() ? base : IoUtils::resolvePath(base, path.toString());
        if (code == 40) {
            if (path.isEmpty() && haveBase)
                ret->append(derived(args.at(1), absolute));
            else
                ret->append(derived(path, absolute));
        } else {
            ret->append(derived(path, ZvDir(base).relativeFilePath(absolute)));
        }
        break;
    }
    case 42: // clean_path
        ret->append(derived(args.at(0), ZvDir::cleanPath(args.at(0).toString())));
        break;
    case 43: { // system_path
        ZvString path = args.at(0).toString();
        path.replace(ZvChar(u'\\'), ZvChar(u'/'));
        ret->append(derived(args.at(0), path));
        break;
    }
    case 44: { // shell_path
        ZvString path = args.at(0).toString();
        if (m_dirSep.startsWith(ZvChar(u'\\')))
            path.replace(ZvChar(u'/'), ZvChar(u'\\'));
        else
            path.replace(ZvChar(u'\\'), ZvChar(u'/'));
        ret->append(derived(args.at(0), path));
        break;
    }
    case 45: // system_quote
        ret->append(derived(args.at(0), IoUtils::quoteForUnixShell(args.at(0).toString())));
        break;
    case 46: { // shell_quote
        const ZvString arg = args.at(0).toString();
        ret->append(derived(args.at(0), m_dirSep.startsWith(ZvChar(u'\\')) ? IoUtils::quoteForWindowsShell(arg)
                                                                            : IoUtils::quoteForUnixShell(arg)));
        break;
    }
    case 47: { // getenv
        const ZvString value = m_globals->environmentValue(args.at(0).toString());
        ret->append(ProString(value.isNull() ? ZvString::fromLatin1("") : value));
        break;
    }
    default:
        evalError(zvMessage("Function '%1' is not implemented.", { function.toString() }));
        break;
    }
    return ResultTrue;
}

// Source reading and #include: files are mapped, cleaned for the tokenizer
// (line ends, continued lines, directive lines), searched along the include
// paths and read at most once per run.
#include "reflgenpreprocessor.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"

#include <cstdio>
#include <cstring>

using namespace ReflgenKinds;

namespace {

// Loads source files, normalizes them for the tokenizer and drives preprocessing through nested
// includes. preprocessFile starts the run; on each include directive the main loop calls
// readInclude, which replaces the shared symbols and index, calls preprocess again and then
// restores both. Loaded bytes may be a view of a mapped file, so normalizeSource has to copy them
// before the file is closed. Sizes stay below this bound because byte arrays count in int.
// Adjacent string literals are joined at the very end, over the finished output.
const zvint64 maxSourceSize = zvint64(1) << 31;

void reportTooLarge(const ZvByteArray &name)
{
    // Asks the whole run to stop as well, so callers only need to return.
    std::fprintf(stderr, "reflgen: %s: File too large\n", name.constData());
    reflgenStop(1);
}

// NUL bytes are read as blanks (the compiler skips them too), with a
// warning at the line of the first.
void warnOfNul(const ZvByteArray &name, const ZvByteArray &contents, bool showWarnings)
{
    const char *const data = contents.constData();
    const char *const nul = static_cast<const char *>(std::memchr(data, 0, size_t(contents.size())));
    if (!nul || !showWarnings)
        return;
    // Lines are counted only after a NUL was found, so ordinary files cost one memchr.
    int line = 1;
    for (const char *p = data; p < nul; ++p) {
        if (*p == '\n')
            ++line;
    }
    std::fprintf(stderr, "%s:%d: Warning: Null character(s) read as blanks\n", name.constData(), line);
}

} // namespace

// Maps the file when it can and otherwise reads it in blocks. A mapped result does not own its
// bytes: it is valid only as long as the mapping, so the file must outlive its use. An empty
// result alone does not tell an empty file from one that is too large; tooLarge does.
ZvByteArray ReflgenPreprocessor::loadSource(ZvFile *file, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const zvint64 size = file->size();
    if (size >= maxSourceSize) {
        if (tooLarge)
            *tooLarge = true;
        return ZvByteArray();
    }
    if (size > 0) {
        if (uchar *mapped = file->map(0, size, ZvFileDevice::NoOptions))
            return ZvByteArray::fromRawData(reinterpret_cast<const char *>(mapped), int(size));
    }
    // Not mappable (a pipe, standard input): read it, still within the bound.
    ZvByteArray contents;
    char buffer[65536];
    for (;;) {
        const zvint64 n = file->read(buffer, sizeof(buffer));
        // The end of the file and a read error both end the loop, so an error yields what was read
        // before it.
        if (n <= 0)
            break;
        // Tested before appending and in 64 bits, so the array's int size cannot overflow; size()
        // may report 0 for a pipe that delivers far more.
        if (zvint64(contents.size()) + n >= maxSourceSize) {
            if (tooLarge)
                *tooLarge = true;
            return ZvByteArray();
        }
        contents.append(buffer, int(n));
    }
    return contents;
}

ZvByteArray ReflgenPreprocessor::normalizeSource(const ZvByteArray &input)
{
    const int size = input.size();
    // The input's size is enough: each step writes at most as many bytes as it consumes, and a
    // removed continuation of two or three bytes gives back a single line end.
    ZvByteArray result(size, Vela::Uninitialized);
    char *const out = result.data();
    char *o = out;
    const char *p = input.constData();
    const char *const end = p + size;
    // A byte-order mark is no part of the text (the line it starts may be
    // a directive).
    if (size >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0)
        p += 3;
    int removedLineEnds = 0;
    bool lineStart = true;
    while (p < end) {
        if (lineStart) {
            lineStart = false;
            // Leading blanks go from every line, and those after a hash as well, so "  #  define
            // X" becomes "#define X". The digraph "%:" is written as a hash here too.
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            const bool hash = p < end && *p == '#';
            const bool digraph = !hash && end - p >= 2 && p[0] == '%' && p[1] == ':';
            if (hash || digraph) {
                *o++ = '#';
                p += hash ? 1 : 2;
                while (p < end && (*p == ' ' || *p == '\t'))
                    ++p;
            }
            continue;
        }
        const char c = *p;
        // A continuation does not set lineStart: what follows belongs to the same logical line.
        if (c == '\\' && end - p >= 2) {
            if (p[1] == '\n') {
                p += 2;
                ++removedLineEnds;
                continue;
            }
            if (p[1] == '\r') {
                p += (end - p >= 3 && p[2] == '\n') ? 3 : 2;
                ++removedLineEnds;
                continue;
            }
        }
        if (c == '\r') {
            *o++ = '\n';
            if (end - p >= 2 && p[1] == '\n') {
                p += 2;
            } else {
                // A lone carriage return breaks the line but does not end it.
                ++p;
                continue;
            }
        } else if (c == '\n') {
            *o++ = '\n';
            ++p;
        } else {
            // A NUL byte would end the tokenizer's text: a blank instead.
            *o++ = c ? c : ' ';
            ++p;
            continue;
        }
        for (; removedLineEnds > 0; --removedLineEnds)
            *o++ = '\n';
        lineStart = true;
    }
    // The array was allocated for the worst case, so it is cut to the bytes actually written.
    result.resize(int(o - out));
    return result;
}

namespace {

// The length of the encoding prefix before the opening double quote of a
// literal that is no raw one; -1 for any other text.
int plainPrefixLength(const char *t, int n)
{
    int k = 0;
    while (k < n && k < 3 && t[k] != '"')
        ++k;
    if (k >= n || t[k] != '"')
        return -1;
    // Only nothing, L, u, U and u8 pass. Raw literals such as R"(x)", LR"(x)" or u8R"(x)" have an
    // R before the quote and give -1, as does text with no quote among its first four characters.
    if (k == 0 || (k == 1 && (t[0] == 'L' || t[0] == 'u' || t[0] == 'U')) || (k == 2 && t[0] == 'u' && t[1] == '8'))
        return k;
    return -1;
}

} // namespace

bool isJoinableStringLiteral(const ReflgenSymbol &symbol) noexcept
{
    return symbol.token == StringLiteral && plainPrefixLength(symbol.textData(), symbol.textLength()) >= 0;
}

ZvByteArray ReflgenLiteralJoiner::add(const char *t, int n)
{
    const int prefix = plainPrefixLength(t, n);
    if (prefix < 0)
        return ZvByteArray();
    // The first prefix met is kept, even when literals without one came before: "a" L"b" becomes
    // L"ab".
    if (m_prefix.isEmpty() && prefix > 0)
        m_prefix = ZvByteArray(t, prefix);
    // Between the quotes (an unterminated literal loses its last byte, as
    // its end is not known).
    const char *inner = t + prefix + 1;
    const int length = n - prefix - 2;
    // An empty literal leaves m_last alone, so an escape left open before it is still guarded
    // against the literal after it.
    if (length <= 0)
        return ZvByteArray();
    ZvByteArray piece;
    int from = 0;
    if (m_last.continuedBy(inner[0])) {
        const uchar c = uchar(inner[0]);
        // Always three octal digits, the most such an escape can take, so nothing after it is
        // absorbed. For "\1" "23" the character '2' is 50, written as \062, and the body becomes
        // \1\0623.
        const char escape[] = { '\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7)) };
        piece.append(escape, 4);
        from = 1;
    }
    piece.append(inner + from, length - from);
    // The last character: an escape that a digit would continue is open.
    for (int i = 0; i < length; i += m_last.length)
        m_last = reflgenLiteralCharacter(inner, length, i);
    // m_last was taken from the literal as given, so it may be a plain '2' where \062 was written.
    // That suffices, because a full octal escape cannot be continued.
    m_body += piece;
    return piece;
}

bool ReflgenLiteralJoiner::accepts(const char *t, int n) const
{
    const int prefix = plainPrefixLength(t, n);
    // An unprefixed literal joins any run and a prefixed one joins a run that has no prefix yet,
    // so L"a" "b" is one literal while L"a" u"b" stays two.
    return prefix == 0 || (prefix > 0 && (m_prefix.isEmpty() || (m_prefix.size() == prefix
                                                                   && std::memcmp(m_prefix.constData(), t, size_t(prefix)) == 0)));
}

ZvByteArray ReflgenLiteralJoiner::result() const
{
    ZvByteArray text;
    text.reserve(m_prefix.size() + m_body.size() + 2);
    text += m_prefix;
    text.append('"');
    text += m_body;
    text.append('"');
    return text;
}

// Compacts the list in place: to never passes from, so no symbol is overwritten before it has been
// read.
void ReflgenPreprocessor::joinStringLiterals(ReflgenSymbols &result)
{
    int to = 0;
    const int count = result.size();
    for (int from = 0; from < count;) {
        int runEnd = from + 1;
        ReflgenLiteralJoiner joiner;
        if (isJoinableStringLiteral(result.at(from))) {
            joiner.add(result.at(from).textData(), result.at(from).textLength());
            while (runEnd < count && result.at(runEnd).token == StringLiteral
                   && joiner.accepts(result.at(runEnd).textData(), result.at(runEnd).textLength())) {
                joiner.add(result.at(runEnd).textData(), result.at(runEnd).textLength());
                ++runEnd;
            }
        }
        if (runEnd - from > 1) {
            // The joined literal takes the line of the first one in the run.
            const int line = result.at(from).line;
            result[to++] = ReflgenSymbol(line, StringLiteral, joiner.result());
            from = runEnd;
        } else {
            // A run of one, literal or not, is moved down unchanged and keeps its original text.
            for (; from < runEnd; ++from) {
                if (to != from)
                    result[to] = result.at(from);
                ++to;
            }
        }
    }
    if (to != count)
        result.resize(to);
}

ReflgenSymbols ReflgenPreprocessor::preprocessFile(const ZvByteArray &filename, ZvFile *file)
{
    bool tooLarge = false;
    const ZvByteArray input = loadSource(file, &tooLarge);
    if (tooLarge) {
        reportTooLarge(filename);
        return ReflgenSymbols();
    }
    if (input.isEmpty())
        return ReflgenSymbols();
    warnOfNul(filename, input, showWarnings);
    // index and symbols are the state that preprocess consumes, so both are set before it is
    // called.
    index = 0;
    symbols = tokenize(normalizeSource(input), 1, CppText);
    ReflgenSymbols result;
    preprocess(filename, result);

    joinStringLiterals(result);
    return result;
}

void ReflgenPreprocessor::readInclude(const ZvByteArray &filename, ReflgenSymbols &output)
{
    // preprocess has already stepped past the directive, so it lies at index - 1.
    const int line = symbols.at(index - 1).line;
    if (index >= symbols.size() || symbols.at(index).token != StringLiteral)
        return;
    const int operandIndex = index;
    const ReflgenSymbol operand = symbols.at(index++);
    const bool quoted = operand.textLength() > 0 && operand.textData()[0] == '"';
    const ZvByteArray name = operand.lexemeWithoutQuotes();
    // Done before the position is saved, so reading resumes on the line after the directive.
    skipPast(Newline);
    // Only a quoted name is searched beside the including file; for the angle form the empty
    // second argument turns that step off.
    const ZvByteArray path = findIncludeFile(name, quoted ? filename : ZvByteArray());
    if (path.isEmpty() || includedHeaders.contains(path))
        return;
    // Entered before the file is opened and read, so a header that includes itself, directly or
    // through others, is not entered again, and one that cannot be opened is not retried.
    includedHeaders.insert(path);
    ZvFile file(ZvString::fromLocal8Bit(path));
    if (!file.open(ZvIODevice::ReadOnly))
        return;
    bool tooLarge = false;
    const ZvByteArray contents = loadSource(&file, &tooLarge);
    if (tooLarge) {
        reportTooLarge(path);
        return;
    }
    if (contents.isEmpty())
        return;
    warnOfNul(path, contents, showWarnings);
    // Cleaned while the mapping is still valid.
    const ZvByteArray cleaned = normalizeSource(contents);
    // Closed before the nested preprocess call, so a deep chain of includes does not hold a file
    // open for every level.
    file.close();
    if (m_includeDepth >= MaxIncludeDepth) {
        const int after = index;
        // During the error call index stands just past the operand, as if it had only now been
        // read; afterwards it returns to the following line.
        index = operandIndex + 1;
        error("#include nested too deeply");
        index = after;
        return;
    }

    // The nested run works on the same members, so the includer's symbols and position are kept
    // here. The macro table is not saved: what the header defines stays in force.
    const ReflgenSymbols savedSymbols = symbols;
    const int savedIndex = index;
    symbols = tokenize(cleaned, 1, CppText);
    index = 0;
    // The header's symbols are enclosed by a begin and an end marker carrying its path; the end
    // marker has the line of the directive in the including file.
    output.append(ReflgenSymbol(0, IncludeBegin, path));
    ++m_includeDepth;
    preprocess(path, output);
    --m_includeDepth;
    output.append(ReflgenSymbol(line, IncludeEnd, path));
    symbols = savedSymbols;
    index = savedIndex;
}

// Tries the including file's directory, then the cache, then each search path in order. The
// canonical path is returned, so different spellings of one file compare equal in includedHeaders;
// an empty result means not found.
ZvByteArray ReflgenPreprocessor::findIncludeFile(const ZvByteArray &include, const ZvByteArray &relativeTo)
{
    const ZvString includeName = ZvString::fromLocal8Bit(include);
    if (!relativeTo.isEmpty()) {
        ZvFileInfo info;
        info.setFile(ZvFileInfo(ZvString::fromLocal8Bit(relativeTo)).dir(), includeName);
        // This hit is not cached: it depends on the including file, while the cache is keyed by
        // the name alone.
        if (info.exists() && !info.isDir())
            return info.canonicalFilePath().toLocal8Bit();
    }
    const auto cached = includeCache.constFind(include);
    if (cached != includeCache.constEnd())
        return cached.value();

    ZvByteArray result;
    for (const IncludeDirectory &entry : includePaths) {
        ZvFileInfo info;
        if (entry.isFramework) {
            // With the entry "/P", the name "Foo/bar.h" is looked up as
            // "/P/Foo.framework/Headers/bar.h". A name without a slash names no framework.
            const int slash = include.indexOf('/');
            if (slash < 0)
                continue;
            ZvByteArray frameworkDir = entry.path;
            frameworkDir.append('/');
            frameworkDir.append(include.constData(), slash);
            frameworkDir.append(".framework/Headers/");
            info.setFile(ZvDir(ZvString::fromLocal8Bit(frameworkDir)), ZvString::fromLocal8Bit(include.mid(slash + 1)));
        } else {
            info.setFile(ZvDir(ZvString::fromLocal8Bit(entry.path)), includeName);
        }
        if (info.exists() && !info.isDir()) {
            result = info.canonicalFilePath().toLocal8Bit();
            break;
        }
    }
    // Failures are cached too, as an empty path, so a missing header is searched for once. Changes
    // to includePaths after that do not affect names already looked up.
    includeCache.insert(include, result);
    return result;
}

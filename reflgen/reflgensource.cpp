// Source reading and #include: files are mapped, cleaned for the tokenizer
// (line ends, continued lines, directive lines), searched along the include
// paths and read at most once per run.
#include "reflgenpreprocessor.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"

#include <cstdio>

using namespace ReflgenKinds;

namespace {

const zvint64 maxSourceSize = zvint64(1) << 31;

void reportTooLarge(const ZvByteArray &name)
{
    std::fprintf(stderr, "reflgen: %s: File too large\n", name.constData());
    reflgenStop(1);
}

} // namespace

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
        if (n <= 0)
            break;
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
    ZvByteArray result(size, Vela::Uninitialized);
    char *const out = result.data();
    char *o = out;
    const char *p = input.constData();
    const char *const end = p + size;
    int removedLineEnds = 0;
    bool lineStart = true;
    while (p < end) {
        if (lineStart) {
            lineStart = false;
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
            *o++ = c;
            ++p;
            continue;
        }
        for (; removedLineEnds > 0; --removedLineEnds)
            *o++ = '\n';
        lineStart = true;
    }
    result.resize(int(o - out));
    return result;
}

void ReflgenPreprocessor::joinStringLiterals(ReflgenSymbols &result)
{
    int to = 0;
    const int count = result.size();
    for (int from = 0; from < count;) {
        int runEnd = from + 1;
        int added = 0;
        if (result.at(from).token == StringLiteral) {
            while (runEnd < count && result.at(runEnd).token == StringLiteral) {
                added += result.at(runEnd).textLength() - 2;
                ++runEnd;
            }
        }
        if (added != 0) {
            const ReflgenSymbol &first = result.at(from);
            ZvByteArray joined;
            joined.reserve(first.textLength() + added);
            joined.append('"');
            for (int k = from; k < runEnd; ++k) {
                const ReflgenSymbol &part = result.at(k);
                if (part.textLength() > 2)
                    joined.append(part.textData() + 1, part.textLength() - 2);
            }
            joined.append('"');
            const int line = first.line;
            result[to++] = ReflgenSymbol(line, StringLiteral, joined);
            from = runEnd;
        } else {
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
    index = 0;
    symbols = tokenize(normalizeSource(input), 1, CppText);
    ReflgenSymbols result;
    preprocess(filename, result);

    joinStringLiterals(result);
    return result;
}

void ReflgenPreprocessor::readInclude(const ZvByteArray &filename, ReflgenSymbols &output)
{
    const int line = symbols.at(index - 1).line;
    if (index >= symbols.size() || symbols.at(index).token != StringLiteral)
        return;
    const int operandIndex = index;
    const ReflgenSymbol operand = symbols.at(index++);
    const bool quoted = operand.textLength() > 0 && operand.textData()[0] == '"';
    const ZvByteArray name = operand.lexemeWithoutQuotes();
    skipPast(Newline);
    const ZvByteArray path = findIncludeFile(name, quoted ? filename : ZvByteArray());
    if (path.isEmpty() || includedHeaders.contains(path))
        return;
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
    // Cleaned while the mapping is still valid.
    const ZvByteArray cleaned = normalizeSource(contents);
    file.close();
    if (m_includeDepth >= MaxIncludeDepth) {
        const int after = index;
        index = operandIndex + 1;
        error("#include nested too deeply");
        index = after;
        return;
    }

    const ReflgenSymbols savedSymbols = symbols;
    const int savedIndex = index;
    symbols = tokenize(cleaned, 1, CppText);
    index = 0;
    output.append(ReflgenSymbol(0, IncludeBegin, path));
    ++m_includeDepth;
    preprocess(path, output);
    --m_includeDepth;
    output.append(ReflgenSymbol(line, IncludeEnd, path));
    symbols = savedSymbols;
    index = savedIndex;
}

ZvByteArray ReflgenPreprocessor::findIncludeFile(const ZvByteArray &include, const ZvByteArray &relativeTo)
{
    const ZvString includeName = ZvString::fromLocal8Bit(include);
    if (!relativeTo.isEmpty()) {
        ZvFileInfo info;
        info.setFile(ZvFileInfo(ZvString::fromLocal8Bit(relativeTo)).dir(), includeName);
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
    includeCache.insert(include, result);
    return result;
}

// ReflgenPreprocessor: turns one header and what it includes into the
// preprocessed symbols that the declaration parser reads: the tokenizer, the
// directives and #if conditions, macro definition and expansion, include
// resolution and source reading.
#ifndef REFLGENPREPROCESSOR_H
#define REFLGENPREPROCESSOR_H

#include "reflgenescapes.h"
#include "reflgenparser.h"

#include "tools/zvhash.h"
#include "tools/zvset.h"
#include "tools/zvvarlengtharray.h"

class ZvFile;

// A macro of the preprocessor's table.
struct ReflgenMacro
{
    bool functionLike = false;
    bool variadic = false;
    ReflgenSymbols parameters;
    ReflgenSymbols body;
};

// A key of the macro table: a symbol's text as a slice of its shared bytes,
// so that looking a name up copies no text.
struct ReflgenMacroName
{
    explicit ReflgenMacroName(const ReflgenSymbol &symbol)
        : source(symbol.source), offset(symbol.length < 0 ? 0 : symbol.offset), length(symbol.textLength())
    {
    }
    explicit ReflgenMacroName(const ZvByteArray &name) : source(name), offset(0), length(name.size()) {}

    const char *data() const noexcept { return source.constData() + offset; }
    bool operator==(const ReflgenMacroName &other) const noexcept
    {
        return length == other.length && (length == 0 || std::memcmp(data(), other.data(), size_t(length)) == 0);
    }

    ZvByteArray source;
    int offset;
    int length;
};

inline uint zvHash(const ReflgenMacroName &key, uint seed = 0) noexcept
{
    return zvHashBits(key.data(), size_t(key.length), 0) ^ seed;
}

// One entry of the include search list.
struct IncludeDirectory
{
    ZvByteArray path;
    bool isFramework = false;
};

typedef ZvHash<ReflgenMacroName, ReflgenMacro> ReflgenMacroTable;

// Adjacent string literals made one. The compiler joins their values after
// reading their escapes, so an escape that the next literal's first
// character would continue ("\1" "23", "\x4" "1") is kept whole by writing
// that character as an escape of its own. The first encoding prefix given
// is the joined literal's.
class ReflgenLiteralJoiner
{
public:
    // A whole literal: its prefix, its quotes and what lies between. The
    // result: what its value adds to the joined literal's text, between
    // the quotes.
    ZvByteArray add(const char *text, int length);
    // Whether the literal joins those added so far: no raw literal, and
    // no encoding prefix other than theirs.
    bool accepts(const char *text, int length) const;
    ZvByteArray result() const;
    const ZvByteArray &prefix() const { return m_prefix; }

private:
    ZvByteArray m_prefix;
    ZvByteArray m_body;
    // The last character added, by which an escape may be open.
    ReflgenLiteralCharacter m_last;
};

// A literal in double quotes after an optional encoding prefix, which its
// neighbours join; a raw one stays apart, its text is not its value's
// spelling.
bool isJoinableStringLiteral(const ReflgenSymbol &symbol) noexcept;

struct ExpansionStack;

class ReflgenPreprocessor : public ReflgenParser
{
public:
    enum ScanMode {
        CppText = 0,
        DirectiveText = 1,
        DirectiveStart = 2,
        DirectiveName = 3,
        IncludeOperand = 4,
        DefineName = 5,
        DefineBody = 6,
    };

    // Bounds on input that would otherwise exhaust the stack or the memory.
    enum {
        MaxConditionNesting = 256,
        MaxArgumentNesting = 256,
        MaxSymbolsPerUse = 1 << 20,
        MaxSymbolsPerRun = 1 << 25,
        MaxIncludeDepth = 200,
    };

    static ReflgenSymbols tokenize(const ZvByteArray &input, int lineNum, ScanMode mode);
    static ZvByteArray normalizeSource(const ZvByteArray &input);
    // The whole file; null with *tooLarge set when it is 2 GiB or more.
    static ZvByteArray loadSource(ZvFile *file, bool *tooLarge = nullptr);

    ReflgenSymbols preprocessFile(const ZvByteArray &filename, ZvFile *file);
    // Runs of adjacent literals (also from macro expansion) become one.
    static void joinStringLiterals(ReflgenSymbols &symbols);
    void preprocess(const ZvByteArray &filename, ReflgenSymbols &output);
    ZvByteArray findIncludeFile(const ZvByteArray &include, const ZvByteArray &relativeTo);

    int evaluateConditionLine();
    void expandConditionLine(ReflgenSymbols &out);
    void skipToEndif();
    bool skipInactiveBranch();

    void readMacroParameters(ReflgenMacro &macro);
    static void expandMacros(ReflgenSymbols *into, ReflgenPreprocessor *that, const ReflgenSymbols &toExpand,
                             int &index, int lineNum, bool one, const ZvSet<ZvByteArray> &blocked);
    static ReflgenSymbols expandMacroUse(ReflgenPreprocessor *that, ExpansionStack &stack, int lineNum,
                                         ZvByteArray *macroName);
    // The body with its parameters replaced, "#" and "##" applied.
    static ReflgenSymbols substituteBody(ReflgenPreprocessor *that, const ReflgenMacro &macro,
                                         const ZvVarLengthArray<ReflgenSymbols, 5> &arguments,
                                         ExpansionStack &stack, int lineNum);

    // Enters or replaces a macro, as the driver does for its predefined and
    // command-line macros.
    void defineMacro(const ZvByteArray &name, const ReflgenMacro &macro);
    void undefineMacro(const ZvByteArray &name);
    bool isMacroDefined(const ZvByteArray &name) const;

    static bool onlyPreprocess;

    ReflgenMacroTable macroTable;
    ZvList<IncludeDirectory> includePaths;
    ZvSet<ZvByteArray> includedHeaders;
    ZvHash<ZvByteArray, ZvByteArray> includeCache;

private:
    void readDefinition();
    void readInclude(const ZvByteArray &filename, ReflgenSymbols &output);
    bool countExpansion(int symbolCount);

    int m_includeDepth = 0;
    int m_argumentDepth = 0;
    int m_useSymbols = 0;
    zvint64 m_runSymbols = 0;
};

#endif // REFLGENPREPROCESSOR_H

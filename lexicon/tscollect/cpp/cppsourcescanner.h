// The C++ scanner: one object per scanned file. It tokenizes the file
// lightly, follows its namespaces and classes, resolves the context of every
// translation call and records the calls in the file's catalog; included
// files are scanned by scanners of their own.
#ifndef CPPSOURCESCANNER_H
#define CPPSOURCESCANNER_H

#include "catalogmessage.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Catalog;
class ZvTextStream;
class ZvTextCodec;
struct ConversionOptions;

enum CppTokenKind {
    EndOfInput,
    ClassKey,
    Friend,
    Namespace,
    Using,
    Return,
    ObjectMacro,
    AccessSpecifier,
    Cancel,
    Identifier,
    StringLiteral,
    RawStringLiteral,
    Arrow,
    Colon,
    ColonColon,
    Equals,
    LeftBracket,
    RightBracket,
    QuestionMark,
    LeftBrace,
    RightBrace,
    LeftParen,
    RightParen,
    Comma,
    Semicolon,
    Null,
    Integer,
    QuotedInclude,
    AngledInclude,
    Other,
    // An ordinary literal with the prefix L, u or U; tokenText holds the
    // characters between the quotes.
    WideStringLiteral
};

// A namespace or class name with its hash computed once.
class ScopeName
{
public:
    ScopeName() = default;
    ScopeName(const ZvString &text) : m_text(text) {}
    const ZvString &text() const { return m_text; }
    int hash() const;
    bool operator==(const ScopeName &other) const { return m_text == other.m_text; }

private:
    ZvString m_text;
    mutable int m_hash = int(0x80000000u);
};

struct ZvScopeNameHasher
{
    size_t operator()(const ScopeName &name) const { return size_t(name.hash()); }
};

typedef std::vector<ScopeName> ScopePath;

// A resolved path of a using directive, with a combined hash.
class HashedScopePath
{
public:
    HashedScopePath() = default;
    explicit HashedScopePath(const ScopePath &path) : m_path(path) {}
    const ScopePath &path() const { return m_path; }
    int hash() const;
    bool operator==(const HashedScopePath &other) const { return m_path == other.m_path; }

private:
    ScopePath m_path;
    mutable int m_hash = -1;
};

struct ZvHashedScopePathHasher
{
    size_t operator()(const HashedScopePath &path) const { return size_t(path.hash()); }
};

struct CppScope
{
    CppScope() : definingScope(this) {}
    CppScope(const CppScope &) = delete;
    CppScope &operator=(const CppScope &) = delete;

    std::unordered_map<ScopeName, std::unique_ptr<CppScope>, ZvScopeNameHasher> children;
    std::unordered_map<ScopeName, ScopePath, ZvScopeNameHasher> aliases;
    std::vector<HashedScopePath> usings;
    CppScope *definingScope;
    ZvString trQualification;
    bool hasTrFunctions = false;
    bool complained = false;
};

struct FileScopeResults
{
    int fileNumber = -1;
    CppScope root;
    // Kept in the order they were linked, each once.
    std::vector<FileScopeResults *> includes;

    void addInclude(FileScopeResults *included);
};

struct ScannerSnapshot
{
    ScopePath scopePath;
    std::vector<int> scopeDepths;
    ScopePath functionContext;
    ZvString functionContextUnresolved;
    ZvString pendingContext;
};

struct ConditionalBranchState
{
    ScannerSnapshot snapshot;
    int bracketDepth;
    int bracketDepthFirst;
    int braceDepth;
    int braceDepthFirst;
    int parenDepth;
    int parenDepthFirst;
    int elseLine;
};

// The deepest include chain that is followed; deeper includes are reported.
constexpr int zvMaxIncludeNesting = 200;
// The most alias and using steps one resolution takes before it gives up.
constexpr int zvMaxResolutionSteps = 1000;

class CppSourceScanner
{
public:
    explicit CppSourceScanner(FileScopeResults *sharedResults = nullptr);
    ~CppSourceScanner();
    CppSourceScanner(const CppSourceScanner &) = delete;
    CppSourceScanner &operator=(const CppSourceScanner &) = delete;

    // The tokenizer.
    void setInput(ZvTextStream &stream, const ZvString &fileName);
    void setInputText(const ZvString &text, const ZvString &fileName);
    void startTokenizer();
    CppTokenKind nextToken();
    const ZvString &tokenText() const { return m_tokenText; }
    int tokenLine() const { return m_tokenLine; }
    int braceDepth() const { return m_braceDepth; }
    int parenDepth() const { return m_parenDepth; }
    int bracketDepth() const { return m_bracketDepth; }
    void setMetaExpected(bool expected) { m_metaExpected = expected; }
    void setCatalog(Catalog *catalog) { m_catalog = catalog; }
    Catalog *catalog() const { return m_catalog; }

    // The parser.
    void parse(ConversionOptions &options, const ZvStringList &includeStack);
    void parseBody(ConversionOptions &options, const ZvStringList &includeStack);

    // The scope model.
    FileScopeResults *results() const { return m_results; }
    CppScope *findScope(const ScopePath &path, int count) const;
    CppScope *findScope(const ScopePath &path) const { return findScope(path, int(path.size())); }
    bool qualifyOne(const ScopePath &path, int count, const ScopeName &segment, ScopePath &resolved);
    bool fullyQualify(const ScopePath &path, int count, const ScopePath &segments, bool isDeclaration,
                      ScopePath &resolved, ScopePath *unresolved);
    bool fullyQualify(const ScopePath &path, const ZvString &segments, bool isDeclaration, ScopePath &resolved,
                      ScopePath *unresolved);
    CppScope *modifyScope(const ScopePath &path, bool haveLast);
    void enterScope(ScopePath &path, const ScopeName &name);
    static void truncateScopePath(ScopePath &path, int length);
    static ZvString joinScopePath(const ScopePath &path, int start);
    static ZvString joinQualifiedNames(const ZvString &a, const ZvString &b);

    // Includes and the end of a file.
    void processInclude(const ZvString &file, ConversionOptions &options, const ZvStringList &includeStack);
    FileScopeResults *recordResults(bool isHeader);

private:
    friend struct ZvScopeVisit;

    // Tokenizer.
    int nextChar();
    void readChar() { m_currentChar = nextChar(); }
    // The character after the current one, without reading it (a line
    // splice between them is not followed).
    int peekChar() const { return m_inputText.at(m_inputPosition).unicode(); }
    void readDigits(bool (*isNumberDigit)(int));
    bool isDigitSeparator() const;
    CppTokenKind lookAheadForSemicolonOrBrace() const;
    void diagnostic(int line, const ZvString &message) const;
    void saveState(ScannerSnapshot &snapshot) const;
    void restoreState(const ScannerSnapshot &snapshot);
    void maybeProcessComment();
    void processComment();
    bool handlePreprocessorLine(CppTokenKind &token);
    void skipRestOfLine();
    // The token text is written in place: its buffer, reserved to the
    // input's length (no token is longer), is opened whole, written and cut.
    ZvChar *openTokenText();
    void closeTokenText(const ZvChar *end);
    CppTokenKind readIdentifier();
    void readStringLiteral();
    void readRawStringLiteral();
    void skipCharLiteral();
    void readLineComment();
    void readBlockComment();
    CppTokenKind endDefineBody();

    // Parser.
    void advance() { m_currentToken = nextToken(); }
    bool match(CppTokenKind kind);
    bool matchString(ZvString &out);
    bool matchStringOrNull(ZvString &out);
    bool matchEncoding();
    bool matchExpression();
    void handleTr(ZvString &prefix, bool plural);
    void handleTranslate(bool plural);
    void handleTrId(bool plural);
    void handleDeclareTrFunctions();
    void recordMessage(int line, const ZvString &context, const ZvString &text, const ZvString &comment,
                       const ZvString &extraComment, const ZvString &id, const ZvStringHash &extras,
                       bool plural);
    bool parseClassHead();
    void parseNamespace();
    void parseUsing();
    void clearPendingMeta();
    bool hasPendingMeta() const;

    // Scopes.
    bool qualifyOneSteps(const ScopePath &path, int count, const ScopeName &segment, ScopePath &resolved,
                         std::unordered_set<HashedScopePath, ZvHashedScopePathHasher> &visitedUsings,
                         int depth);
    bool fullyQualifySteps(const ScopePath &path, int count, const ScopePath &segments, bool isDeclaration,
                           ScopePath &resolved, ScopePath *unresolved, int depth);

public:
    // Fields in the order of the scanner's description.
    ZvString m_fileName;
    int m_currentChar = -1;
    bool m_atLineStart = true;
    ZvString m_tokenText;
    std::vector<ConditionalBranchState> m_conditionalStack;
    int m_bracketDepth = 0;
    int m_braceDepth = 0;
    int m_parenDepth = 0;
    int m_tokenLine = 1;
    int m_currentLine = 1;
    int m_bracketLine = 1;
    int m_braceLine = 1;
    int m_parenLine = 1;
    ZvTextCodec *m_sourceCodec = nullptr;
    ZvString m_inputText;
    int m_inputPosition = 0;
    CppTokenKind m_currentToken = EndOfInput;
    bool m_metaExpected = true;
    ZvString m_context;
    ZvString m_text;
    ZvString m_comment;
    ZvString m_pendingExtraComment;
    ZvString m_pendingId;
    ZvString m_pendingSourceText;
    ZvStringHash m_pendingExtras;
    ScopePath m_scopePath;
    std::vector<int> m_scopeDepths;
    ScopePath m_functionContext;
    ZvString m_functionContextUnresolved;
    ZvString m_prospectiveContext;
    ZvString m_pendingContext;
    FileScopeResults *m_results;
    Catalog *m_catalog = nullptr;
    bool m_sharesResults;
    ScannerSnapshot m_defineSnapshot;
    int m_defineMinBraceDepth = 0;
    bool m_inDefine = false;
    // The character of the last Other token: '<' or '>'.
    char m_angleBracket = 0;
    // The prefix of the last prefixed ordinary literal.
    ZvString m_literalPrefix;
    // The identifier the parser just passed.
    ZvString m_lastIdentifier;
    // The last look-ahead: where it started, where it stopped, what it found.
    mutable int m_lookAheadFrom = -1;
    mutable int m_lookAheadAt = -1;
    mutable CppTokenKind m_lookAheadAnswer = EndOfInput;
};

// True for names whose suffix is empty or begins with "h".
bool zvIsCppHeaderFile(const ZvString &fileName);

#endif // CPPSOURCESCANNER_H

// zvmlacorn TOKENS: compares the lexer, in script mode, with the token lists
// that acorntokens.js wrote into TOKENS. A regular expression is scanned
// where the list has one; the lexer's own semicolons are passed over.
// Files that use syntax the lexer lacks are listed, not counted; any other
// difference fails (exit 1).
#include "lexer.h"
#include "parsecontext.h"

#include "io/zvfile.h"
#include "serialization/zvjsonarray.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonvalue.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace ZvmlJS;

namespace {

// One token of the list. The offsets count from the start of the file's code and the end is
// exclusive: 4 and 7 stand for a token of length 3.
struct Expected
{
    int start = 0;
    int end = 0;
    std::string cls;
    ZvJsonValue value;
};

// One FILE record. A skip text keeps the file from being compared at all; the lacks entries only
// change how a difference is reported.
struct FileTokens
{
    std::string name;
    std::string skip;
    std::vector<std::string> lacks;
    std::vector<Expected> tokens;
};

// The value is wrapped in brackets so that a bare string or number becomes the only element of an
// array document, from which it is taken back.
ZvJsonValue parseValue(const std::string &json)
{
    const ZvByteArray wrapped = ZvByteArray(("[" + json + "]").c_str());
    return ZvJsonDocument::fromJson(wrapped).array().at(0);
}

// The list has one class for names and keywords alike, so a keyword kind is recognised by a
// spelling that starts with a lower-case letter. The end, literal, version and comment kinds are
// shut out by name, whatever their spelling starts with.
bool isWordKind(int kind)
{
    if (kind == Identifier || kind == ReservedWord)
        return true;
    const char *spelling = tokenSpelling(kind);
    return spelling[0] >= 'a' && spelling[0] <= 'z' && kind != EndOfFile && kind != NumericLiteral
        && kind != StringLiteral && kind != VersionNumber && kind != MultilineStringLiteral && kind != Comment;
}

std::string utf8(const ZvString &s)
{
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// The first difference, or an empty text when the file agrees.
std::string compare(const FileTokens &file, const ZvString &code)
{
    ParseContext context;
    Lexer lexer(&context);
    lexer.setCode(code, 1, false);
    size_t next = 0;
    // The bound ends the loop even if the lexer stops advancing: 10 units of code allow 56 rounds.
    for (int guard = 0; guard < 4 * code.size() + 16; ++guard) {
        int kind = lexer.lex();
        // The text as it stands in the source, which can differ from the lexer's tokenText().
        const ZvString text = code.mid(lexer.tokenOffset(), lexer.tokenLength());
        // A semicolon the lexer supplied itself does not cover a ";" in the code. It is dropped
        // before `next` moves, so the list stays in step.
        if (kind == Semicolon && text != ZvLatin1String(";"))
            continue;
        // The tokenizer's iteration ends before its end-of-file token.
        if (next >= file.tokens.size() && kind == EndOfFile)
            return std::string();
        if (next >= file.tokens.size())
            return "more tokens than acorn reads at " + std::to_string(lexer.tokenOffset());
        const Expected &e = file.tokens[next++];
        const std::string where = " at " + std::to_string(e.start) + " (" + e.cls + ")";
        // The lexer hands out a division token where a regular expression starts, and only the
        // list tells which is meant. The prefix passes on that the "=" was already taken, as for a
        // pattern that starts with "/=".
        if ((kind == Divide || kind == DivideAssign) && e.cls == "regexp") {
            if (!lexer.scanRegExp(kind == DivideAssign ? Lexer::EqualPrefix : Lexer::NoPrefix))
                return "regular expression refused: " + utf8(lexer.errorMessage()) + where;
            const std::string expected = utf8(e.value.toString());
            // Cutting at the last slash drops the flags but keeps slashes inside the pattern:
            // "a/b/g" leaves "a/b". The flags count only through the extent check below.
            const std::string pattern = expected.substr(0, expected.rfind('/'));
            if (utf8(lexer.tokenText()) != pattern)
                return "regular expression body " + utf8(lexer.tokenText()) + where;
        } else if (kind == FunctionStar) {
            // The lexer makes one token of what the list has as two, a word and a punctuator, so a
            // second entry is used up here.
            if (e.cls != "word" || next >= file.tokens.size() || file.tokens[next].cls != "punct")
                return "function * against another token" + where;
            const Expected &star = file.tokens[next++];
            // The token must span both entries: "function" at 0 to 8 and "*" at 9 to 10 need
            // offset 0 and length 10. The common check below would compare with the end of the
            // first entry, so it is bypassed.
            if (lexer.tokenOffset() != e.start || lexer.tokenOffset() + lexer.tokenLength() != star.end)
                return "extent of function *" + where;
            continue;
        } else if (e.cls == "word") {
            if (!isWordKind(kind))
                return std::string("kind ") + tokenKindName(kind) + where;
            if (lexer.tokenText() != e.value.toString())
                return "word " + utf8(lexer.tokenText()) + where;
        } else if (e.cls == "num") {
            if (kind != NumericLiteral)
                return std::string("kind ") + tokenKindName(kind) + where;
            // An exact comparison: both sides must give the same double, with no tolerance.
            if (lexer.tokenValue() != e.value.toDouble())
                return "number " + std::to_string(lexer.tokenValue()) + where;
        } else if (e.cls == "string") {
            if (kind != StringLiteral)
                return std::string("kind ") + tokenKindName(kind) + where;
            if (lexer.tokenText() != e.value.toString())
                return "string value" + where;
        } else if (e.cls == "head" || e.cls == "middle" || e.cls == "tail" || e.cls == "nosubst") {
            const int want = e.cls == "head" ? TemplateHead : e.cls == "middle" ? TemplateMiddle
                : e.cls == "tail" ? TemplateTail : NoSubstitutionTemplate;
            if (kind != want)
                return std::string("kind ") + tokenKindName(kind) + where;
            if (lexer.tokenSpell().toString() != e.value.toString())
                return "template value" + where;
        } else if (e.cls == "eof") {
            if (kind != EndOfFile)
                return std::string("kind ") + tokenKindName(kind) + where;
            // The end token's extent is not compared.
            return std::string();
        } else if (text != e.value.toString()) {
            return std::string("kind ") + tokenKindName(kind) + " '" + utf8(text) + "'" + where;
        }
        // Reached by each token that matched, except "function *" and the end. For a regular
        // expression it measures the token as scanRegExp left it.
        if (lexer.tokenOffset() != e.start || lexer.tokenOffset() + lexer.tokenLength() != e.end)
            return "extent " + std::to_string(lexer.tokenOffset()) + "+" + std::to_string(lexer.tokenLength())
                + where;
    }
    return "the lexer did not end";
}

} // namespace

// The status is 2 for a missing argument or an unreadable token list, 1 when a file differs
// without a LACKS entry, and 0 otherwise.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zvmlacorn TOKENS\n");
        return 2;
    }
    std::FILE *in = std::fopen(argv[1], "r");
    if (!in) {
        std::fprintf(stderr, "zvmlacorn: cannot open %s\n", argv[1]);
        return 2;
    }
    std::vector<FileTokens> files;
    std::string line;
    // A last line without a newline is still handled: at the end of input the loop runs once more
    // while `line` holds text, then leaves at the break below.
    for (int c; (c = std::fgetc(in)) != EOF || !line.empty();) {
        if (c != '\n' && c != EOF) {
            line += char(c);
            continue;
        }
        // A FILE line opens a record and the lines after it belong to that record; lines before
        // the first FILE are ignored.
        if (line.rfind("FILE ", 0) == 0) {
            files.emplace_back();
            files.back().name = line.substr(5);
        } else if (!files.empty() && line.rfind("SKIP ", 0) == 0) {
            files.back().skip = line.substr(5);
        } else if (!files.empty() && line.rfind("LACKS ", 0) == 0) {
            files.back().lacks.push_back(line.substr(6));
        } else if (!files.empty() && !line.empty()) {
            Expected e;
            // Only the first three spaces separate fields, so the JSON value may hold spaces. In
            // `4 7 word "foo"` they are at 1, 3 and 8, giving start 4, end 7, class word and the
            // value from 9 on.
            size_t a = line.find(' '), b = line.find(' ', a + 1), d = line.find(' ', b + 1);
            e.start = std::stoi(line.substr(0, a));
            e.end = std::stoi(line.substr(a + 1, b - a - 1));
            e.cls = line.substr(b + 1, d - b - 1);
            e.value = parseValue(line.substr(d + 1));
            files.back().tokens.push_back(e);
        }
        line.clear();
        if (c == EOF)
            break;
    }
    std::fclose(in);

    int agreed = 0, skipped = 0, lacking = 0, failed = 0;
    for (const FileTokens &file : files) {
        if (!file.skip.empty()) {
            ++skipped;
            continue;
        }
        ZvFile f(ZvString::fromUtf8(file.name.c_str()));
        if (!f.open(ZvIODevice::ReadOnly)) {
            ++skipped;
            continue;
        }
        // The code is decoded first, so offsets count the units of the decoded string and not the
        // bytes of the file.
        const std::string difference = compare(file, ZvString::fromUtf8(f.readAll()));
        // Agreement is tested before the LACKS entries, so a file that has such entries and still
        // matches counts as agreed.
        if (difference.empty()) {
            ++agreed;
        } else if (!file.lacks.empty()) {
            ++lacking;
            std::string what;
            for (const std::string &l : file.lacks)
                what += (what.empty() ? "" : ", ") + l;
            std::printf("lacks %s: %s (%s)\n", what.c_str(), file.name.c_str(), difference.c_str());
        } else {
            ++failed;
            std::printf("DIFFERS %s: %s\n", file.name.c_str(), difference.c_str());
        }
    }
    std::printf("%d files agree, %d use what the lexer lacks, %d refused by acorn, %d differ\n", agreed, lacking,
                skipped, failed);
    return failed ? 1 : 0;
}

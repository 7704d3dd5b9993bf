// The scanner's readers over one file's bytes: the C-family lexer and the
// form reader of the include scan, and the reflection-marker scan. They work
// in place in the spare buffer.
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"

#include "driver/option.h"

#include <cstring>
#include <string>

namespace {

// A lone CR counts as a line end too. CR LF is two such bytes, so callers that count lines step
// with pastLineEnd or treat the pair themselves.
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Plain ASCII ranges: a byte of 0x80 or above is not an identifier byte here, so it acts as a word
// boundary for the marker and raw string tests.
bool isIdentifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Steps over a line end at pos (CR LF counting as one).
int pastLineEnd(const char *buf, int length, int pos)
{
    // Needs pos < length and buf[pos] to be a line end; the LF is looked at only when it lies
    // inside the buffer.
    if (buf[pos] == '\r' && pos + 1 < length && buf[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

// Backslash-newline pairs are invisible to the readers: every step from one
// significant byte to the next goes through here.
int skipContinuations(const char *buf, int length, int pos, int *lines)
{
    // A loop, because several continuations can follow one another. Stopping at length - 1 keeps
    // buf[pos + 1] in range, and a pos at or past length comes back unchanged, so callers must
    // compare the result with length before reading. For backslash, CR, LF at 0 the result is 3
    // with one line added.
    while (pos < length - 1 && buf[pos] == '\\' && isLineEnd(buf[pos + 1])) {
        ++*lines;
        pos = pastLineEnd(buf, length, pos + 1);
    }
    return pos;
}

// The same backwards from pos: the position of the significant byte at or
// before pos, or -1.
int skipContinuationsBack(const char *buf, int pos)
{
    while (pos >= 1) {
        // The three-byte form is tested first, because with CR LF the byte before the LF is the CR
        // and not the backslash. Both steps can land on -1 at the lowest, when the buffer starts
        // with the continuation.
        if (buf[pos] == '\n' && pos >= 2 && buf[pos - 1] == '\r' && buf[pos - 2] == '\\')
            pos -= 3;
        else if (isLineEnd(buf[pos]) && buf[pos - 1] == '\\')
            pos -= 2;
        else
            break;
    }
    return pos;
}

// A raw string's opening quote at quote: R, after an optional encoding
// prefix, not glued to a longer identifier.
bool opensRawString(const char *buf, int quote)
{
    if (quote == 0)
        return false;
    // Looks backwards because the lexers notice a literal only at its quote, after the prefix has
    // already been passed as ordinary code.
    const int r = skipContinuationsBack(buf, quote - 1);
    if (r < 0 || buf[r] != 'R')
        return false;
    int before = skipContinuationsBack(buf, r - 1);
    if (before >= 0) {
        // An 8 counts as part of a prefix only with a u before it. For u8R the check ends on the
        // byte before the u; for 8R it stays on the 8, an identifier byte, and the answer is no.
        if (buf[before] == '8') {
            const int u = skipContinuationsBack(buf, before - 1);
            if (u >= 0 && buf[u] == 'u')
                before = skipContinuationsBack(buf, u - 1);
        } else if (buf[before] == 'u' || buf[before] == 'U' || buf[before] == 'L') {
            before = skipContinuationsBack(buf, before - 1);
        }
    }
    // In fooR" the byte before the R is an o, so this is an ordinary string after an identifier.
    // Nothing before the prefix (-1) is fine.
    return before < 0 || !isIdentifierByte(buf[before]);
}

// Skips the literal whose opening quote is at pos; returns the position of
// its closing quote, or length when it runs to the end.
int skipLiteral(const char *buf, int length, int pos, int *lines)
{
    const char quote = buf[pos];
    // Raw strings need their own path: a backslash escapes nothing in them, and a quote ends them
    // only after the closing parenthesis and delimiter.
    if (quote == '"' && opensRawString(buf, pos)) {
        int p = skipContinuations(buf, length, pos + 1, lines);
        std::string delimiter;
        while (p < length && buf[p] != '(') {
            if (isLineEnd(buf[p]))
                ++*lines;
            delimiter += buf[p];
            p = skipContinuations(buf, length, p + 1, lines);
        }
        // The ++p steps over the opening parenthesis. If none was found, p is already length, the
        // loop is not entered and length is returned.
        for (++p; p < length; ++p) {
            if (isLineEnd(buf[p])) {
                if (buf[p] == '\r' && p + 1 < length && buf[p + 1] == '\n')
                    ++p;
                ++*lines;
                continue;
            }
            if (buf[p] != ')')
                continue;
            // Tries the closing sequence from this parenthesis without moving p. In R"x(a)b)x" the
            // first try meets b instead of x and fails; the second matches x and then the quote.
            int q = p + 1;
            // Lines passed during a try are kept apart and added only when it succeeds. After a
            // failed try the outer loop walks the same bytes again and counts their line ends
            // itself.
            int extraLines = 0;
            size_t matched = 0;
            for (; matched < delimiter.size(); ++matched) {
                q = skipContinuations(buf, length, q, &extraLines);
                if (q >= length || buf[q] != delimiter[matched])
                    break;
                ++q;
            }
            if (matched == delimiter.size()) {
                q = skipContinuations(buf, length, q, &extraLines);
                if (q < length && buf[q] == '"') {
                    *lines += extraLines;
                    return q;
                }
            }
        }
        return length;
    }
    for (int p = pos + 1; p < length; ++p) {
        const char c = buf[p];
        if (c == quote)
            return p;
        // The byte after a backslash is stepped over unseen, so an escaped quote does not close
        // the literal and the second of two backslashes does not escape what follows.
        if (c == '\\') {
            ++p;
            if (p < length && isLineEnd(buf[p]))
                ++*lines;
            continue;
        }
        // CR LF is counted at its LF, a lone CR at itself.
        if (c == '\n' || (c == '\r' && !(p + 1 < length && buf[p + 1] == '\n')))
            ++*lines;
    }
    return length;
}

// Skips a block comment whose "/*" ends at pos - 1; returns the position
// after its "*/", or length.
int skipBlockComment(const char *buf, int length, int pos, int *lines)
{
    int p = pos;
    while (true) {
        p = skipContinuations(buf, length, p, lines);
        if (p >= length)
            return length;
        if (buf[p] == '*') {
            const int q = skipContinuations(buf, length, p + 1, lines);
            if (q < length && buf[q] == '/')
                return q + 1;
            p = q;
            continue;
        }
        if (isLineEnd(buf[p])) {
            ++*lines;
            p = pastLineEnd(buf, length, p);
            continue;
        }
        ++p;
    }
}

// The bytes that end a run of ordinary code for the C-family lexer.
struct CodeStops
{
    // Indexed by unsigned char, since a plain char may be negative for bytes of 0x80 and above.
    bool stops[256] = {};
    constexpr CodeStops()
    {
        // Has to hold every byte that lexCFamily treats specially while in its Code state. One
        // left out would be run over by the shortcut, for example a quote whose literal then goes
        // unskipped. Blanks and # are absent because they change nothing in that state.
        for (unsigned char c : { '\\', '/', '\r', '\n', '"', '\'' })
            stops[c] = true;
    }
    bool operator[](unsigned char c) const { return stops[c]; }
};
constexpr CodeStops codeStops;

// Affects speed, not results: with it off, lexCFamily steps over the same bytes one at a time. It
// is shared by all runs of that lexer.
bool codeShortcut = true;

bool startsWithAt(const char *buf, int length, int pos, const char *text)
{
    // The length test comes first, so memcmp never reads past the buffer. Bytes are compared as
    // they stand, so text broken by a continuation does not match.
    const int n = int(std::strlen(text));
    return pos + n <= length && std::memcmp(buf + pos, text, size_t(n)) == 0;
}

// The C-family lexer over buf: sink(name, nameLength, angle, line) for each
// include found, the name cut in place with a zero byte after it.
template<typename Sink>
void lexCFamily(char *buf, int start, int length, Sink &&sink)
{
    // LineStart: nothing but blanks and block comments seen on this line. AfterHash: the
    // directive's word comes next. WantName: the word was include or import, and the name comes
    // next. Code: the rest of the line can no longer hold an include.
    enum State { LineStart, AfterHash, WantName, Code };
    int line = 1;
    State state = LineStart;
    int pos = start;
    while (true) {
        pos = skipContinuations(buf, length, pos, &line);
        if (pos >= length)
            return;
        const char c = buf[pos];
        // Blanks leave the state alone, which is what allows indented directives and blanks around
        // the # and before the name.
        if (c == ' ' || c == '\t') {
            ++pos;
            continue;
        }
        if (c == '/') {
            const int next = skipContinuations(buf, length, pos + 1, &line);
            if (next < length && buf[next] == '/') {
                // Goes through skipContinuations at each byte, so a backslash at the end of the
                // line carries the comment on to the next one.
                int p = next + 1;
                while (true) {
                    p = skipContinuations(buf, length, p, &line);
                    if (p >= length || isLineEnd(buf[p]))
                        break;
                    ++p;
                }
                if (p >= length)
                    return;
                ++line;
                pos = pastLineEnd(buf, length, p);
                state = LineStart;
                continue;
            }
            if (next < length && buf[next] == '*') {
                // The state is kept across the comment, as if it were a blank: an include after a
                // leading block comment, or with one between the word and the name, is still
                // found.
                pos = skipBlockComment(buf, length, next + 1, &line);
                continue;
            }
        }
        if (isLineEnd(c)) {
            ++line;
            pos = pastLineEnd(buf, length, pos);
            state = LineStart;
            continue;
        }
        // Reached with a significant byte that is no blank, line end or comment start. A lone
        // slash arrives here as well.
        switch (state) {
        case LineStart:
            if (c == '#') {
                state = AfterHash;
                ++pos;
                continue;
            }
            [[fallthrough]];
        case Code:
            // Literals are skipped whole, so comment openers and line starts inside them mean
            // nothing. For an unclosed one pos becomes length + 1, which the loops' bounds checks
            // accept.
            if (c == '"' || c == '\'')
                pos = skipLiteral(buf, length, pos, &line) + 1;
            else
                ++pos;
            state = Code;
            // The rest of ordinary code, up to the next byte that may start
            // a continuation, a comment, a literal or a line end: every
            // byte between would only be stepped over one at a time.
            if (codeShortcut) {
                while (pos < length && !codeStops[static_cast<unsigned char>(buf[pos])])
                    ++pos;
            }
            continue;
        case AfterHash: {
            char word[8];
            int wordLength = 0;
            bool tooLong = false;
            int p = pos;
            while (true) {
                // Collects lower-case letters, passing over continuations inside the word. With no
                // letter at all p stays at pos, and the change to Code is what moves the lexer on.
                p = skipContinuations(buf, length, p, &line);
                if (p >= length || buf[p] < 'a' || buf[p] > 'z')
                    break;
                if (wordLength < int(sizeof(word)))
                    word[wordLength++] = buf[p];
                else
                    tooLong = true;
                ++p;
            }
            // The word ends at the first byte that is not a lower-case letter, so #include_next
            // gives "include" and WantName; the underscore then fails the test for an opening
            // delimiter and nothing is reported.
            const bool include = !tooLong
                    && ((wordLength == 7 && std::memcmp(word, "include", 7) == 0)
                        || (wordLength == 6 && std::memcmp(word, "import", 6) == 0));
            state = include ? WantName : Code;
            pos = p;
            continue;
        }
        case WantName: {
            // Covers an include whose name is a macro. pos is not advanced: the same byte is taken
            // again as Code, so a literal starting there is still skipped properly.
            if (c != '<' && c != '"') {
                state = Code;
                continue;
            }
            const char close = c == '<' ? '>' : '"';
            int p = skipContinuations(buf, length, pos + 1, &line);
            const int nameStart = p;
            // write trails p and never passes it, so copying down overwrites only bytes already
            // read. A name split as a, backslash, line end, b.h is closed up to ab.h. Other
            // backslashes are copied as they are, not treated as escapes.
            int write = p;
            bool dropped = false;
            while (true) {
                p = skipContinuations(buf, length, p, &line);
                // A name still open at the end of the buffer is not reported.
                if (p >= length)
                    return;
                if (buf[p] == close)
                    break;
                if (isLineEnd(buf[p])) {
                    dropped = true;
                    break;
                }
                buf[write++] = buf[p++];
            }
            state = Code;
            if (dropped) {
                ++line;
                pos = pastLineEnd(buf, length, p);
                continue;
            }
            // The zero lands on the closing delimiter, or before it when continuations were
            // squeezed out; p still marks the delimiter, so reading goes on from p + 1. An empty
            // name is reported with length 0.
            buf[write] = '\0';
            sink(buf + nameStart, write - nameStart, close == '>', line);
            pos = p + 1;
            continue;
        }
        }
    }
}

// The form reader over buf, reporting like lexCFamily.
template<typename Sink>
void lexForm(char *buf, int start, int length, Sink &&sink)
{
    int line = 1;
    int pos = start;
    // The element name at p, followed by a blank or ">".
    auto elementAt = [&](int p, const char *name) {
        const int n = int(std::strlen(name));
        // The byte after the name must be a blank or ">", so "include" does not match an
        // includehint element.
        return startsWithAt(buf, length, p, name) && p + n < length && (buf[p + n] == ' ' || buf[p + n] == '>');
    };
    // The start tag from p on ends at the first ">"; the text after it up to
    // the next "<" is the name, cut there. Returns the name's start, or -1.
    auto textAfterTag = [&](int p, int *cut) {
        // Attributes are passed over unread. The text is taken as it stands, with any blanks or
        // line ends in it, and *cut is written only on success.
        while (p < length && buf[p] != '>')
            ++p;
        if (p >= length)
            return -1;
        const int textStart = p + 1;
        int q = textStart;
        while (q < length && buf[q] != '<')
            ++q;
        if (q >= length)
            return -1;
        *cut = q;
        return textStart;
    };
    while (pos < length) {
        // An element is recognised only as the first thing on a line after blanks; whatever
        // follows it on that line is skipped further down.
        while (pos < length && (buf[pos] == ' ' || buf[pos] == '\t'))
            ++pos;
        int rest = pos;
        if (pos < length && buf[pos] == '<') {
            const int tag = pos + 1;
            int nameStart = -1;
            int cut = -1;
            if (elementAt(tag, "includehint")) {
                // The number added to tag here and in the calls below is the length of the element
                // name, so the search for ">" starts right behind it.
                nameStart = textAfterTag(tag + 11, &cut);
            } else if (elementAt(tag, "customwidget")) {
                // cut is the "<" that follows the customwidget start tag, where the walk over the
                // inner tags begins. Without one, p is length and the walk is skipped.
                int p = textAfterTag(tag + 12, &cut) >= 0 ? cut : length;
                // From tag to tag until the header or the element's end.
                while (p < length) {
                    const int inner = p + 1;
                    if (elementAt(inner, "header")) {
                        nameStart = textAfterTag(inner + 6, &cut);
                        break;
                    }
                    // Stopping at the end tag keeps a widget without a header from taking the
                    // header of the next one.
                    if (startsWithAt(buf, length, inner, "/customwidget")) {
                        cut = inner;
                        break;
                    }
                    ++p;
                    while (p < length && buf[p] != '<')
                        ++p;
                }
                // Neither a name nor a place to resume was found, because no "<" follows the start
                // tag; length ends the scan below.
                if (nameStart < 0 && cut < 0)
                    cut = length;
            } else if (elementAt(tag, "include")) {
                nameStart = textAfterTag(tag + 7, &cut);
            }
            if (nameStart >= 0) {
                // Overwriting the "<" does no harm: from cut onwards only the next line end is
                // looked for.
                buf[cut] = '\0';
                sink(buf + nameStart, cut - nameStart, false, line);
            }
            rest = cut >= 0 ? cut : tag;
        }
        while (rest < length && !isLineEnd(buf[rest]))
            ++rest;
        if (rest >= length)
            return;
        ++line;
        pos = pastLineEnd(buf, length, rest);
    }
}

} // namespace

void zvSetScannerCodeShortcut(bool enabled)
{
    codeShortcut = enabled;
}

// m_spareBuffer must already hold the file's bytes up to length. The lexer changes them, and the
// name given to recordInclude points into that buffer.
void CobbleSourceFileInfo::scanCFamily(SourceFileRecord *record, int start, int length)
{
    lexCFamily(m_spareBuffer, start, length, [&](char *name, int nameLength, bool angle, int line) {
        recordInclude(record, name, nameLength, angle, line);
    });
}

// Has the same needs and effects on m_spareBuffer as scanCFamily; angle is false for each name
// that comes from a form.
void CobbleSourceFileInfo::scanForm(SourceFileRecord *record, int start, int length)
{
    lexForm(m_spareBuffer, start, length, [&](char *name, int nameLength, bool angle, int line) {
        recordInclude(record, name, nameLength, angle, line);
    });
}

// Runs the same lexers on a caller's buffer, without a file record. buf is modified, results are
// appended to whatever out holds, and a type other than the two below adds nothing.
void zvLexIncludes(char *buf, int length, int type, ZvLexedIncludes *out)
{
    int start = 0;
    // Steps over a UTF-8 byte order mark. Left in, its first byte would count as code, and an
    // include or element on the first line would be missed.
    if (length > 2 && static_cast<unsigned char>(buf[0]) == 0xEF && static_cast<unsigned char>(buf[1]) == 0xBB
        && static_cast<unsigned char>(buf[2]) == 0xBF)
        start = 3;
    auto sink = [out](char *name, int nameLength, bool angle, int line) {
        // Stores an offset rather than a pointer, as names can move while it grows. It must be
        // taken before the append: starting from an empty names, "a.h" gets offset 0 and takes 4
        // bytes, so the next name gets offset 4.
        out->includes.push_back(ZvLexedIncludes::Include{ int(out->names.size()), nameLength, line, angle });
        // Kept with the zero byte after it, as the lexer leaves it in place.
        out->names.append(name, size_t(nameLength) + 1);
    };
    if (type == CobbleSourceFileInfo::TYPE_C)
        lexCFamily(buf, start, length, sink);
    else if (type == CobbleSourceFileInfo::TYPE_UI)
        lexForm(buf, start, length, sink);
}

// Looks for the first marker that is not ignored and notes it in record->reflectionMarker. The
// return value does not tell whether one was found: false means that this call could not read the
// file.
bool CobbleSourceFileInfo::findReflgens(SourceFileRecord *record)
{
    static const char *const markers[] = { "ZV_OBJECT", "ZV_GADGET", "ZV_NAMESPACE", "ZV_NAMESPACE_EXPORT" };
    // Tested longest first where one marker is another's prefix.
    static const int ignoreOrder[] = { 0, 1, 3, 2 };
    // The scan runs at most once per record; later calls leave the record as it is.
    if (record->markerScanDone)
        return true;
    record->markerScanDone = true;
    int length = 0;
    if (!readFile(record, &length))
        return false;
    debugMessage(2, "findReflgens: %s", record->name.localName().toLatin1().constData());
    const char *buf = m_spareBuffer;
    bool ignore[4] = { false, false, false, false };
    int line = 1;
    for (int pos = 0; pos < length;) {
        int k = skipContinuations(buf, length, pos, &line);
        if (k >= length)
            break;
        const char c = buf[k];
        if (c == '"' || c == '\'') {
            // k ends on the closing quote. Markers inside the literal are never tested, while one
            // right after it still is, the quote being its preceding byte.
            k = skipLiteral(buf, length, k, &line);
            if (k >= length)
                break;
        } else if (c == '/') {
            const int next = skipContinuations(buf, length, k + 1, &line);
            if (next < length && buf[next] == '/') {
                // Leaves k on the line end, which then serves as the byte before a marker opening
                // the next line.
                k = next + 1;
                while (k < length && !isLineEnd(buf[k]))
                    ++k;
                if (k >= length)
                    break;
            } else if (next < length && buf[next] == '*') {
                // Block comments are walked here rather than with skipBlockComment because they
                // may hold ignore directives. These affect only markers further on, as the scan
                // stops at the first accepted one.
                int p = next + 1;
                bool closed = false;
                while (p < length) {
                    p = skipContinuations(buf, length, p, &line);
                    if (p >= length)
                        break;
                    if (buf[p] == '*') {
                        const int q = skipContinuations(buf, length, p + 1, &line);
                        if (q < length && buf[q] == '/') {
                            // k is put on the closing slash, so a marker directly behind the
                            // comment is tested too.
                            k = q;
                            closed = true;
                            break;
                        }
                    }
                    bool matched = false;
                    for (const char *tool : { "cobble", "whittle" }) {
                        for (int m : ignoreOrder) {
                            // The text must match exactly, with single blanks. "cobble ignore
                            // ZV_NAMESPACE_EXPORT" meets index 3 before 2, so it sets ignore[3]
                            // and ZV_NAMESPACE is still searched for.
                            const std::string text = std::string(tool) + " ignore " + markers[m];
                            if (startsWithAt(buf, length, p, text.c_str())) {
                                ignore[m] = true;
                                debugMessage(2, "Reflgengen: %s:%d Found \"%s\"",
                                             record->name.givenName().toLatin1().constData(), line, text.c_str());
                                p += int(text.size());
                                matched = true;
                                break;
                            }
                        }
                        if (matched)
                            break;
                    }
                    // Goes on behind the directive, so one comment can hold several of them.
                    if (matched)
                        continue;
                    if (isLineEnd(buf[p])) {
                        ++line;
                        p = pastLineEnd(buf, length, p);
                        continue;
                    }
                    ++p;
                }
                if (!closed)
                    break;
            }
        }
        // A marker has to follow a non-identifier byte, so MY_ZV_OBJECT is not taken for one. The
        // length test is just a quick way out near the end; the comparison below checks its own
        // bounds.
        if (k + 8 < length && !isIdentifierByte(buf[k])) {
            const int from = skipContinuations(buf, length, k + 1, &line);
            for (int m = 0; m < 4; ++m) {
                if (ignore[m])
                    continue;
                const char *marker = markers[m];
                int p = from;
                // Not added to line: after a failed comparison the main loop passes these bytes
                // again.
                int extraLines = 0;
                int i = 0;
                for (; marker[i]; ++i) {
                    p = skipContinuations(buf, length, p, &extraLines);
                    if (p >= length || buf[p] != marker[i])
                        break;
                    ++p;
                }
                // Stopping before the marker's terminating zero means that a byte differed or the
                // buffer ended.
                if (marker[i])
                    continue;
                p = skipContinuations(buf, length, p, &extraLines);
                // The marker must be a whole word with a byte after it. On ZV_NAMESPACE_EXPORT the
                // shorter ZV_NAMESPACE matches 12 bytes, then meets an underscore and is refused;
                // the longer marker matches on its own turn. Ignoring one of the two therefore
                // leaves the other in force.
                if (p < length && !isIdentifierByte(buf[p])) {
                    record->reflectionMarker = true;
                    debugMessage(2, "Reflgengen: %s:%d Found REFLGEN symbol %s",
                                 record->name.givenName().toLatin1().constData(), line, marker);
                    return true;
                }
            }
        }
        pos = k + 1;
    }
    return true;
}

/*
 * Finds plural rules by language in a built-in table of rows, and parses gettext plural
 * expressions to evaluate them or match them to a row. A parse first reads the form count, then
 * builds the expression as nodes in one vector, where operands are named by index; the parser
 * appends to the vector of the rule object it was given, and form() later walks it from the root.
 * Parsing must succeed before form() gives anything but -1. Matching compares results, not texts:
 * the rule and each row's byte code are run over the same counts until one row agrees throughout.
 */
#include "pluralrules.h"
#include "pluralrules_p.h"

#include "kernel/zvtranslator_p.h"

#include <cstring>

namespace {

// Languages and countries of a row are parallel arrays: entry j of one belongs to entry j of the
// other. A row without countries answers only for AnyCountry, so a request with a specific country
// gets null here and the caller has to ask again.
const PluralRuleRow *findRow(ZvLocale::Language language, ZvLocale::Country country)
{
    int rowCount;
    const PluralRuleRow *const rows = VelaPrivate::pluralRuleRows(&rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const PluralRuleRow &row = rows[r];
        for (int j = 0; j < row.languageCount; ++j) {
            if (row.languages[j] != language)
                continue;
            const bool countryMatches = row.countries ? row.countries[j] == country
                                                      : country == ZvLocale::AnyCountry;
            if (countryMatches)
                return &row;
        }
    }
    return nullptr;
}

} // namespace

// Each output may be null when it is not wanted, and none is written when the result is false. A
// row without byte code gives an empty array and still returns true, so callers must test the
// result, not the array.
bool lookupPluralRules(ZvLocale::Language language, ZvLocale::Country country, ZvByteArray *byteCode,
                       ZvStringList *forms, const char **gettextRules)
{
    const PluralRuleRow *row = findRow(language, country);
    // A rule for the exact country wins; the language's general rule is only the fallback.
    if (!row && country != ZvLocale::AnyCountry)
        row = findRow(language, ZvLocale::AnyCountry);
    if (!row)
        return false;
    if (byteCode) {
        *byteCode = row->byteCode ? ZvByteArray::fromRawData(reinterpret_cast<const char *>(row->byteCode),
                                                             row->byteCodeLength)
                                  : ZvByteArray();
    }
    if (forms) {
        forms->clear();
        // The list of names ends with a null pointer; there is no count.
        for (const char *const *name = row->formNames; *name; ++name)
            forms->append(ZvString::fromLatin1(*name));
    }
    if (gettextRules)
        *gettextRules = row->gettextRules;
    return true;
}

// Reads the number after the first "nplurals", or gives -1 when it is missing or outside 1 to 100.
// "nplurals = 3; plural=0;" gives 3. Text after the digits is not looked at.
int pluralFormCount(const ZvString &pluralForms)
{
    // Beyond any language's count: a larger value would only make every
    // plural message grow by as many empty forms.
    const int largestCount = 100;
    const int at = pluralForms.indexOf(ZvLatin1String("nplurals"));
    if (at < 0)
        return -1;
    int i = at + 8;
    while (i < pluralForms.size() && pluralForms.at(i) == ZvChar(' '))
        ++i;
    if (i >= pluralForms.size() || pluralForms.at(i) != ZvChar('='))
        return -1;
    ++i;
    while (i < pluralForms.size() && pluralForms.at(i) == ZvChar(' '))
        ++i;
    int count = 0;
    int digits = 0;
    for (; i < pluralForms.size() && pluralForms.at(i) >= ZvChar('0') && pluralForms.at(i) <= ZvChar('9'); ++i) {
        count = count * 10 + (pluralForms.at(i).unicode() - '0');
        // Stopping at the fourth digit keeps count far from overflow. Leading zeros count as
        // digits too: "007" gives 7, but "0100" gives -1.
        if (++digits > 3)
            return -1;
    }
    return digits && count >= 1 && count <= largestCount ? count : -1;
}

// Only one and two forms have a default here; for other counts the caller must handle null.
const char *pluralRuleForFormCount(int forms)
{
    switch (forms) {
    case 1: return "nplurals=1; plural=0;";
    case 2: return "nplurals=2; plural=(n != 1);";
    default: return nullptr;
    }
}

ZvString pluralRulesListing()
{
    int rowCount;
    const PluralRuleRow *const rows = VelaPrivate::pluralRuleRows(&rowCount);
    ZvStringList lines;
    for (int r = 0; r < rowCount; ++r) {
        const PluralRuleRow &row = rows[r];
        for (int j = 0; j < row.languageCount; ++j) {
            const ZvLocale::Language language = ZvLocale::Language(row.languages[j]);
            const ZvLocale::Country country = ZvLocale::Country(row.countries ? row.countries[j] : 0);
            const ZvLocale locale(language, country);
            ZvString name = ZvLocale::languageToString(language);
            if (locale.language() == ZvLocale::C) {
                name += ZvLatin1String(" (!!!)");
            } else {
                // Round brackets mark a rule tied to that country; square ones show the country
                // that the locale settled on when the row names none.
                const bool restricted = country != ZvLocale::AnyCountry;
                name += ZvLatin1String(restricted ? " (" : " [");
                name += ZvLocale::countryToString(locale.country());
                name += ZvChar(restricted ? ')' : ']');
            }
            // The rule text goes in last because it can contain % signs, as in n%10, which a later
            // arg() would take for a place marker.
            lines.append(ZvString(ZvLatin1String("%1 %2 %3\n"))
                             .arg(name, -40)
                             .arg(locale.name(), -8)
                             .arg(ZvString::fromLatin1(row.gettextRules)));
        }
    }
    lines.sort();
    return lines.join(ZvString());
}

int pluralFormOfByteCode(const ZvByteArray &byteCode, unsigned long n)
{
    return VelaPrivate::zvmPluralForm(reinterpret_cast<const uchar *>(byteCode.constData()), byteCode.size(), n);
}

// The gettext grammar of plural expressions, by recursive descent: ?:,
// ||, &&, == !=, < > <= >=, + -, * / %, !, n, numbers and parentheses.
class ZvGettextPluralParser
{
public:
    ZvGettextPluralParser(const ZvString &text, int at, ZvGettextPluralRule &rule)
        : m_text(text), m_at(at), m_rule(rule)
    {
    }

    // The root node, -1 when the text from the start is no expression.
    int parseAll(int *end)
    {
        // Failure is sticky: once m_failed is set the loops stop and -1 travels up. Text left over
        // is no failure here; *end tells the caller where reading stopped.
        const int root = conditional();
        *end = m_at;
        return m_failed ? -1 : root;
    }

private:
    // Deeper and larger than any real rule; the bounds keep a hostile
    // header off the stack, in the parse and in every evaluation.
    static constexpr int maximumDepth = 200;
    // A chain such as n+n+n is parsed in a loop, at constant depth, but builds a tree that gets
    // deeper with each operator. So this bound, not the depth, limits the recursion of evaluate()
    // on such rules.
    static constexpr size_t maximumNodes = 1000;

    bool tooLarge() const { return m_rule.m_nodes.size() >= maximumNodes; }

    ushort peek()
    {
        while (m_at < m_text.size() && (m_text.at(m_at) == ZvChar(' ') || m_text.at(m_at) == ZvChar('\t')))
            ++m_at;
        return m_at < m_text.size() ? m_text.at(m_at).unicode() : 0;
    }
    // Consumes op if it comes next. Otherwise only blanks are skipped, so callers can try one
    // operator after another from the same place.
    bool take(const char *op)
    {
        peek();
        const int length = int(std::strlen(op));
        if (m_at + length > m_text.size())
            return false;
        for (int i = 0; i < length; ++i) {
            if (m_text.at(m_at + i) != ZvChar(op[i]))
                return false;
        }
        // "<" is not the start of "<=", "!" not of "!=", "=" never stands alone.
        if (length == 1 && m_at + 1 < m_text.size() && m_text.at(m_at + 1) == ZvChar('=')
            && (op[0] == '<' || op[0] == '>' || op[0] == '!'))
            return false;
        m_at += length;
        return true;
    }
    // Appends a node and returns its index. Operands are always appended before the node that uses
    // them, so indexes point backwards and the tree has no cycles: "n != 1" gives n at 0, the
    // number at 1 and the comparison at 2, the root.
    int node(char op, char op2, int a, int b = -1, int c = -1, unsigned long value = 0)
    {
        if (a < 0 || (op == '?' && (b < 0 || c < 0)) || tooLarge()) {
            m_failed = true;
            return -1;
        }
        m_rule.m_nodes.push_back(ZvGettextPluralRule::Node{ op, op2, a, b, c, value });
        return int(m_rule.m_nodes.size()) - 1;
    }
    int binary(char op, char op2, int a, int b)
    {
        if (a < 0 || b < 0 || tooLarge()) {
            m_failed = true;
            return -1;
        }
        m_rule.m_nodes.push_back(ZvGettextPluralRule::Node{ op, op2, a, b, -1, 0 });
        return int(m_rule.m_nodes.size()) - 1;
    }
    int conditional()
    {
        // Parentheses cost two levels each, one here and one in unary(), so 99 nested pairs around
        // n still pass and 100 fail. The early return leaves m_depth raised, which no longer
        // matters once m_failed is set.
        if (++m_depth > maximumDepth || m_failed) {
            m_failed = true;
            return -1;
        }
        int condition = logicalOr();
        if (!m_failed && take("?")) {
            const int then = conditional();
            if (!take(":"))
                m_failed = true;
            // Recursing for the last branch makes ?: group to the right: a ? b : c ? d : e reads
            // as a ? b : (c ? d : e).
            const int otherwise = m_failed ? -1 : conditional();
            condition = node('?', '\0', condition, then, otherwise);
        }
        --m_depth;
        return m_failed ? -1 : condition;
    }
    int logicalOr()
    {
        int left = logicalAnd();
        while (!m_failed && take("||"))
            left = binary('|', '|', left, logicalAnd());
        return left;
    }
    int logicalAnd()
    {
        int left = equality();
        while (!m_failed && take("&&"))
            left = binary('&', '&', left, equality());
        return left;
    }
    int equality()
    {
        int left = relation();
        for (;;) {
            if (m_failed)
                return -1;
            if (take("=="))
                left = binary('=', '=', left, relation());
            else if (take("!="))
                left = binary('!', '=', left, relation());
            else
                return left;
        }
    }
    int relation()
    {
        int left = additive();
        for (;;) {
            if (m_failed)
                return -1;
            if (take("<="))
                left = binary('<', '=', left, additive());
            else if (take(">="))
                left = binary('>', '=', left, additive());
            else if (take("<"))
                left = binary('<', '\0', left, additive());
            else if (take(">"))
                left = binary('>', '\0', left, additive());
            else
                return left;
        }
    }
    int additive()
    {
        int left = multiplicative();
        for (;;) {
            if (m_failed)
                return -1;
            if (take("+"))
                left = binary('+', '\0', left, multiplicative());
            else if (take("-"))
                left = binary('-', '\0', left, multiplicative());
            else
                return left;
        }
    }
    int multiplicative()
    {
        int left = unary();
        for (;;) {
            if (m_failed)
                return -1;
            if (take("*"))
                left = binary('*', '\0', left, unary());
            else if (take("/"))
                left = binary('/', '\0', left, unary());
            else if (take("%"))
                left = binary('%', '\0', left, unary());
            else
                return left;
        }
    }
    int unary()
    {
        if (++m_depth > maximumDepth) {
            m_failed = true;
            return -1;
        }
        int result;
        // "!" binds tighter than any binary operator, so !n == 1 means (!n) == 1. There is no
        // unary minus; "-1" fails in primary().
        if (take("!"))
            result = node('!', '\0', unary());
        else
            result = primary();
        --m_depth;
        return result;
    }
    int primary()
    {
        const ushort c = peek();
        if (c == 'n') {
            ++m_at;
            // Leaves have no operands, but node() takes a negative first operand as failure, hence
            // the 0. evaluate() never follows it.
            return node('n', '\0', 0);
        }
        if (c >= '0' && c <= '9') {
            unsigned long value = 0;
            while (m_at < m_text.size() && m_text.at(m_at) >= ZvChar('0') && m_text.at(m_at) <= ZvChar('9')) {
                const unsigned long digit = m_text.at(m_at).unicode() - '0';
                // Tests before multiplying, so value never wraps. If the largest value were 255,
                // 25 followed by 5 would pass (250 / 10 = 25) and 25 followed by 6 would fail (249
                // / 10 = 24).
                if (value > (~0ul - digit) / 10) {
                    m_failed = true;
                    return -1;
                }
                value = value * 10 + digit;
                ++m_at;
            }
            return node('0', '\0', 0, -1, -1, value);
        }
        if (take("(")) {
            const int inner = conditional();
            if (!take(")"))
                m_failed = true;
            return m_failed ? -1 : inner;
        }
        m_failed = true;
        return -1;
    }

    const ZvString &m_text;
    int m_at;
    ZvGettextPluralRule &m_rule;
    int m_depth = 0;
    bool m_failed = false;
};

bool ZvGettextPluralRule::parse(const ZvString &pluralForms)
{
    // Resetting first means a failed parse leaves no earlier rule behind: m_root stays -1 and
    // form() answers -1.
    m_nodes.clear();
    m_root = -1;
    m_formCount = -1;
    const int forms = pluralFormCount(pluralForms);
    if (forms < 1)
        return false;
    // "plural" as a word of its own, not the end of "nplurals".
    int at = -1;
    // In "nplurals=2; plural=(n != 1);" the match at 1 follows a letter and is skipped; the one at
    // 12 is followed by "=", so the expression starts at 19.
    for (int from = 0; (at = pluralForms.indexOf(ZvLatin1String("plural"), from)) >= 0; from = at + 1) {
        if (at > 0 && pluralForms.at(at - 1).isLetterOrNumber())
            continue;
        int i = at + 6;
        while (i < pluralForms.size() && pluralForms.at(i) == ZvChar(' '))
            ++i;
        if (i < pluralForms.size() && pluralForms.at(i) == ZvChar('=')) {
            at = i + 1;
            break;
        }
    }
    if (at < 0)
        return false;
    ZvGettextPluralParser parser(pluralForms, at, *this);
    int end;
    const int root = parser.parseAll(&end);
    if (root < 0)
        return false;
    // Only a separator may follow, and what another field holds after it.
    while (end < pluralForms.size() && pluralForms.at(end) == ZvChar(' '))
        ++end;
    if (end < pluralForms.size() && pluralForms.at(end) != ZvChar(';')) {
        m_nodes.clear();
        return false;
    }
    m_root = root;
    m_formCount = forms;
    return true;
}

// Arithmetic is that of unsigned long, so n - 2 wraps to a huge number for n = 1. *ok is only ever
// cleared here; the caller must set it to true first.
unsigned long ZvGettextPluralRule::evaluate(int index, unsigned long n, bool *ok) const
{
    const Node &x = m_nodes[size_t(index)];
    switch (x.op) {
    case 'n': return n;
    case '0': return x.value;
    // Only the chosen branch is evaluated, so a division by zero in the other one does not spoil
    // the result.
    case '?': return evaluate(x.a, n, ok) ? evaluate(x.b, n, ok) : evaluate(x.c, n, ok);
    default: break;
    }
    // Not and "!=" share the same op; op2 tells them apart. Not has no right operand, so it must
    // be handled before x.b is used.
    if (x.op == '!' && x.op2 == '\0')
        return !evaluate(x.a, n, ok);
    const unsigned long a = evaluate(x.a, n, ok);
    // The logical operators take their right side only when it counts.
    if (x.op == '|')
        return a || evaluate(x.b, n, ok);
    if (x.op == '&')
        return a && evaluate(x.b, n, ok);
    const unsigned long b = evaluate(x.b, n, ok);
    switch (x.op) {
    case '=': return a == b;
    case '!': return a != b;
    case '<': return x.op2 == '=' ? a <= b : a < b;
    case '>': return x.op2 == '=' ? a >= b : a > b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/':
    case '%':
        if (b == 0) {
            *ok = false;
            return 0;
        }
        return x.op == '/' ? a / b : a % b;
    default: *ok = false; return 0;
    }
}

int ZvGettextPluralRule::form(unsigned long n) const
{
    if (m_root < 0)
        return -1;
    bool ok = true;
    const unsigned long value = evaluate(m_root, n, &ok);
    // A value that is no valid form counts as failure too: with "nplurals=2; plural=n;" the count
    // 1 gives form 1, but 5 gives -1.
    return ok && value < static_cast<unsigned long>(m_formCount) ? int(value) : -1;
}

// Looks for a table row that behaves like the given rule, however differently it is written. The
// first such row wins; *byteCode is written only then, and may be empty.
bool byteCodeForGettextRule(const ZvString &pluralForms, ZvByteArray *byteCode)
{
    ZvGettextPluralRule rule;
    if (!rule.parse(pluralForms))
        return false;
    std::vector<int> forms(pluralCountsCompared);
    for (unsigned long n = 0; n < pluralCountsCompared; ++n)
        forms[n] = rule.form(n);
    int rowCount;
    const PluralRuleRow *const rows = VelaPrivate::pluralRuleRows(&rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const ZvByteArray code = rows[r].byteCode
            ? ZvByteArray::fromRawData(reinterpret_cast<const char *>(rows[r].byteCode), rows[r].byteCodeLength)
            : ZvByteArray();
        bool same = true;
        // The loop ends at the first difference, so most unlike rows cost few evaluations. Counts
        // from pluralCountsCompared upwards are not compared.
        for (unsigned long n = 0; n < pluralCountsCompared && same; ++n)
            same = pluralFormOfByteCode(code, n) == forms[n];
        if (same) {
            *byteCode = code;
            return true;
        }
    }
    return false;
}

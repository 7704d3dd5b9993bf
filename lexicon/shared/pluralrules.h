// The plural forms of the target languages: how many a language has, their
// names, the compact rule that picks one for a count, and the same rule in
// gettext notation.
#ifndef PLURALRULES_H
#define PLURALRULES_H

#include "text/zvbytearray.h"
#include "text/zvlocale.h"
#include "text/zvstringlist.h"

#include <vector>

// True when the table has a row for the language (and country, else any
// country). The outputs that are not null receive the row's byte code (over
// the constant table), its form names and its gettext text.
bool lookupPluralRules(ZvLocale::Language language, ZvLocale::Country country, ZvByteArray *byteCode = nullptr,
                       ZvStringList *forms = nullptr, const char **gettextRules = nullptr);

// The form count a gettext Plural-Forms value gives ("nplurals=3; ..."),
// -1 when it gives none or one past the largest count a language has.
int pluralFormCount(const ZvString &pluralForms);

// The gettext rule for a catalog of no known language whose plural messages
// have that many forms: for one and two only, else null.
const char *pluralRuleForFormCount(int forms);

// The form the table's byte code selects for count n, as the run-time
// translator picks it.
int pluralFormOfByteCode(const ZvByteArray &byteCode, unsigned long n);

// A gettext rule ("nplurals=3; plural=(n==1 ? 0 : 1);") ready to be
// evaluated, so that forms written under one rule can be found under
// another.
class ZvGettextPluralRule
{
public:
    // False, and a form count of -1, when the value is no rule of the
    // gettext grammar.
    bool parse(const ZvString &pluralForms);
    int formCount() const { return m_formCount; }
    // The form the rule selects for count n, -1 when it selects none (a
    // division by zero, a value past the form count).
    int form(unsigned long n) const;

private:
    struct Node
    {
        char op; // 'n', '0' (a number), '!', '?', or the first character of a binary operator
        char op2; // the second one, '\0' for none
        int a, b, c;
        unsigned long value;
    };
    friend class ZvGettextPluralParser;
    unsigned long evaluate(int node, unsigned long n, bool *ok) const;

    std::vector<Node> m_nodes;
    int m_root = -1;
    int m_formCount = -1;
};

// The byte code of the first table row whose rule selects the same form as
// the gettext rule for every count compared, for a language the table
// lacks; false when no row does.
bool byteCodeForGettextRule(const ZvString &pluralForms, ZvByteArray *byteCode);

// The counts over which two plural rules are compared: the table's rules
// repeat every hundred past the first ones.
constexpr unsigned long pluralCountsCompared = 1000;

// One sorted line per language entry of the table, for -list-languages.
ZvString pluralRulesListing();

#endif // PLURALRULES_H

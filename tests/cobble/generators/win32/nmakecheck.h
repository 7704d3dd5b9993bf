// A reader of NMake makefiles for the tests: no NMake runs here, so the
// forms such a makefile may take are checked instead. After joining " \"
// continuations every line is empty, a comment, a macro definition,
// ".SUFFIXES:", an inference rule, a dependency line or a tab-led command of
// the rule before it; inline files ("<<") close before the next rule and
// their "!IF"/"!ENDIF" pair up; every macro used is defined (or MAKE,
// MAKEFLAGS, INSTALL_ROOT); every prerequisite, macros expanded, is a target,
// an existing file or FORCE. Each problem is reported as "line N: ...".
#ifndef NMAKECHECK_H
#define NMAKECHECK_H

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nmakecheck {

struct Line
{
    int number = 0;
    std::string text;
};

inline bool startsWith(const std::string &text, const std::string &head)
{
    // compare clamps its length to what text has, so a text shorter than head simply compares
    // unequal; no length check is needed.
    return text.compare(0, head.size(), head) == 0;
}

inline std::string trimmed(const std::string &text)
{
    size_t from = text.find_first_not_of(" \t");
    // An all-blank text has to leave here, because substr with npos as its start would throw.
    if (from == std::string::npos)
        return std::string();
    size_t to = text.find_last_not_of(" \t");
    return text.substr(from, to - from + 1);
}

// Words split at blanks; double quotes hold a word together and go.
inline std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> result;
    std::string word;
    bool quoted = false;
    // Separate from word.empty() so that a quoted empty string still counts as a word, while a run
    // of several blanks adds none. Quotes may also sit inside a word: a"b c"d gives the single
    // word ab cd.
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                result.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no blank after it to push it out of the loop.
    if (any)
        result.push_back(word);
    return result;
}

// The names of "$(NAME)" and "$(NAME:from=to)" references.
inline std::vector<std::string> macroReferences(const std::string &text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("$("); at != std::string::npos; at = text.find("$(", at + 2)) {
        // A doubled dollar is an escaped one, so "$$(" is not taken as a macro reference.
        if (at > 0 && text[at - 1] == '$')
            continue;
        // The name ends at the first character that cannot belong to one, so "$(SRC:.c=.obj)"
        // yields SRC and the substitution part is ignored.
        size_t end = at + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        names.push_back(text.substr(at + 2, end - at - 2));
    }
    return names;
}

inline bool isMacroName(const std::string &name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// "NAME = value" (blanks around "=" optional).
inline bool splitMacro(const std::string &line, std::string *name, std::string *value)
{
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string head = trimmed(line.substr(0, eq));
    if (!isMacroName(head))
        return false;
    *name = head;
    *value = trimmed(line.substr(eq + 1));
    return true;
}

// A dot followed by at least one letter, digit, "+" or "_". A second dot is refused, so callers
// must cut ".cpp.obj" in two before asking.
inline bool isExtension(const std::string &text)
{
    if (text.size() < 2 || text[0] != '.')
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '_')
            return false;
    }
    return true;
}

// "{dir}.ext{dir}.ext::" or ".ext.ext:".
inline bool isInferenceRule(const std::string &line)
{
    const std::string text = trimmed(line);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "::") == 0 && text[0] == '{') {
        // Each search starts from the previous hit and npos is passed along, so one test of close2
        // covers all three braces. For "{src}.cpp{obj}.obj::" the positions are 4, 9 and 13, and
        // the pieces checked are ".cpp" and ".obj".
        const size_t close1 = text.find('}');
        const size_t open2 = close1 == std::string::npos ? close1 : text.find('{', close1);
        const size_t close2 = open2 == std::string::npos ? open2 : text.find('}', open2);
        if (close2 == std::string::npos)
            return false;
        return isExtension(text.substr(close1 + 1, open2 - close1 - 1))
               && isExtension(text.substr(close2 + 1, text.size() - 2 - close2 - 1));
    }
    if (text.size() > 1 && text.back() == ':' && text[0] == '.') {
        const std::string body = text.substr(0, text.size() - 1);
        // Starts at 1 to skip the leading dot: in ".cpp.obj:" it finds 4 and splits into ".cpp"
        // and ".obj". A name with one dot only, such as ".SUFFIXES:", finds nothing and is no
        // inference rule.
        const size_t second = body.find('.', 1);
        return second != std::string::npos && isExtension(body.substr(0, second)) && isExtension(body.substr(second));
    }
    return false;
}

// The colon of a dependency line: the first one outside double quotes that
// is not the one of a drive letter.
inline size_t dependencyColon(const std::string &line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        if (quoted || line[i] != ':')
            continue;
        // A drive colon follows a single letter that starts the line or comes after a blank or a
        // quote, and has a slash of either kind behind it. In "C:\out\a.obj: a.cpp" the colon at 1
        // is passed over and the one after ".obj" is returned.
        const bool drive = i >= 1 && std::isalpha(static_cast<unsigned char>(line[i - 1]))
                           && (i == 1 || line[i - 2] == ' ' || line[i - 2] == '"')
                           && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '/');
        if (drive)
            continue;
        return i;
    }
    return std::string::npos;
}

// Built with a file lookup such as filesIn gives, then asked through check; an empty result means
// that no problem was found. It can be used for several makefiles in turn, since each check starts
// with a fresh list.
class Checker
{
public:
    // exists answers whether a file named by a prerequisite is there.
    explicit Checker(std::function<bool(const std::string &)> exists) : m_exists(std::move(exists)) {}

    // One pass sorts the lines and collects macros, targets, prerequisites and references; the
    // last two are judged only after it, because a name may be used above the line that defines
    // it. The result therefore lists line-form problems first, then undefined macros, then unknown
    // prerequisites, and is not sorted by line number as a whole.
    std::vector<std::string> check(const std::string &text)
    {
        m_problems.clear();
        const std::vector<Line> lines = logicalLines(text);
        std::map<std::string, std::string> macros;
        std::set<std::string> targets;
        std::vector<std::pair<int, std::string>> prerequisites;
        std::vector<std::pair<int, std::string>> references;

        bool inRule = false;
        int inlineOpen = 0;
        int inlineLine = 0;
        int conditionDepth = 0;
        for (const Line &line : lines) {
            const std::string &t = line.text;
            // Done before the line is classified, so references in commands and in inline file
            // content are checked too.
            for (const std::string &name : macroReferences(t))
                references.emplace_back(line.number, name);
            // Inline content is free text, so nothing in it may define a macro or a target. Each
            // "<<" counted on the command line needs its own closing line that starts with "<<".
            if (inlineOpen) {
                if (startsWith(t, "<<")) {
                    if (conditionDepth)
                        report(line.number, "!IF without !ENDIF in the inline file");
                    // Starts the next inline file from zero, so one missing !ENDIF is reported
                    // once and not again for later files.
                    conditionDepth = 0;
                    --inlineOpen;
                } else if (startsWith(t, "!IF")) {
                    ++conditionDepth;
                } else if (startsWith(t, "!ENDIF")) {
                    if (--conditionDepth < 0) {
                        report(line.number, "!ENDIF without !IF");
                        // Without this reset the negative depth would cancel out a later !IF that
                        // has no !ENDIF.
                        conditionDepth = 0;
                    }
                } else if (isInferenceRule(t) || (!t.empty() && t[0] != '\t' && t[0] != '$' && t[0] != '/'
                                                  && t[0] != '-' && dependencyColon(t) != std::string::npos
                                                  && t.find(' ') > dependencyColon(t))) {
                    // Reached by an inference rule, or by a line whose first blank, if any, comes
                    // after its colon. "app.obj: app.cpp" has the colon at 7 and the blank at 8
                    // and is reported; "echo a: b" has its blank first and passes as content. The
                    // inline file stays open either way.
                    report(line.number, "rule inside the inline file opened on line " + std::to_string(inlineLine));
                }
                continue;
            }
            // Leaves inRule alone, so a blank line or a comment between a rule and its commands
            // does not detach them.
            if (trimmed(t).empty() || t[0] == '#')
                continue;
            if (t[0] == '\t') {
                if (!inRule)
                    report(line.number, "command without a rule");
                for (size_t at = t.find("<<"); at != std::string::npos; at = t.find("<<", at + 2)) {
                    ++inlineOpen;
                    inlineLine = line.number;
                }
                continue;
            }
            if (startsWith(t, "!IF") || startsWith(t, "!ENDIF")) {
                report(line.number, "condition outside an inline file");
                continue;
            }
            std::string name;
            std::string value;
            // Has to come before the dependency test, which would otherwise record ".SUFFIXES" as
            // a target.
            if (t == ".SUFFIXES:" || startsWith(t, ".SUFFIXES: ")) {
                inRule = false;
                continue;
            }
            // Also ahead of the dependency test, because its colons would make the whole pattern
            // look like a target.
            if (isInferenceRule(t)) {
                inRule = true;
                continue;
            }
            const size_t colon = dependencyColon(t);
            const size_t eq = t.find('=');
            if (splitMacro(t, &name, &value) && (colon == std::string::npos || eq < colon)) {
                // Kept unexpanded, since the value may use macros defined further down. A repeated
                // definition replaces the earlier one.
                macros[name] = value;
                inRule = false;
                continue;
            }
            if (colon != std::string::npos && colon > 0) {
                for (const std::string &target : words(t.substr(0, colon)))
                    targets.insert(target);
                size_t from = colon + 1;
                // A double-colon rule has a second colon, which must not become part of the first
                // prerequisite.
                if (from < t.size() && t[from] == ':')
                    ++from;
                prerequisites.emplace_back(line.number, t.substr(from));
                inRule = true;
                continue;
            }
            report(line.number, "not a makefile line: " + t);
        }
        if (inlineOpen)
            report(inlineLine, "inline file not closed");

        for (const auto &reference : references) {
            const std::string &name = reference.second;
            if (name != "MAKE" && name != "MAKEFLAGS" && name != "INSTALL_ROOT" && !macros.count(name))
                report(reference.first, "undefined macro $(" + name + ")");
        }
        for (const auto &line : prerequisites) {
            // Expanded before it is split, so that a macro holding "a.obj b.obj" is checked as two
            // names. The file lookup is asked last, only for words that are neither FORCE nor a
            // target.
            for (const std::string &word : words(expanded(line.second, macros, 0))) {
                if (word == "FORCE" || targets.count(word) || m_exists(word))
                    continue;
                report(line.first, "prerequisite is no target and no file: " + word);
            }
        }
        return m_problems;
    }

private:
    // Only "\n" ends a line here; a "\r" in front of it would stay in the text and keep the
    // continuation test from matching.
    static std::vector<Line> logicalLines(const std::string &text)
    {
        std::vector<Line> result;
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        bool joining = false;
        while (std::getline(in, raw)) {
            ++number;
            const bool continued = raw.size() >= 2 && raw.compare(raw.size() - 2, 2, " \\") == 0;
            if (continued)
                raw.resize(raw.size() - 2);
            // back() is valid here because joining is true only after an earlier line was stored.
            // The blank and backslash were cut off, so one blank goes back in to keep the words
            // apart.
            if (joining)
                result.back().text += " " + raw;
            else
                result.push_back({ number, raw });
            joining = continued;
        }
        return result;
    }

    std::string expanded(const std::string &text, const std::map<std::string, std::string> &macros, int depth)
    {
        // Stops a macro that refers to itself, as in "A = $(A)", from recursing without end; the
        // text left at that depth is returned as it stands.
        if (depth > 20)
            return text;
        std::string result;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '(') {
                const size_t close = text.find(')', i);
                if (close != std::string::npos) {
                    const std::string name = text.substr(i + 2, close - i - 2);
                    const auto found = macros.find(name);
                    // An unknown name expands to nothing, so an undefined macro is reported as
                    // such and not a second time as a missing prerequisite. A "$(" with no closing
                    // parenthesis is copied literally.
                    if (found != macros.end())
                        result += expanded(found->second, macros, depth + 1);
                    i = close;
                    continue;
                }
            }
            result += text[i];
        }
        return result;
    }

    // Only records the problem; the check carries on, so one run can show several.
    void report(int line, const std::string &message)
    {
        m_problems.push_back("line " + std::to_string(line) + ": " + message);
    }

    // Receives one prerequisite at a time, with macros expanded and quotes removed.
    std::function<bool(const std::string &)> m_exists;
    std::vector<std::string> m_problems;
};

// Whether a prerequisite names a file, relative to dir, in either separator.
inline std::function<bool(const std::string &)> filesIn(const std::string &dir)
{
    // dir is captured by value, so the returned function may outlive the argument. Backslashes
    // become "/" first, because the makefile writes Windows paths while the host may know only
    // "/".
    return [dir](const std::string &name) {
        std::string path = name;
        for (char &c : path) {
            if (c == '\\')
                c = '/';
        }
        std::error_code error;
        const std::filesystem::path full = std::filesystem::path(path).is_absolute()
                                                   ? std::filesystem::path(path)
                                                   : std::filesystem::path(dir) / path;
        // The overload with an error code gives false when the lookup fails instead of throwing. A
        // folder counts as existing too.
        return std::filesystem::exists(full, error);
    };
}

} // namespace nmakecheck

#endif // NMAKECHECK_H

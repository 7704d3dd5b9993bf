/*
 * Builds the text of a Make rule from the names a run depends on. Each name is escaped on its own
 * and the results are joined into one rule, so the separators between names are the only blanks
 * left unescaped. Names held as ZvString are escaped first and then turned into local bytes, while
 * included headers are escaped as the bytes they already are. Escaping covers only "$", "#" and
 * blanks, so makeCanCarryDependencies has to accept the names before dependencyFileText is used.
 */
#include "reflgendepfile.h"

#include "io/zvmakenames.h"

#include <algorithm>
#include <cstring>

ZvString escapeForDependencyFile(const ZvString &path)
{
    ZvString result;
    for (int i = 0; i < path.size(); ++i) {
        const ZvChar c = path.at(i);
        if (c == ZvChar('$')) {
            result.append(ZvLatin1String("$$"));
        } else if (c == ZvChar('#')) {
            result.append(ZvLatin1String("\\#"));
        } else if (c == ZvChar(' ')) {
            // Make halves the backslashes in front of an escaped blank, so those already copied
            // are doubled and one more escapes the blank: with one backslash before the blank, two
            // are added here, three in all.
            int backslashes = 0;
            for (int j = i - 1; j > 0 && path.at(j) == ZvChar('\\'); --j)
                ++backslashes;
            for (int k = 0; k <= backslashes; ++k)
                result.append(ZvChar('\\'));
            result.append(ZvChar(' '));
        } else {
            result.append(c);
        }
    }
    return result;
}

ZvByteArray escapeForDependencyFile(const ZvByteArray &path)
{
    ZvByteArray result;
    for (int i = 0; i < path.size(); ++i) {
        const char c = path.at(i);
        if (c == '$') {
            result.append("$$");
        } else if (c == '#') {
            result.append("\\#");
        } else if (c == ' ') {
            int backslashes = 0;
            for (int j = i - 1; j > 0 && path.at(j) == '\\'; --j)
                ++backslashes;
            // Same count as in the ZvString overload: the backslashes found, plus one for the
            // blank.
            result.append(ZvByteArray(backslashes + 1, '\\'));
            result.append(' ');
        } else {
            result.append(c);
        }
    }
    return result;
}

ZvByteArray encodeForDependencyFile(const ZvString &path)
{
    return escapeForDependencyFile(path).toLocal8Bit();
}

ZvByteArray dependencyFileText(const ZvString &ruleName, const ZvString &input, const ZvStringList &includes,
                               const ZvStringList &metadataFiles, ZvList<ZvByteArray> includedHeaders)
{
    ZvByteArray text = encodeForDependencyFile(ruleName);
    text.append(": ");
    ZvList<ZvByteArray> dependencies;
    if (!input.isEmpty())
        dependencies.append(encodeForDependencyFile(input));
    for (const ZvString &include : includes)
        dependencies.append(encodeForDependencyFile(include));
    for (const ZvString &file : metadataFiles)
        dependencies.append(encodeForDependencyFile(file));
    // The list is a by-value parameter, so sorting leaves the caller's order alone. When one name
    // begins another the shorter goes first: "a.h" comes before "a.hpp".
    std::sort(includedHeaders.begin(), includedHeaders.end(), [](const ZvByteArray &a, const ZvByteArray &b) {
        const int common = std::min(a.size(), b.size());
        const int order = common ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0;
        return order != 0 ? order < 0 : a.size() < b.size();
    });
    for (const ZvByteArray &header : includedHeaders)
        dependencies.append(escapeForDependencyFile(header));
    for (int i = 0; i < dependencies.size(); ++i) {
        // Continues the rule on a new line between two names, so none follows the last one.
        if (i > 0)
            text.append(" \\\n  ");
        text.append(dependencies.at(i));
    }
    text.append('\n');
    return text;
}

bool makeCanCarryDependencies(const ZvString &ruleName, const ZvString &input, const ZvStringList &includes,
                              const ZvStringList &metadataFiles, const ZvList<ZvByteArray> &includedHeaders,
                              ZvString *refused)
{
    ZvStringList names{ ruleName, input };
    names += includes;
    names += metadataFiles;
    for (const ZvByteArray &header : includedHeaders)
        names.append(ZvString::fromLocal8Bit(header));
    for (const ZvString &name : names) {
        // Stops at the first name refused; *refused is left untouched when all pass.
        if (zvMakeCannotCarry(name)) {
            *refused = name;
            return false;
        }
    }
    return true;
}

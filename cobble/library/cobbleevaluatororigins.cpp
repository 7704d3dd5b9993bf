// Where the texts that a build file may refuse came from: the generators
// name the file and line of the assignment when they refuse a value, as the
// evaluator's own errors do.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

namespace {

// The evaluators alive, by serial: few at a time (a project, its base
// environment, the visitors of files read into a prefix).
ZvHash<zvuint64, const CobbleEvaluator *> &liveEvaluators()
{
    static ZvHash<zvuint64, const CobbleEvaluator *> live;
    return live;
}
zvuint64 lastSerial = 0;

// A line break, a tab or a double quote: what the refusals are about,
// besides a trailing backslash.
inline bool isRefusableUnit(char16_t u)
{
    return u <= u'"' && (u == u'\n' || u == u'\r' || u == u'\t' || u == u'"');
}

bool mayBeRefused(const ZvChar *units, int length)
{
    if (length && units[length - 1] == ZvChar(u'\\'))
        return true;
    for (int i = 0; i < length; ++i) {
        if (isRefusableUnit(units[i].unicode()))
            return true;
    }
    return false;
}

// How many units of origin, around the ones a refusal is about (from the
// first to the last of them, or its trailing backslash), text holds at its
// best place; 0 when text holds not even those.
int matchLength(const ZvString &origin, const ZvString &text)
{
    const int length = origin.length();
    int first = 0;
    while (first < length && !isRefusableUnit(origin.at(first).unicode()))
        ++first;
    int last = length - 1;
    if (first == length) {
        first = last;
    } else {
        while (!isRefusableUnit(origin.at(last).unicode()))
            --last;
    }
    const ZvString core = origin.mid(first, last + 1 - first);
    int best = 0;
    // A few places are enough to find the value the origin made.
    int tries = 64;
    for (int at = text.indexOf(core); at >= 0 && tries--; at = text.indexOf(core, at + 1)) {
        int before = 0;
        while (before < first && before < at && origin.at(first - 1 - before) == text.at(at - 1 - before))
            ++before;
        int after = 0;
        const int end = at + core.length();
        while (last + 1 + after < length && end + after < text.length()
               && origin.at(last + 1 + after) == text.at(end + after))
            ++after;
        if (core.length() + before + after > best)
            best = core.length() + before + after;
    }
    return best;
}

} // namespace

zvuint64 zvNewEvaluatorSerial(const CobbleEvaluator *evaluator)
{
    liveEvaluators().insert(++lastSerial, evaluator);
    return lastSerial;
}

void zvForgetEvaluatorSerial(zvuint64 serial)
{
    liveEvaluators().remove(serial);
}

const CobbleEvaluator *CobbleEvaluator::withSerial(zvuint64 serial)
{
    return liveEvaluators().value(serial, nullptr);
}

void CobbleEvaluator::noteTextOrigins(const ProStringList &values)
{
    for (const ProString &value : values) {
        if (!mayBeRefused(value.constData(), value.size()))
            continue;
        if (m_textOrigins.size() >= MaxTextOrigins || !m_current.pro)
            return;
        const ZvString text = value.toString();
        const ZvString &file = m_current.pro->fileName();
        // The command line's text has no lines (0xffff), nor has a file's
        // before its first statement.
        const int line = m_current.line == 0 || m_current.line == 0xffff ? -1 : int(m_current.line);
        // A loop assigning the same text again adds nothing.
        if (!m_textOrigins.isEmpty()) {
            const TextOrigin &previous = m_textOrigins.last();
            if (previous.line == line && previous.text == text && previous.file == file)
                continue;
        }
        m_textOrigins.append(TextOrigin{ text, file, line });
    }
}

bool CobbleEvaluator::originOf(const ZvString &text, ZvString *file, int *line) const
{
    const TextOrigin *found = nullptr;
    int best = 0;
    // The longest match wins: the line that wrote "-lm" + NL + "x", not the
    // one that made NL. Among equals, the first: later lines copied it.
    for (const TextOrigin &origin : m_textOrigins) {
        const int length = matchLength(origin.text, text);
        if (length > best) {
            best = length;
            found = &origin;
        }
    }
    if (!found)
        return false;
    *file = found->file;
    *line = found->line;
    return true;
}

#include "catalog.h"
#include "catalogplacement_p.h"

#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "text/zvlocale_p.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

const ZvLatin1String extraCommentSeparator("\n----------\n");

// A context comment entry carries a comment for a whole context.
bool isContextComment(const CatalogMessage &message)
{
    return message.sourceTextRef().isEmpty() && message.idRef().isEmpty();
}

MessageKey keyOf(const CatalogMessage &message)
{
    return MessageKey{ message.contextRef(), message.sourceTextRef(), message.commentRef() };
}

// At most n characters: a longer text keeps n - 5 of them and "[...]".
ZvString shortened(const ZvString &text, int n)
{
    if (text.size() <= n)
        return text;
    ZvString result = text.left(n - 5);
    result += ZvLatin1String("[...]");
    return result;
}

ZvString describe(const CatalogMessage &message)
{
    ZvString description = message.context();
    description += ZvLatin1String("//");
    description += shortened(message.sourceText(), 100);
    if (!message.commentRef().isEmpty()) {
        description += ZvLatin1String("//");
        description += shortened(message.comment(), 30);
    }
    return description;
}

} // namespace

ZvString describeMessage(const CatalogMessage &message)
{
    return ZvString(ZvLatin1String("message '%1'")).arg(describe(message));
}

// ---- indexes ----

int Catalog::newSlot(int position) const
{
    m_slotPositions.append(position);
    return m_slotPositions.size() - 1;
}

void Catalog::addIndexEntries(const CatalogMessage &message, int position) const
{
    const int slot = newSlot(position);
    if (isContextComment(message)) {
        m_contextCommentIndex.insert(message.contextRef(), slot);
        return;
    }
    m_keyIndex.insert(keyOf(message), slot);
    if (!message.idRef().isEmpty())
        m_idIndex.insert(message.idRef(), slot);
}

// The slot stays behind unused until the next rebuild.
void Catalog::removeIndexEntries(const CatalogMessage &message) const
{
    if (isContextComment(message)) {
        m_contextCommentIndex.remove(message.contextRef());
        return;
    }
    m_keyIndex.remove(keyOf(message));
    if (!message.idRef().isEmpty())
        m_idIndex.remove(message.idRef());
}

void Catalog::ensureIndexes() const
{
    if (m_indexValid) {
        // Appends are indexed here, in order, as they would have been one by
        // one: a reader that is never looked up builds no index at all.
        const int count = m_messages.size();
        if (m_indexedCount == count)
            return;
        // Grown by half at least: a lookup after each append (as absorbing
        // does) must not copy the whole array each time.
        const int needed = m_slotPositions.size() + count - m_indexedCount;
        if (needed > m_slotPositions.capacity())
            m_slotPositions.reserve(std::max(needed, m_slotPositions.capacity() + m_slotPositions.capacity() / 2));
        if (m_keyIndex.isEmpty())
            m_keyIndex.reserve(count);
        for (int i = m_indexedCount; i < count; ++i)
            addIndexEntries(m_messages.at(i), i);
        m_indexedCount = count;
        return;
    }
    m_contextCommentIndex.clear();
    m_idIndex.clear();
    m_keyIndex.clear();
    m_slotPositions.clear();
    m_slotPositions.reserve(m_messages.size());
    m_indexValid = true;
    for (int i = 0; i < m_messages.size(); ++i)
        addIndexEntries(m_messages.at(i), i);
    m_indexedCount = m_messages.size();
}

// ---- message list ----

namespace {

// The new message's slot takes the key only where no later message has the
// same key, as a rebuild (last position wins) would have it.
template <typename Key>
void addUnlessLater(ZvHash<Key, int> &index, const ZvVector<int> &slotPositions, const Key &key, int slot)
{
    const auto found = index.find(key);
    if (found == index.end())
        index.insert(key, slot);
    else if (slotPositions.at(found.value()) < slotPositions.at(slot))
        found.value() = slot;
}

} // namespace

void Catalog::reserve(int messageCount)
{
    if (messageCount <= m_messages.size())
        return;
    m_messages.reserve(messageCount);
}

void Catalog::insert(int position, const CatalogMessage &message)
{
    // Kept current rather than left to a rebuild: merges insert many
    // messages, each followed by a lookup. Slots left by replacements are
    // let go at a rebuild once they outnumber the messages.
    // An append waits for the next lookup (see ensureIndexes).
    if (m_indexValid && position != m_messages.size()) {
        ensureIndexes();
        if (m_slotPositions.size() > 2 * m_messages.size() + 1024)
            m_indexValid = false;
    }
    if (m_indexValid && position != m_messages.size()) {
        int *positions = m_slotPositions.data();
        const int slots = m_slotPositions.size();
        // Blocks of a fixed size, which the compiler turns into vector code.
        int i = 0;
        for (; i + 16 <= slots; i += 16) {
            for (int j = 0; j < 16; ++j)
                positions[i + j] += positions[i + j] >= position;
        }
        for (; i < slots; ++i)
            positions[i] += positions[i] >= position;
        const int slot = newSlot(position);
        if (isContextComment(message)) {
            addUnlessLater(m_contextCommentIndex, m_slotPositions, message.contextRef(), slot);
        } else {
            addUnlessLater(m_keyIndex, m_slotPositions, keyOf(message), slot);
            if (!message.idRef().isEmpty())
                addUnlessLater(m_idIndex, m_slotPositions, message.idRef(), slot);
        }
    }
    m_messages.insert(position, message);
}

void Catalog::append(CatalogMessage &&message)
{
    appendDefault().swap(message);
}

CatalogMessage &Catalog::appendDefault()
{
    // An append leaves the indexes to the next lookup, as insert at the end
    // does. The list copies what it is given: an empty message copies without
    // touching a shared text.
    static const CatalogMessage empty;
    m_messages.append(empty);
    return m_messages.last();
}

void Catalog::insertByLocation(const CatalogMessage &message)
{
    const int line = message.lineNumber();
    if (line < 0) {
        append(message);
        return;
    }
    const ZvString &file = message.fileNameRef();
    const ZvString &context = message.contextRef();
    insert(zvCatalogLocationFor(
               m_messages.size(), line,
               [&](int k) {
                   const CatalogMessage &current = m_messages.at(k);
                   return current.fileNameRef() == file && current.contextRef() == context;
               },
               [&](int k) { return m_messages.at(k).lineNumber(); }, [](int k) { return k; }),
           message);
}

// The same placements as one insertByLocation after another, in time linear
// in the messages for a group with few runs. The messages are kept in a
// linked order. A run (a stretch of one file-and-context group, lines not
// going down) only ever grows: a message placed in or at the edge of a run
// joins it, one placed at the end of the list starts a new run, and a message
// of one group never lands between two of another. So each group keeps its
// runs in list order, each with what the rule asks of it: its size, its
// first and last lines and a map from each of its lines to the first member
// with that line, where the member before which a line belongs is found.
// The list is then put in that order by swaps, nothing copied.
void Catalog::placeByLocation(int first)
{
    const int existing = first;
    const int total = m_messages.size();
    if (existing < 0 || existing >= total)
        return;
    const int end = total; // the sentinel node: "before end" appends
    std::vector<int> next(total + 1);
    std::vector<int> previous(total + 1);
    next[end] = previous[end] = end;
    const auto linkBefore = [&](int node, int before) {
        const int after = previous[before];
        next[after] = node;
        previous[node] = after;
        next[node] = before;
        previous[before] = node;
    };

    // A run that began where its group's lines went down (or with a message
    // without a line) has a head the rule does not compare: the lines after
    // it are compared from 0. Its other members are in lines, by line.
    struct Run
    {
        int head = -1;
        int last = -1;
        int size = 0;
        std::map<int, int> lines; // line -> first member with it
    };
    std::vector<std::vector<Run>> runsOf;
    ZvCatalogLocationGroups groups;
    const auto runsFor = [&](const CatalogMessage &message) -> std::vector<Run> & {
        const int group = groups.groupOf(message);
        if (group == int(runsOf.size()))
            runsOf.emplace_back();
        return runsOf[group];
    };
    // node joins run, after every member with a line up to line.
    const auto join = [](Run &run, int node, int line) {
        if (run.lines.empty() || line >= run.lines.rbegin()->first)
            run.last = node;
        run.lines.emplace_hint(run.lines.end(), line, node);
        ++run.size;
    };
    const auto startRun = [](std::vector<Run> &runs, int node, int line, bool compared) {
        Run &run = runs.emplace_back();
        run.size = 1;
        run.last = node;
        if (compared)
            run.lines.emplace(line, node);
        else
            run.head = node;
    };

    // The runs of the messages already in place, as the rule's scan finds them.
    int previousGroup = -1;
    for (int node = 0; node < existing; ++node) {
        const CatalogMessage &message = m_messages.at(node);
        const int line = message.lineNumber();
        linkBefore(node, end);
        const int group = groups.groupOf(message);
        if (group == int(runsOf.size()))
            runsOf.emplace_back();
        std::vector<Run> &runs = runsOf[group];
        if (group == previousGroup) {
            Run &run = runs.back();
            const int previousLine = run.lines.empty() ? 0 : run.lines.rbegin()->first;
            if (line >= previousLine)
                join(run, node, line);
            else
                startRun(runs, node, line, false);
        } else {
            startRun(runs, node, line, line >= 0);
        }
        previousGroup = group;
    }

    for (int node = existing; node < total; ++node) {
        const CatalogMessage &message = m_messages.at(node);
        const int line = message.lineNumber();
        std::vector<Run> &runs = runsFor(message);
        if (line < 0 || runs.empty()) {
            // At the end of the list, after no member of the group or as a
            // line that goes down: a run of its own.
            linkBefore(node, end);
            startRun(runs, node, line, line >= 0);
            continue;
        }
        // Inside a run scores 2, at its edge 1; the best score wins, then the
        // longer run, then the earlier one.
        int bestScore = 0, bestSize = 0, bestBefore = end;
        Run *best = nullptr;
        for (Run &run : runs) {
            int score = 1;
            int before;
            if (run.head < 0 && line < run.lines.begin()->first) {
                before = run.lines.begin()->second;
            } else if (!run.lines.empty() && line < run.lines.rbegin()->first) {
                score = 2;
                before = run.lines.upper_bound(line)->second;
            } else {
                before = next[run.last];
            }
            if (score > bestScore || (score == bestScore && run.size > bestSize)) {
                bestScore = score;
                bestSize = run.size;
                bestBefore = before;
                best = &run;
            }
        }
        linkBefore(node, bestBefore);
        join(*best, node, line);
    }

    // Node numbers are the messages' positions before: each place k takes
    // its node from where that node is now.
    std::vector<int> positionOf(total);
    std::vector<int> nodeAt(total);
    for (int node = 0; node < total; ++node)
        positionOf[node] = nodeAt[node] = node;
    int k = 0;
    for (int node = next[end]; node != end; node = next[node], ++k) {
        const int from = positionOf[node];
        if (from == k)
            continue;
        m_messages.swap(k, from);
        const int displaced = nodeAt[k];
        nodeAt[k] = node;
        nodeAt[from] = displaced;
        positionOf[node] = k;
        positionOf[displaced] = from;
    }
    // Rebuilt at the next lookup, with the answers of indexes kept current.
    m_indexValid = false;
}

// replaceSorted for each message, with the scans of insertByLocation run
// over arrays of group numbers and lines kept beside the messages: no
// string is compared and the placement is the same.
void Catalog::replaceSorted(const Catalog &other)
{
    ZvCatalogLocationGroups groups;
    ZvVector<int> groupAt;
    ZvVector<int> lineAt;
    groupAt.reserve(m_messages.size() + other.messageCount());
    lineAt.reserve(m_messages.size() + other.messageCount());
    for (const CatalogMessage &message : std::as_const(m_messages)) {
        groupAt.append(groups.groupOf(message));
        lineAt.append(message.lineNumber());
    }

    for (const CatalogMessage &message : other.m_messages) {
        const int group = groups.groupOf(message);
        const int line = message.lineNumber();
        const int found = findMessage(message);
        if (found >= 0) {
            removeIndexEntries(m_messages.at(found));
            m_messages[found] = message;
            addIndexEntries(message, found);
            groupAt[found] = group;
            lineAt[found] = line;
            continue;
        }
        int position = m_messages.size();
        if (line >= 0) {
            const int *groupData = groupAt.constData();
            const int *lineData = lineAt.constData();
            const int count = m_messages.size();
            position = zvCatalogLocationFor(
                count, line, [&](int k) { return groupData[k] == group; }, [&](int k) { return lineData[k]; },
                [&](int k) { return int(std::find(groupData + k, groupData + count, group) - groupData); });
        }
        insert(position, message);
        groupAt.insert(position, group);
        lineAt.insert(position, line);
    }
}

void Catalog::replaceSorted(const CatalogMessage &message)
{
    const int position = findMessage(message);
    if (position < 0) {
        insertByLocation(message);
        return;
    }
    removeIndexEntries(m_messages.at(position));
    m_messages[position] = message;
    addIndexEntries(message, position);
}

void Catalog::absorbMessage(const CatalogMessage &message, ConversionOptions &options)
{
    const int position = findMessage(message);
    if (position < 0) {
        append(message);
        return;
    }
    CatalogMessage &stored = m_messages[position];
    if (stored.sourceTextRef().isEmpty()) {
        removeIndexEntries(stored);
        stored.setSourceText(message.sourceText());
        addIndexEntries(message, position);
    } else if (!message.sourceTextRef().isEmpty() && message.sourceTextRef() != stored.sourceTextRef()) {
        options.appendError(ZvString(ZvLatin1String("Contradicting source strings for message with id '%1'."))
                                .arg(stored.id()));
        return;
    }

    if (stored.extras().isEmpty()) {
        stored.setExtras(message.extras());
    } else if (!message.extras().isEmpty() && !(stored.extras() == message.extras())) {
        const ZvString what = stored.idRef().isEmpty()
            ? ZvString(ZvLatin1String("message '%1'")).arg(describe(message))
            : ZvString(ZvLatin1String("message with id '%1'")).arg(stored.id());
        options.appendError(ZvString(ZvLatin1String("Contradicting meta data for for %1.")).arg(what));
        return;
    }

    stored.addReferenceUnique(message.fileName(), message.lineNumber());

    const ZvString extraComment = message.extraComment();
    if (extraComment.isEmpty())
        return;
    if (stored.extraComment().isEmpty()) {
        stored.setExtraComment(extraComment);
        return;
    }
    ZvStringList parts = stored.extraComment().split(ZvString(extraCommentSeparator), Vela::KeepEmptyParts);
    if (!parts.contains(extraComment)) {
        parts.append(extraComment);
        stored.setExtraComment(parts.join(extraCommentSeparator));
    }
}

void Catalog::dump() const
{
    for (const CatalogMessage &message : m_messages)
        message.debugPrint();
}

// ---- lookup ----

int Catalog::findMessage(const CatalogMessage &message) const
{
    ensureIndexes();
    const MessageKey key = keyOf(message);
    if (message.idRef().isEmpty())
        return positionOf(m_keyIndex.value(key, -1));
    const auto byId = m_idIndex.constFind(message.idRef());
    if (byId != m_idIndex.constEnd())
        return positionOf(byId.value());
    // A message with an id matches one without by key, never one with another id.
    const int position = positionOf(m_keyIndex.value(key, -1));
    if (position >= 0 && m_messages.at(position).idRef().isEmpty())
        return position;
    return -1;
}

int Catalog::findContextComment(const ZvString &context) const
{
    ensureIndexes();
    return positionOf(m_contextCommentIndex.value(context, -1));
}

int Catalog::findByReferences(const ZvString &context, const ZvString &comment,
                              const CatalogMessage::References &references) const
{
    if (references.isEmpty())
        return -1;
    for (int i = 0; i < m_messages.size(); ++i) {
        const CatalogMessage &message = m_messages.at(i);
        if (message.contextRef() != context || message.commentRef() != comment)
            continue;
        for (const CatalogMessage::Reference &reference : message.allReferences()) {
            if (references.contains(reference))
                return i;
        }
    }
    return -1;
}

// ---- languages ----

void Catalog::languageAndCountry(const ZvString &code, ZvLocale::Language *language, ZvLocale::Country *country)
{
    ZvLocale::Language lang;
    ZvLocale::Script script;
    ZvLocale::Country cntry;
    ZvLocalePrivate::getLangAndCountry(code, lang, script, cntry);
    if (lang == ZvLocale::AnyLanguage)
        lang = ZvLocale::C;
    if (lang == ZvLocale::C)
        cntry = ZvLocale::AnyCountry;
    if (language)
        *language = lang;
    if (country)
        *country = cntry;
}

ZvString Catalog::guessLanguageCodeFromFileName(const ZvString &fileName)
{
    ZvString name = fileName;
    for (const CatalogFormat &format : registeredFormats()) {
        if (name.endsWith(format.extension)) {
            name.chop(format.extension.size() + 1);
            break;
        }
    }
    for (;;) {
        const ZvLocale locale(name);
        if (locale.language() != ZvLocale::C)
            return locale.name();
        int separator = -1;
        for (int i = 0; i < name.size(); ++i) {
            if (name.at(i) == ZvChar('.') || name.at(i) == ZvChar('_')) {
                separator = i;
                break;
            }
        }
        if (separator < 0)
            return ZvString();
        name = name.mid(separator + 1);
    }
}

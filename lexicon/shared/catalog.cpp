#include "catalog.h"
#include "catalogplacement_p.h"

#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "text/zvlocale_p.h"

#include <algorithm>
#include <map>
#include <memory>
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

namespace {

// One run of a file-and-context group while placeByLocation works: a
// stretch of the group's messages in list order with lines not going down.
// A run that began where the lines went down (or with a message without a
// line) has a head the rule does not compare: the lines after it are
// compared from 0. Its other members are in lines.
struct ZvPlacementRun
{
    int head = -1;
    int last = -1; // the last member in list order
    int size = 0;
    int firstLine = 0; // the lowest and highest line in lines
    int lastLine = 0;
    std::map<int, int> lines; // line -> first member with it, in list order

    // A new line in [low, high) lands inside the run and scores 2.
    int low() const { return head < 0 ? firstLine : 0; }
    int high() const { return lines.empty() ? 0 : lastLine; }
    bool holds(int line) const { return low() <= line && line < high(); }
};

// The runs that hold a line, for a group with many runs, over the group's
// lines. Runs without a head hold a stretch [first line, last line): a
// segment tree whose nodes list the runs that cover them finds them. The
// stretch a run holds only grows, so what it covered stays covered and a
// growth adds the new part alone; each run then lies at most once on the
// way from a leaf to the root. Runs with a head hold every line below their
// last one, so many of them hold a line: a tree of the longest among those
// that end at each line answers for them at once.
class ZvRunIndex
{
public:
    ZvRunIndex(std::vector<int> lines, const std::vector<ZvPlacementRun> &runs)
        : m_lines(std::move(lines)), m_runs(runs)
    {
        while (m_width < int(m_lines.size()))
            m_width *= 2;
        m_nodes.resize(size_t(2 * m_width));
        m_longest.assign(size_t(2 * m_width), -1);
        m_endingAt.resize(size_t(m_width));
    }

    // Run a (by number) is longer than run b, or as long and earlier.
    bool longer(int a, int b) const
    {
        return b < 0 || m_runs[a].size > m_runs[b].size || (m_runs[a].size == m_runs[b].size && a < b);
    }

    // A run without a head now also holds the lines from "from" up to, not
    // including, "to".
    void cover(int from, int to, int run)
    {
        for (int lo = coordinate(from) + m_width, hi = coordinate(to) + m_width; lo < hi; lo >>= 1, hi >>= 1) {
            if (lo & 1)
                m_nodes[size_t(lo++)].push_back(run);
            if (hi & 1)
                m_nodes[size_t(--hi)].push_back(run);
        }
    }

    // A run with a head has grown: it has lines now, or more members, and
    // may end at a higher line than oldLastLine (-1: it had no lines).
    void headRunGrew(int run, int oldLastLine)
    {
        const int leaf = coordinate(m_runs[run].lastLine);
        const int oldLeaf = oldLastLine < 0 ? -1 : coordinate(oldLastLine);
        if (oldLeaf != leaf) {
            if (oldLeaf >= 0) {
                std::vector<int> &ending = m_endingAt[size_t(oldLeaf)];
                ending.erase(std::find(ending.begin(), ending.end(), run));
                int best = -1;
                for (const int other : ending) {
                    if (longer(other, best))
                        best = other;
                }
                int node = oldLeaf + m_width;
                m_longest[size_t(node)] = best;
                for (node >>= 1; node >= 1; node >>= 1) {
                    const int left = m_longest[size_t(2 * node)];
                    const int right = m_longest[size_t(2 * node + 1)];
                    m_longest[size_t(node)] = left >= 0 && longer(left, right) ? left : right;
                }
            }
            m_endingAt[size_t(leaf)].push_back(run);
        }
        // Only this run changed, and only grew.
        for (int node = leaf + m_width; node >= 1; node >>= 1) {
            if (longer(run, m_longest[size_t(node)]))
                m_longest[size_t(node)] = run;
        }
    }

    // Each run without a head that holds line; and the longest run with a
    // head that holds it (its last line above line), or -1.
    template <typename Visit>
    int visitHolders(int line, Visit visit) const
    {
        const int leaf = coordinate(line);
        for (int i = leaf + m_width; i >= 1; i >>= 1) {
            for (const int run : m_nodes[size_t(i)])
                visit(run);
        }
        int best = -1;
        for (int lo = leaf + 1 + m_width, hi = 2 * m_width; lo < hi; lo >>= 1, hi >>= 1) {
            if (lo & 1) {
                const int run = m_longest[size_t(lo++)];
                if (run >= 0 && longer(run, best))
                    best = run;
            }
            if (hi & 1) {
                const int run = m_longest[size_t(--hi)];
                if (run >= 0 && longer(run, best))
                    best = run;
            }
        }
        return best;
    }

private:
    int coordinate(int line) const
    {
        return int(std::lower_bound(m_lines.begin(), m_lines.end(), line) - m_lines.begin());
    }

    std::vector<int> m_lines; // sorted, each once
    const std::vector<ZvPlacementRun> &m_runs;
    int m_width = 1;
    std::vector<std::vector<int>> m_nodes;
    std::vector<int> m_longest; // the longest run with a head ending below each node
    std::vector<std::vector<int>> m_endingAt; // the runs with a head ending at each line
};

struct ZvPlacementGroup
{
    std::vector<ZvPlacementRun> runs;
    int largest = -1; // the longest run, the earliest of equals
    std::unique_ptr<ZvRunIndex> index;
};

// Groups with more runs than this find the runs holding a line by the index.
constexpr int zvIndexedRunCount = 8;

} // namespace

// The same placements as one insertByLocation after another, in time linear
// in the messages. The messages are kept in a linked order. A run only ever
// grows: a message placed in or at the edge of a run joins it, one placed at
// the end of the list starts a new run, and a message of one group never
// lands between two of another. So each group keeps its runs in list order,
// with what the rule asks of them: the longest run holding the new line
// inside wins (score 2), else the longest run (score 1, at its edge or before
// its first member); the earlier of equals. Lengths only grow, so the longest
// run is kept as the runs grow; the holders of a line are found by
// an index once a group has many runs. The list is then put in that order by
// swaps, nothing copied.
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

    std::vector<int> groupOf(total);
    int groupCount = 0;
    {
        ZvCatalogLocationGroups groups;
        for (int node = 0; node < total; ++node) {
            groupOf[node] = groups.groupOf(m_messages.at(node));
            groupCount = std::max(groupCount, groupOf[node] + 1);
        }
    }
    std::vector<ZvPlacementGroup> placementGroups(groupCount);
    // Each group's lines, made when the first group needs its index.
    std::vector<std::vector<int>> linesOfGroup;
    const auto buildIndex = [&](ZvPlacementGroup &group, int groupNumber) {
        if (linesOfGroup.empty()) {
            linesOfGroup.resize(groupCount);
            for (int node = 0; node < total; ++node) {
                const int line = m_messages.at(node).lineNumber();
                if (line > 0)
                    linesOfGroup[groupOf[node]].push_back(line);
            }
        }
        std::vector<int> lines = std::move(linesOfGroup[groupNumber]);
        lines.push_back(0);
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        group.index = std::make_unique<ZvRunIndex>(std::move(lines), group.runs);
        for (int r = 0; r < int(group.runs.size()); ++r) {
            const ZvPlacementRun &run = group.runs[r];
            if (run.head >= 0 && !run.lines.empty())
                group.index->headRunGrew(r, -1);
            else if (run.head < 0 && run.low() < run.high())
                group.index->cover(run.low(), run.high(), r);
        }
    };
    // node joins run r, after every member with a line up to line.
    const auto join = [](ZvPlacementGroup &group, int r, int node, int line) {
        ZvPlacementRun &run = group.runs[r];
        const int oldLow = run.low();
        const int oldHigh = run.high();
        const int oldLastLine = run.lines.empty() ? -1 : run.lastLine;
        if (run.lines.empty()) {
            run.firstLine = run.lastLine = line;
            run.last = node;
        } else if (line >= run.lastLine) {
            run.lastLine = line;
            run.last = node;
        } else if (line < run.firstLine) {
            run.firstLine = line;
        }
        run.lines.emplace_hint(run.lines.end(), line, node);
        ++run.size;
        const ZvPlacementRun &longest = group.runs[group.largest];
        if (run.size > longest.size || (run.size == longest.size && r < group.largest))
            group.largest = r;
        if (group.index && run.head >= 0) {
            group.index->headRunGrew(r, oldLastLine);
        } else if (group.index) {
            if (oldLow >= oldHigh) {
                if (run.low() < run.high())
                    group.index->cover(run.low(), run.high(), r);
            } else {
                if (run.low() < oldLow)
                    group.index->cover(run.low(), oldLow, r);
                if (run.high() > oldHigh)
                    group.index->cover(oldHigh, run.high(), r);
            }
        }
    };
    // A run of its own; the caller has put node at the end of the list.
    const auto startRun = [&](int groupNumber, int node, int line, bool compared) {
        ZvPlacementGroup &group = placementGroups[groupNumber];
        ZvPlacementRun &run = group.runs.emplace_back();
        run.size = 1;
        run.last = node;
        if (compared) {
            run.lines.emplace(line, node);
            run.firstLine = run.lastLine = line;
        } else {
            run.head = node;
        }
        // Longer runs come first; an equal one that began earlier too.
        if (group.largest < 0)
            group.largest = int(group.runs.size()) - 1;
        if (!group.index && int(group.runs.size()) > zvIndexedRunCount)
            buildIndex(group, groupNumber);
    };

    // The runs of the messages already in place, as the rule's scan finds them.
    for (int node = 0; node < existing; ++node) {
        const int line = m_messages.at(node).lineNumber();
        linkBefore(node, end);
        const int groupNumber = groupOf[node];
        ZvPlacementGroup &group = placementGroups[groupNumber];
        if (node > 0 && groupOf[node - 1] == groupNumber) {
            const ZvPlacementRun &run = group.runs.back();
            if (line >= (run.lines.empty() ? 0 : run.lastLine)) {
                join(group, int(group.runs.size()) - 1, node, line);
                continue;
            }
            startRun(groupNumber, node, line, false);
        } else {
            startRun(groupNumber, node, line, line >= 0);
        }
    }

    for (int node = existing; node < total; ++node) {
        const int line = m_messages.at(node).lineNumber();
        const int groupNumber = groupOf[node];
        ZvPlacementGroup &group = placementGroups[groupNumber];
        if (line < 0 || group.runs.empty()) {
            // At the end of the list, after no member of the group or as a
            // line that goes down: a run of its own.
            linkBefore(node, end);
            startRun(groupNumber, node, line, line >= 0);
            continue;
        }
        int chosen = -1;
        int chosenSize = 0;
        const auto consider = [&](int r) {
            const ZvPlacementRun &run = group.runs[r];
            if (run.holds(line) && (run.size > chosenSize || (run.size == chosenSize && r < chosen))) {
                chosen = r;
                chosenSize = run.size;
            }
        };
        if (group.index) {
            const int headRun = group.index->visitHolders(line, consider);
            if (headRun >= 0)
                consider(headRun);
        } else {
            for (int r = 0; r < int(group.runs.size()); ++r)
                consider(r);
        }
        int before;
        if (chosen >= 0) {
            before = group.runs[chosen].lines.upper_bound(line)->second;
        } else {
            chosen = group.largest;
            const ZvPlacementRun &run = group.runs[chosen];
            before = run.head < 0 && line < run.firstLine ? run.lines.begin()->second : next[run.last];
        }
        linkBefore(node, before);
        join(group, chosen, node, line);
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
    for (auto it = other.m_readPlaces.cbegin(); it != other.m_readPlaces.cend(); ++it)
        m_readPlaces.insert(it.key(), it.value());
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

    addAbsorbedReference(position, message.fileNameRef(), message.lineNumber());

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

// addReferenceUnique on the message at position. That compares the new
// reference with each one the message has: a text met all over a large
// source would cost in the square of its uses, so long lists are looked up
// in a set.
void Catalog::addAbsorbedReference(int position, const ZvString &fileName, int lineNumber)
{
    constexpr int longList = 16;
    CatalogMessage &stored = m_messages[position];
    CatalogMessage::References extra = stored.extraReferences();
    if (extra.size() < longList) {
        extra = CatalogMessage::References(); // the message's list alone again
        stored.addReferenceUnique(fileName, lineNumber);
        return;
    }
    AbsorbedReferences &absorbed = m_absorbedReferences[position];
    if (absorbed.extra.size() != extra.size() || &absorbed.extra.at(0) != &extra.at(0)) {
        absorbed.all.clear();
        for (const CatalogMessage::Reference &reference : stored.allReferences())
            absorbed.all.insert(reference);
    }
    CatalogMessage::Reference reference{ fileName, lineNumber };
    if (absorbed.all.contains(reference)) {
        absorbed.extra = extra;
        return;
    }
    // Unshared, the message's list grows in place.
    absorbed.extra = CatalogMessage::References();
    extra = CatalogMessage::References();
    stored.addReference(fileName, lineNumber);
    absorbed.extra = stored.extraReferences();
    absorbed.all.insert(reference);
}

void Catalog::noteReadPlace(const CatalogMessage &message, const ZvString &fileName, int lineNumber)
{
    const MessageKey key{ message.contextRef(), message.sourceTextRef(), message.commentRef() };
    const auto known = m_readPlaces.constFind(key);
    if (known != m_readPlaces.cend() && known.value().fileName == fileName)
        return;
    m_readPlaces.insert(key, CatalogMessage::Reference{ fileName, lineNumber });
}

CatalogMessage::Reference Catalog::readPlace(const CatalogMessage &message) const
{
    return m_readPlaces.value(MessageKey{ message.contextRef(), message.sourceTextRef(), message.commentRef() });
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

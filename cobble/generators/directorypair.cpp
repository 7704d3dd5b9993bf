// The way between two directories, kept for the names fixed between them.
#include "generators/directorypair.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include <algorithm>
#include <cstring>

// The input directory's first units, then "/" and the rest of the name
// when there is a rest: the joined name, compared and cut without
// building it.
struct ZvDirectoryPair::Joined
{
    const ZvChar *head;
    int headLength;
    const ZvChar *rest;
    int restLength;

    int size() const { return headLength + (restLength ? 1 + restLength : 0); }

    static bool same(const ZvChar *a, const ZvChar *b, int n)
    {
        return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(ZvChar)) == 0;
    }

    bool startsWith(const ZvString &text) const
    {
        const int n = text.size();
        if (n > size())
            return false;
        const ZvChar *t = text.constData();
        if (!same(t, head, std::min(n, headLength)))
            return false;
        if (n <= headLength)
            return true;
        return t[headLength] == ZvChar(u'/') && same(t + headLength + 1, rest, n - headLength - 1);
    }

    bool equals(const ZvString &text) const { return text.size() == size() && startsWith(text); }

    // climb, then the joined name from position from on.
    ZvString cut(const ZvString &climb, int from) const
    {
        ZvString result(climb.size() + size() - from, Vela::Uninitialized);
        ZvChar *out = result.data();
        const auto put = [&out](const ZvChar *units, int n) {
            if (n > 0) {
                std::memcpy(out, units, size_t(n) * sizeof(ZvChar));
                out += n;
            }
        };
        put(climb.constData(), climb.size());
        if (from < headLength)
            put(head + from, headLength - from);
        if (restLength && from <= headLength)
            *out++ = ZvChar(u'/');
        if (restLength) {
            const int skip = std::max(0, from - headLength - 1);
            put(rest + skip, restLength - skip);
        }
        return result;
    }
};

namespace {

ZvString toTarget(const ZvString &path, bool canonical)
{
    return Option::fixPathString(path, Option::FixPathToTargetSeparators
                                               | (canonical ? Option::FixPathCanonicalize : 0));
}

} // namespace

const ZvDirectoryPair &ZvDirectoryPair::of(const ZvString &outDir, const ZvString &inDir, bool canonical)
{
    static ZvDirectoryPair pairs[2];
    static int next = 0;
    for (const ZvDirectoryPair &pair : pairs) {
        if (pair.m_filled && pair.m_canonical == canonical && pair.m_outDir == outDir && pair.m_inDir == inDir)
            return pair;
    }
    ZvDirectoryPair &pair = pairs[next];
    next = 1 - next;
    pair = ZvDirectoryPair();
    pair.m_filled = true;
    pair.m_canonical = canonical;
    pair.m_outDir = outDir;
    pair.m_inDir = inDir;
    // An absolute directory without "\\" (which a target form would turn),
    // and for a canonical fix a clean one other than the root: joined with
    // a clean name it needs no more fixing.
    pair.m_joinKeepsForm = !inDir.isEmpty() && inDir.at(0) == ZvChar(u'/') && !inDir.contains(ZvChar(u'\\'))
            && (!canonical || (inDir.size() > 1 && zvIsCleanPath(inDir)));
    for (int cut = inDir.lastIndexOf(ZvChar(u'/')); cut > 0; cut = inDir.lastIndexOf(ZvChar(u'/'), cut - 1))
        pair.m_inDirParentEnds.push_back(cut);
    pair.m_matchDir = toTarget(outDir, canonical);
    pair.m_matchDirWithSeparator = pair.m_matchDir + ZvChar(u'/');
    ZvString parent = pair.m_matchDir;
    ZvString climb;
    for (int cut = parent.lastIndexOf(ZvChar(u'/')); cut > 0; cut = parent.lastIndexOf(ZvChar(u'/'))) {
        parent.truncate(cut);
        climb += ZvLatin1String("../");
        pair.m_parents.push_back(parent + ZvChar(u'/'));
        pair.m_climbs.push_back(climb);
    }
    return pair;
}

int ZvDirectoryPair::climbLimit(const CobbleProject &project)
{
    int limit = 4;
    if (Option::mode == Option::ModeGenerateMakefile || Option::mode == Option::ModeGeneratePrl) {
        static const ProVarName depth("COBBLE_PROJECT_DEPTH");
        if (!project.isEmpty(depth) && !project.firstValue(depth).isEmpty())
            limit = project.firstValue(depth).toString().toInt();
        else if (Option::cacheFileDepth != -1)
            limit = Option::cacheFileDepth;
    }
    return limit;
}

bool ZvDirectoryPair::fix(const ZvString &path, const CobbleProject &project, ZvString *result) const
{
    const ZvChar *p = path.constData();
    const int n = path.size();
    Joined joined { m_inDir.constData(), m_inDir.size(), p, n };
    if (n && p[0] == ZvChar(u'/')) {
        // Absolute: the name itself, already in its final form.
        joined = Joined { p, n, nullptr, 0 };
    } else if (!m_joinKeepsForm) {
        return false;
    } else if (m_canonical) {
        // A clean name has its ".." segments in front only: each takes the
        // directory's last segment away, which must leave more than the
        // root.
        int from = 0;
        size_t up = 0;
        while (from + 1 < n && p[from] == ZvChar(u'.') && p[from + 1] == ZvChar(u'.')
               && (from + 2 == n || p[from + 2] == ZvChar(u'/'))) {
            if (up >= m_inDirParentEnds.size())
                return false;
            joined.headLength = m_inDirParentEnds[up++];
            from = from + 2 == n ? n : from + 3;
        }
        joined.rest = p + from;
        joined.restLength = n - from;
    }
    *result = relativeOf(joined, joined.head == p ? &path : nullptr, project);
    return true;
}

ZvString ZvDirectoryPair::relative(const ZvString &path, const CobbleProject &project) const
{
    return relativeOf(Joined { path.constData(), path.size(), nullptr, 0 }, &path, project);
}

ZvString ZvDirectoryPair::relativeOf(const Joined &joined, const ZvString *whole, const CobbleProject &project) const
{
    static const ZvString noClimb;
    if (joined.equals(m_matchDir))
        return ZvString();
    if (joined.startsWith(m_matchDirWithSeparator))
        return joined.cut(noClimb, m_matchDirWithSeparator.size());
    const int limit = climbLimit(project);
    for (size_t i = 0; i < m_parents.size() && int(i) < limit; ++i) {
        if (joined.startsWith(m_parents[i]))
            return joined.cut(m_climbs[i], m_parents[i].size());
    }
    return whole ? *whole : joined.cut(noClimb, 0);
}

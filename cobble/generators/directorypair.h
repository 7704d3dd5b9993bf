// ZvDirectoryPair: the way between the two directories of a path fix,
// worked out once. Names fixed between the same two (every source, object
// and header of a build beside its sources, thousands of them) reuse the
// output directory's form and each of its parents with the climb to it,
// where the whole way of path fixing builds them again per name.
#ifndef DIRECTORYPAIR_H
#define DIRECTORYPAIR_H

#include "text/zvstring.h"

#include <vector>

class CobbleProject;

class ZvDirectoryPair
{
public:
    // The pair fixing names given relative to inDir into names relative to
    // outDir (both as the fix has them: canonical where they exist); the
    // last two pairs asked are kept.
    static const ZvDirectoryPair &of(const ZvString &outDir, const ZvString &inDir, bool canonical);

    // How many levels above the output directory a fixed name may climb to
    // its common parent with the name, before it stays absolute.
    static int climbLimit(const CobbleProject &project);

    // A name in its normal form (relative, or absolute with "/"), for a
    // "/" target, fixed as the whole way fixes it between the two
    // directories; false where only the whole way knows the answer (then
    // result is left alone). An empty result stands for the output
    // directory itself.
    bool fix(const ZvString &path, const CobbleProject &project, ZvString *result) const;

    // An absolute name in its final form for a "/" target, made relative to
    // the output directory as the whole way does.
    ZvString relative(const ZvString &path, const CobbleProject &project) const;

private:
    struct Joined;

    // whole: the name joined stands for, when there is one.
    ZvString relativeOf(const Joined &joined, const ZvString *whole, const CobbleProject &project) const;

    bool m_filled = false;
    bool m_canonical = false;
    ZvString m_outDir;
    ZvString m_inDir;
    // The input directory, "/" and the name give a name in its final form.
    bool m_joinKeepsForm = false;
    // Where the input directory's parent i + 1 ends, short of the root.
    std::vector<int> m_inDirParentEnds;
    ZvString m_matchDir;
    ZvString m_matchDirWithSeparator;
    // Parent i + 1 of the output directory with "/" after it, and i + 1
    // times "../".
    std::vector<ZvString> m_parents;
    std::vector<ZvString> m_climbs;
};

#endif // DIRECTORYPAIR_H

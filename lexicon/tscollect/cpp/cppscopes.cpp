// The scope model of the C++ scanner: namespace and class trees per file,
// linked to the trees of included files, and the lookups the parser makes
// in them.
#include "cppsourcescanner.h"

#include "tools/zvbitarray.h"

// The number the next kept header result gets; only grows during a run.
int zvNextCppFileNumber = 0;

// Computed on first use and cached. The mask clears the sign bit, so a computed hash can't be
// mistaken for the negative start value that means not yet computed.
int ScopeName::hash() const
{
    if (m_hash < 0)
        m_hash = int(zvHash(m_text, 0) & 0x7fffffffu);
    return m_hash;
}

int HashedScopePath::hash() const
{
    if (m_hash < 0) {
        uint h = 0;
        for (const ScopeName &name : m_path) {
            // The second line rotates 31 bits by 13 places (13 + 18 = 31), so the order of the
            // segments counts and A::B normally hashes differently from B::A. An empty path hashes
            // to 0.
            h = h ^ uint(name.hash()) ^ 0x6ad9f526u;
            h = ((h << 13) & 0x7fffffffu) | (h >> 18);
        }
        m_hash = int(h & 0x7fffffffu);
    }
    return m_hash;
}

void FileScopeResults::addInclude(FileScopeResults *included)
{
    // Compares addresses, so two headers that forward to the same results give one link. The
    // pointer is borrowed, and the results must outlive this object.
    for (FileScopeResults *known : includes) {
        if (known == included)
            return;
    }
    includes.push_back(included);
}

namespace {

CppScope *childScope(CppScope *scope, const ScopeName &name)
{
    auto it = scope->children.find(name);
    return it == scope->children.end() ? nullptr : it->second.get();
}

// The scope the path names in one file's tree, or none.
CppScope *scopeIn(FileScopeResults *results, const ScopePath &path, int count)
{
    // Segment 0 stands for the root itself, so the walk starts at 1 and a count of 1 gives the
    // root. The count must not exceed the path's size, because the index is not checked.
    CppScope *scope = &results->root;
    for (int i = 1; i < count && scope; ++i)
        scope = childScope(scope, path[size_t(i)]);
    return scope;
}

// Calls back on the scope the path names in the own results, then in the
// included results depth first, each file once; the walk keeps its own
// stack so that long include chains cost no native stack.
template<class Callback>
bool visitScopes(FileScopeResults *own, const ScopePath &path, int count, Callback &&callback)
{
    // The file's own tree comes first, so its declarations win over those of included files.
    if (CppScope *scope = scopeIn(own, path, count)) {
        if (callback(scope))
            return true;
    }
    if (own->includes.empty())
        return false;
    ZvBitArray visited;
    visited.resize(zvNextCppFileNumber);
    struct Frame
    {
        FileScopeResults *results;
        size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({own, 0});
    // When a file includes b and c, and b includes d, the callback runs for the file itself, then
    // b, d and c.
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.results->includes.size()) {
            stack.pop_back();
            continue;
        }
        // The frame is advanced before the push at the end of the loop, which may move the stack's
        // storage and leave the reference dangling.
        FileScopeResults *included = frame.results->includes[frame.next++];
        const int number = included->fileNumber;
        // A header reached by several routes is entered once; its bit is set before its own
        // includes are walked, which also ends include loops among numbered results.
        if (number >= 0 && number < visited.size()) {
            if (visited.testBit(number))
                continue;
            visited.setBit(number);
        }
        if (CppScope *scope = scopeIn(included, path, count)) {
            if (callback(scope))
                return true;
        }
        stack.push_back({included, 0});
    }
    return false;
}

ScopePath prefixOf(const ScopePath &path, int count)
{
    // The count is clamped: a negative one gives an empty path, one beyond the end the whole path.
    return ScopePath(path.begin(), path.begin() + std::min<size_t>(size_t(std::max(count, 0)), path.size()));
}

ScopePath splitQualifiedName(const ZvString &text)
{
    // A leading "::" yields an empty first segment, which fullyQualifySteps reads as a start at
    // the root.
    ScopePath segments;
    for (const ZvString &part : text.split(ZvLatin1String("::")))
        segments.push_back(ScopeName(part));
    return segments;
}

} // namespace

// The callback accepts the first scope it is given, so the answer is the nearest in visiting
// order, or null when neither the file nor its includes have the path.
CppScope *CppSourceScanner::findScope(const ScopePath &path, int count) const
{
    CppScope *found = nullptr;
    visitScopes(m_results, path, count, [&found](CppScope *scope) {
        found = scope;
        return true;
    });
    return found;
}

bool CppSourceScanner::qualifyOne(const ScopePath &path, int count, const ScopeName &segment, ScopePath &resolved)
{
    // One set serves the whole recursion, so a using directive is followed at most once for the
    // lookup of a segment.
    std::unordered_set<HashedScopePath, ZvHashedScopePathHasher> visitedUsings;
    return qualifyOneSteps(path, count, segment, resolved, visitedUsings, 0);
}

bool CppSourceScanner::qualifyOneSteps(const ScopePath &path, int count, const ScopeName &segment,
                                       ScopePath &resolved,
                                       std::unordered_set<HashedScopePath, ZvHashedScopePathHasher> &visitedUsings,
                                       int depth)
{
    // Every alias and using step nests one level deeper; past the bound
    // the name counts as not resolved.
    if (depth > zvMaxResolutionSteps)
        return false;
    const ScopePath base = prefixOf(path, count);
    // Children and aliases are sought in the file and all its includes before any using directive
    // is followed. Within one scope a child wins over an alias of the same name.
    const bool found = visitScopes(m_results, base, count, [&](CppScope *scope) {
        if (scope->children.count(segment)) {
            resolved = base;
            resolved.push_back(segment);
            return true;
        }
        auto alias = scope->aliases.find(segment);
        if (alias == scope->aliases.end())
            return false;
        // An empty last segment marks a target not yet resolved. The target B, C, empty loses the
        // mark, is looked up from this scope outward, and the full path is stored for later
        // lookups. Removing the mark first ends a chain that leads back to this alias, since the
        // inner lookup then takes the target as it stands.
        if (!alias->second.empty() && alias->second.back().text().isEmpty()) {
            alias->second.pop_back();
            const ScopePath target = alias->second;
            ScopePath qualified;
            const bool ok = fullyQualifySteps(base, count, target, false, qualified, nullptr, depth + 1);
            // The lookup may have changed the table; find the entry again.
            alias = scope->aliases.find(segment);
            // An alias that can't be resolved is erased, so later lookups don't try it again, and
            // the walk goes on to the next scope.
            if (!ok) {
                if (alias != scope->aliases.end())
                    scope->aliases.erase(alias);
                return false;
            }
            if (alias == scope->aliases.end())
                return false;
            alias->second = qualified;
        }
        resolved = alias->second;
        return true;
    });
    if (found)
        return true;
    return visitScopes(m_results, base, count, [&](CppScope *scope) {
        for (size_t i = 0; i < scope->usings.size(); ++i) {
            const HashedScopePath used = scope->usings[i];
            // Two namespaces that use each other would otherwise be searched in turn until the
            // depth bound.
            if (!visitedUsings.insert(used).second)
                continue;
            // The segment is sought in the used scope itself, not in the scopes around it. A hit
            // for N through a using of B gives the path of B::N, not one below the scope with the
            // directive.
            if (qualifyOneSteps(used.path(), int(used.path().size()), segment, resolved, visitedUsings, depth + 1))
                return true;
        }
        return false;
    });
}

bool CppSourceScanner::fullyQualify(const ScopePath &path, int count, const ScopePath &segments,
                                    bool isDeclaration, ScopePath &resolved, ScopePath *unresolved)
{
    return fullyQualifySteps(path, count, segments, isDeclaration, resolved, unresolved, 0);
}

bool CppSourceScanner::fullyQualify(const ScopePath &path, const ZvString &segments, bool isDeclaration,
                                    ScopePath &resolved, ScopePath *unresolved)
{
    return fullyQualify(path, int(path.size()), splitQualifiedName(segments), isDeclaration, resolved, unresolved);
}

// Seeks the first segment from the innermost scope outward and the others only inside what was
// found. From A::B, the name C::D tries A::B::C, A::C and C. If A::B::C exists without a D, the
// lookup fails there: resolved stays A::B::C and unresolved gets D.
bool CppSourceScanner::fullyQualifySteps(const ScopePath &path, int count, const ScopePath &segments,
                                         bool isDeclaration, ScopePath &resolved, ScopePath *unresolved,
                                         int depth)
{
    size_t start = 0;
    int level = count;
    if (segments.empty() || segments.front().text().isEmpty()) {
        // No segments, or a single empty one, name the root, whose path is one empty segment.
        if (segments.size() <= 1) {
            resolved = ScopePath(1);
            return true;
        }
        // After a leading "::" only the root level is searched.
        start = 1;
        level = 1;
    }
    do {
        std::unordered_set<HashedScopePath, ZvHashedScopePathHasher> visitedUsings;
        if (qualifyOneSteps(path, level, segments[start], resolved, visitedUsings, depth)) {
            for (size_t k = start + 1; k < segments.size(); ++k) {
                const ScopePath from = resolved;
                std::unordered_set<HashedScopePath, ZvHashedScopePathHasher> visitedFurther;
                if (!qualifyOneSteps(from, int(from.size()), segments[k], resolved, visitedFurther, depth)) {
                    if (unresolved)
                        *unresolved = ScopePath(segments.begin() + long(k), segments.end());
                    return false;
                }
            }
            return true;
        }
        // A declaration is matched in the given scope alone and does not fall back to a name from
        // an outer one.
        if (isDeclaration)
            break;
    } while (--level >= 1);
    // When not even the first segment is found, the answer is the root, and unresolved receives
    // the whole name without a leading empty segment.
    resolved = ScopePath(1);
    if (unresolved)
        *unresolved = ScopePath(segments.begin() + long(start), segments.end());
    return false;
}

// Returns a scope in the file's own tree and creates what is missing there, so the trees of
// included files, which other files share, are not written to.
CppScope *CppSourceScanner::modifyScope(const ScopePath &path, bool haveLast)
{
    CppScope *scope = &m_results->root;
    size_t i = 1;
    for (; i < path.size(); ++i) {
        CppScope *child = childScope(scope, path[i]);
        if (!child)
            break;
        scope = child;
    }
    for (size_t j = i; j < path.size(); ++j) {
        auto created = std::make_unique<CppScope>();
        if (haveLast || j + 1 != path.size()) {
            // Runs before the new scope is hung into the tree, so a hit comes from an included
            // file. The copy then points at that file's defining scope; without a hit it remains
            // its own. With haveLast false this is skipped for the last segment, which counts as
            // newly defined.
            if (CppScope *found = findScope(path, int(j + 1)))
                created->definingScope = found->definingScope;
        }
        CppScope *next = created.get();
        scope->children[path[j]] = std::move(created);
        scope = next;
    }
    return scope;
}

void CppSourceScanner::enterScope(ScopePath &path, const ScopeName &name)
{
    path.push_back(name);
    // The path grows in any case, but the tree only when neither this file nor an include knows
    // the scope.
    if (!findScope(path))
        modifyScope(path, false);
}

void CppSourceScanner::truncateScopePath(ScopePath &path, int length)
{
    // A negative length, or one not below the current size, leaves the path as it is.
    if (length >= 0 && size_t(length) < path.size())
        path.resize(size_t(length));
}

ZvString CppSourceScanner::joinScopePath(const ScopePath &path, int start)
{
    ZvString joined;
    // With start 1 the root's empty name is left out and root, A, B gives A::B; with start 0 the
    // result is ::A::B.
    for (size_t i = size_t(std::max(start, 0)); i < path.size(); ++i) {
        if (i > size_t(start))
            joined += ZvLatin1String("::");
        joined += path[i].text();
    }
    return joined;
}

ZvString CppSourceScanner::joinQualifiedNames(const ZvString &a, const ZvString &b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + ZvLatin1String("::") + b;
}

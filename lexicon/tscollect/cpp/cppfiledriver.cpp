// The C++ file driver: one scanner per listed file, includes followed
// separately (headers at file scope, scanned once per run and shared) or
// inline (scanned as if their text stood at the directive), include cycles
// merged into one group, and the per-file catalogs absorbed at the end.
#include "cppsourcescanner.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"
#include "scanners.h"

#include "codecs/zvtextcodec.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"
#include "text/zvregexp.h"

#include <algorithm>

// Scans the listed C++ files and gathers their messages into one catalog. scanCppFiles gives each
// file that still needs one a scanner. For an include, processInclude reuses known results, starts
// a separate scanner, or scans the text as part of the including file. recordResults then files
// what a scan produced in a registry shared by the whole run. What the registry holds under a name
// decides whether a later mention is scanned again. Messages reach the caller's catalog only after
// the scanning pass has gone through the whole list.
extern int zvNextCppFileNumber;

namespace {

struct IncludeCycleGroup
{
    ZvSet<ZvString> fileNames;
    std::vector<FileScopeResults *> results;
};

// The run's memory of scanned files; lives until the program ends.
struct CppFileRegistry
{
    // The names of one include cycle map to the same group object, so results recorded for one
    // member are found under the others too. A file outside any cycle has a group of its own.
    ZvHash<ZvString, std::shared_ptr<IncludeCycleGroup>> includeCycles;
    ZvHash<ZvString, std::shared_ptr<Catalog>> fileCatalogs;
    ZvSet<ZvString> inlineScannedFiles;
    // Owns every kept header result.
    std::vector<std::unique_ptr<FileScopeResults>> keptResults;

    static CppFileRegistry &instance()
    {
        static CppFileRegistry registry;
        return registry;
    }

    // The shared pointer takes over the raw pointer, so the caller must not delete the catalog
    // afterwards or register it under a second name.
    void setCatalog(const ZvString &file, Catalog *catalog)
    {
        fileCatalogs.insert(file, std::shared_ptr<Catalog>(catalog));
    }
    void dropCatalog(const ZvString &file) { fileCatalogs.remove(file); }
    Catalog *catalog(const ZvString &file) const
    {
        auto it = fileCatalogs.constFind(file);
        return it == fileCatalogs.constEnd() ? nullptr : it.value().get();
    }
    // An empty answer means that nothing is kept yet, either because the name is unknown or
    // because no member of its cycle has finished. Callers take it as a reason to scan.
    std::vector<FileScopeResults *> results(const ZvString &file) const
    {
        auto it = includeCycles.constFind(file);
        return it == includeCycles.constEnd() ? std::vector<FileScopeResults *>() : it.value()->results;
    }
    bool isInlineScanned(const ZvString &file) const { return inlineScannedFiles.contains(file); }
    void setInlineScanned(const ZvString &file) { inlineScannedFiles.insert(file); }
    void setResults(const ZvString &file, FileScopeResults *results)
    {
        // The subscript creates a null group on first mention, which is filled right after. A file
        // already merged into a cycle finds the shared group here and adds to it.
        std::shared_ptr<IncludeCycleGroup> &group = includeCycles[file];
        if (!group)
            group = std::make_shared<IncludeCycleGroup>();
        group->fileNames.insert(file);
        if (std::find(group->results.begin(), group->results.end(), results) == group->results.end())
            group->results.push_back(results);
    }
    // Builds one group from the given names and the groups they already belong to. With names b.h
    // and c.h, where c.h already shares a group with d.h, the merged group holds b.h, c.h and d.h
    // and the results of both old groups.
    void addIncludeCycle(const ZvStringList &names)
    {
        auto merged = std::make_shared<IncludeCycleGroup>();
        std::vector<IncludeCycleGroup *> seen;
        for (const ZvString &name : names) {
            merged->fileNames.insert(name);
            auto it = includeCycles.constFind(name);
            if (it == includeCycles.constEnd())
                continue;
            IncludeCycleGroup *old = it.value().get();
            if (std::find(seen.begin(), seen.end(), old) != seen.end())
                continue;
            seen.push_back(old);
            for (const ZvString &member : old->fileNames)
                merged->fileNames.insert(member);
            for (FileScopeResults *results : old->results) {
                if (std::find(merged->results.begin(), merged->results.end(), results) == merged->results.end())
                    merged->results.push_back(results);
            }
        }
        // Members that came in through an old group must be pointed at the merged one as well. In
        // the example d.h would otherwise keep the old group and miss later results.
        for (const ZvString &member : merged->fileNames)
            includeCycles.insert(member, merged);
    }
};

} // namespace

bool zvIsCppHeaderFile(const ZvString &fileName)
{
    // The test ignores case: widget.HPP and a bare name such as vector count as headers,
    // widget.cpp and widget.inl do not.
    const ZvString suffix = ZvFileInfo(fileName).suffix();
    return suffix.isEmpty() || suffix.startsWith(ZvLatin1String("h"), Vela::CaseInsensitive);
}

// Takes the scanner's results and catalog out of its hands once parsing is done. Afterwards
// m_results is null, so the scanner can't be used for lookups any more.
FileScopeResults *CppSourceScanner::recordResults(bool isHeader)
{
    CppFileRegistry &registry = CppFileRegistry::instance();
    if (m_catalog) {
        if (m_catalog->messageCount() > 0) {
            registry.setCatalog(m_fileName, m_catalog);
        } else {
            // The null pointer left here also tells the forwarding test below that the file held
            // no messages.
            delete m_catalog;
            m_catalog = nullptr;
        }
    }
    // The scope tree of a source file is dropped. Nothing is registered for it here, which is why
    // scanCppFiles scans it again when it is named in a later call.
    if (!isHeader) {
        delete m_results;
        m_results = nullptr;
        m_sharesResults = true;
        return nullptr;
    }
    FileScopeResults *answer;
    const CppScope &root = m_results->root;
    if (!m_catalog && m_results->includes.size() == 1 && root.children.empty() && root.aliases.empty()
        && root.usings.empty()) {
        // The header only forwards to another one.
        answer = m_results->includes.front();
        delete m_results;
    } else {
        // The number is the header's bit in the visited array of visitScopes. Results still being
        // scanned have -1 and own no bit.
        m_results->fileNumber = zvNextCppFileNumber++;
        registry.keptResults.emplace_back(m_results);
        answer = m_results;
    }
    m_results = nullptr;
    m_sharesResults = true;
    // For a forwarding header the name now leads straight to the results of the header it
    // includes, so one results object can stand under several names.
    registry.setResults(m_fileName, answer);
    return answer;
}

void CppSourceScanner::processInclude(const ZvString &file, ConversionOptions &options,
                                      const ZvStringList &includeStack)
{
    CppFileRegistry &registry = CppFileRegistry::instance();
    // The cleaned path is the key for the include stack and the registry, so a/../b.h and b.h meet
    // as one file.
    const ZvString clean = ZvDir::cleanPath(file);
    for (const ZvString &pattern : options.excludedPatterns) {
        if (ZvRegExp(pattern, Vela::CaseSensitive, ZvRegExp::PlainWildcard).exactMatch(clean))
            return;
    }
    // The cycle runs from the first occurrence to the top of the stack. With a.h, b.h, c.h on the
    // stack and b.h included again, b.h and c.h are merged and a.h stays out.
    const int position = includeStack.indexOf(clean);
    if (position >= 0) {
        registry.addIncludeCycle(includeStack.mid(position));
        return;
    }
    // Each level of includes costs a scanner; past the bound the chain is
    // not followed.
    if (includeStack.size() >= zvMaxIncludeNesting) {
        diagnostic(m_tokenLine, zvCollectTr("Cannot open %1: include nesting too deep\n").arg(clean));
        return;
    }
    // Only a header met at file scope has a meaning of its own that can be shared. An include
    // inside a namespace has a scope path of two or more segments and goes inline.
    const bool separately = m_scopePath.size() == 1 && m_functionContext.size() == 1
        && m_functionContextUnresolved.isEmpty() && m_pendingContext.isEmpty()
        && !registry.isInlineScanned(clean) && zvIsCppHeaderFile(clean);
    if (separately) {
        const std::vector<FileScopeResults *> known = registry.results(clean);
        if (!known.empty()) {
            // A header from a cycle brings in the results of the whole group; addInclude ignores
            // those already linked.
            for (FileScopeResults *results : known)
                m_results->addInclude(results);
            return;
        }
    }
    ZvFile input(clean);
    if (!input.open(ZvIODevice::ReadOnly)) {
        diagnostic(m_tokenLine, zvCollectArg(zvCollectTr("Cannot open %1: %2\n"), clean, input.errorString()));
        return;
    }
    ZvTextStream stream(&input);
    if (m_sourceCodec)
        stream.setCodec(m_sourceCodec);
    stream.setAutoDetectUnicode(true);
    ZvStringList nestedStack = includeStack;
    nestedStack.append(clean);
    if (separately) {
        std::unique_ptr<CppSourceScanner> scanner(new CppSourceScanner);
        // Only headers below a project root get a catalog. Others are scanned for their scopes
        // alone.
        for (const ZvString &root : options.projectRoots) {
            if (clean.startsWith(root)) {
                scanner->setCatalog(new Catalog);
                break;
            }
        }
        scanner->setInput(stream, clean);
        scanner->parse(options, nestedStack);
        if (FileScopeResults *results = scanner->recordResults(true))
            m_results->addInclude(results);
    } else {
        // The nested scanner writes into the same scope tree and catalog and starts from copies of
        // the current scope and function context. recordResults is not called for it, since the
        // including scanner still needs both objects.
        std::unique_ptr<CppSourceScanner> scanner(new CppSourceScanner(m_results));
        scanner->m_scopePath = m_scopePath;
        scanner->m_functionContext = m_functionContext;
        scanner->m_functionContextUnresolved = m_functionContextUnresolved;
        scanner->setInput(stream, clean);
        scanner->setCatalog(m_catalog);
        scanner->parseBody(options, nestedStack);
        // From now on other includes of this file go inline too, and scanCppFiles passes over it
        // when it is listed.
        registry.setInlineScanned(clean);
    }
    m_prospectiveContext.clear();
    m_pendingContext.clear();
}

void scanCppFiles(Catalog &fetched, const ZvStringList &fileNames, ConversionOptions &options)
{
    CppFileRegistry &registry = CppFileRegistry::instance();
    ZvTextCodec *codec = ZvTextCodec::codecForName(options.sourceIsUtf16 ? "UTF-16" : "UTF-8");
    for (const ZvString &name : fileNames) {
        // A listed header may already have been scanned through an include of an earlier file.
        if (!registry.results(name).empty() || registry.isInlineScanned(name))
            continue;
        ZvFile input(name);
        if (!input.open(ZvIODevice::ReadOnly)) {
            options.appendError(zvCollectArg(zvCollectTr("Cannot open %1: %2"), name, input.errorString()));
            continue;
        }
        CppSourceScanner scanner;
        ZvTextStream stream(&input);
        stream.setCodec(codec);
        stream.setAutoDetectUnicode(true);
        scanner.setInput(stream, name);
        scanner.setCatalog(new Catalog);
        scanner.parse(options, ZvStringList());
        scanner.recordResults(zvIsCppHeaderFile(name));
    }
    for (const ZvString &name : fileNames) {
        // The messages of an inline file went to the catalog its including scanner had, so taking
        // its own catalog as well could deliver them twice.
        if (registry.isInlineScanned(name))
            continue;
        if (const Catalog *catalog = registry.catalog(name)) {
            for (int i = 0; i < catalog->messageCount(); ++i)
                fetched.absorbMessage(catalog->message(i), options);
        }
    }
    // A source file without kept results is scanned again whenever it is
    // named again, so its messages need not stay once they were absorbed;
    // a header's stay for the calls that take its results without a scan.
    for (const ZvString &name : fileNames) {
        if (registry.results(name).empty() && !registry.isInlineScanned(name))
            registry.dropCatalog(name);
    }
}

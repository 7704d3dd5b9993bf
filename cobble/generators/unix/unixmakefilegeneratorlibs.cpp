// Library resolution: the link line's search directories and libraries put
// in their final order, with the libraries that meta files list pulled in;
// and the Unix escaping of file names.
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "generators/makefilenames.h"
#include "generators/zvmergedoptions.h"

#include <vector>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The first match wins. resolveLibraryList compares the position found with its insertion index,
// so the position matters as well as the presence.
int indexOfRecord(const ZvList<LocalFileName> &records, const LocalFileName &record)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i) == record)
            return i;
    }
    return -1;
}

// A library file path such as one ending in ".so" or ".a".
bool isLibraryFile(const ProString &word, const ProStringList &extensions)
{
    // Extensions come without their dot, so the dot is checked apart: with "a", "libz.a" matches
    // but "data" does not. The length test comes first and keeps the index of that dot from going
    // below zero.
    for (const ProString &ext : extensions) {
        if (word.length() > ext.length() && word.endsWith(ext) && word.at(word.length() - ext.length() - 1) == ZvChar(u'.'))
            return true;
    }
    return false;
}

} // namespace

ZvString UnixMakefileGenerator::escapeFilePath(const ZvString &path) const
{
    return escapeFileWord(path, ZvShPatterns::Expand);
}

ZvString UnixMakefileGenerator::escapeOutputPath(const ZvString &path) const
{
    // Quoting alone would not stop a command from taking a leading "-" as an option, so the name
    // goes through zvAsFileOperand before it is quoted.
    return escapeFileWord(Option::dirSeparator == ZvString(ZvChar(u'/')) ? zvAsFileOperand(path) : path,
                          ZvShPatterns::Literal);
}

ZvString UnixMakefileGenerator::escapeFileWord(const ZvString &path, ZvShPatterns patterns) const
{
    if (path.isEmpty())
        return path;
    // A name reaches commands through this: the shell must read it as one
    // word whatever it holds.
    // An absolute name below a make variable's directory
    // ("$(INSTALL_ROOT)/src/a$(X)b/inst"): the name after it is a name too.
    const int root = zvMakeReferenceLength(path, 0);
    // In "$(INSTALL_ROOT)/src/a$(X)b/inst" the reference takes 15 characters and stays for make to
    // expand. Only the rest, from "/src" on, is tested and escaped as a name.
    if (root > 0 && root < path.length() && path.at(root) == ZvChar(u'/') && literalPrefixLength(path.mid(root)))
        return path.left(root) + escapeFileWord(path.mid(root), patterns);
    const int literal = literalPrefixLength(path);
    if (literal) {
        // The directory in quotes with its "$" for make; the rest as any
        // word (the two make one word for the shell).
        ZvString quoted = ZvString(ZvChar(u'\''));
        // Single quotes keep the shell from acting on the "$", and "$$" keeps make from doing so:
        // directory /src/a$(X)b becomes '/src/a$$(X)b'. A quote in the name closes the quoting,
        // adds an escaped quote and opens it again.
        for (const ZvChar c : path.left(literal)) {
            if (c == ZvChar(u'\''))
                quoted += ZvLatin1String("'\\''");
            else if (c == ZvChar(u'$'))
                quoted += ZvLatin1String("$$");
            else
                quoted += c;
        }
        quoted += ZvChar(u'\'');
        return quoted + zvShRecipeWord(path.mid(literal), patterns);
    }
    const ZvString escaped = zvShRecipeWord(path, patterns);
    if (Option::debugLevel)
        debugMessage(2, "EscapeFilePath: %s -> %s", path.toLatin1().constData(), escaped.toLatin1().constData());
    return escaped;
}

int UnixMakefileGenerator::literalPrefixLength(const ZvString &path) const
{
    for (const ZvString &dir : m_literalDirectories) {
        // The match must end at a slash or at the end of the path, so that directory "/src/a$b"
        // does not claim "/src/a$bc/x.cpp".
        if (path.startsWith(dir) && (path.length() == dir.length() || path.at(dir.length()) == ZvChar(u'/')))
            return dir.length();
    }
    // Any other name with a "$": as much of it as exists as written, from
    // the makefile's directory, is a name ("../a$(X)b/main.cpp" reached by
    // another way); a reference names nothing there. A line break is
    // refused where the name lands.
    const int dollar = path.indexOf(ZvChar(u'$'));
    if (dollar < 0 || path.contains(ZvChar(u'\n')) || path.contains(ZvChar(u'\r')))
        return 0;
    // Relative names are looked up from the output directory, where the makefile is read, and not
    // from the directory this process runs in.
    const ZvString base = ZvDir::isRelativePath(path) ? Option::outputDir + ZvChar(u'/') : ZvString();
    int existing = 0;
    // The path grows by one component at a time, starting with the one that holds the first "$".
    // For "../a$(X)b/main.cpp" it tests 9 characters, then all 18. If only the directory exists
    // the result is 9, and if not even that exists it is 0, so the "$" counts as a reference.
    for (int end = path.indexOf(ZvChar(u'/'), dollar);; end = path.indexOf(ZvChar(u'/'), end + 1)) {
        const int length = end < 0 ? path.length() : end;
        if (!ZvFileInfo::exists(base + path.left(length)))
            break;
        existing = length;
        if (end < 0)
            break;
    }
    return existing;
}

ZvString UnixMakefileGenerator::withLiteralDirectoryDollars(const ZvString &path) const
{
    const int literal = literalPrefixLength(path);
    if (!literal)
        return path;
    // make reads "$$" as one "$" of the name.
    ZvString doubled = path.left(literal);
    // Only the literal part is doubled. With directory /src/a$(X)b, "/src/a$(X)b/$(Y).h" becomes
    // "/src/a$$(X)b/$(Y).h", where $(Y) is still expanded by make.
    doubled.replace(ZvChar(u'$'), latin1("$$"));
    return doubled + path.mid(literal);
}

ZvString UnixMakefileGenerator::escapeDependencyPath(const ZvString &path) const
{
    // The dollars are doubled first, because the literal directory is recognised only in the path
    // as written, before any other escaping changes it.
    return MakefileGenerator::escapeDependencyPath(withLiteralDirectoryDollars(path));
}

ZvString UnixMakefileGenerator::escapeRuleTarget(const ZvString &path) const
{
    return zvMakeRuleTarget(withLiteralDirectoryDollars(path));
}

ProString UnixMakefileGenerator::fixLibFlag(const ProString &flag)
{
    // A library directory below one whose name holds "$" ("-L$$PWD/lib" in
    // a project directory a$(X)b) keeps that name: its "$" is no reference.
    if (flag.startsWith("-L")) {
        const ZvString dir = flag.toString().mid(2);
        // The "-L" stays outside the quotes and joins the quoted directory as one shell word. A
        // directory without a literal part takes the general way below.
        if (literalPrefixLength(dir))
            return ProString(latin1("-L") + escapeFilePath(dir));
    }
    return ProString(escapeFilePathValue(flag).toString());
}

ProStringList UnixMakefileGenerator::rpathFlags(const ProVarName &variable)
{
    CobbleProject *p = project();
    ProStringList result;
    const ProStringList dirs = p->values(variable);
    for (const ProString &dir : dirs) {
        // Besides returning the "-L" flags, the call changes the project: COBBLE_LFLAGS gains one
        // entry for each directory, so a second call for the same variable would add them again.
        if (!p->isEmpty(ProVarName("COBBLE_LFLAGS_RPATH")) && p->isConfigActive(ProString("rpath_libdirs")))
            p->values(ProVarName("COBBLE_LFLAGS"))
                    .append(ProString(joinedValue(ProVarName("COBBLE_LFLAGS_RPATH")) + dir.toString()));
        result.append(ProString(latin1("-L") + escapeFilePath(dir.toString())));
    }
    return result;
}

bool UnixMakefileGenerator::resolveLibraries(bool linkPrl, bool mergeFlags)
{
    CobbleProject *p = project();
    ProStringList extensions;
    extensions.append(p->firstValue(ProVarName("COBBLE_EXTENSION_SHLIB")));
    extensions.append(ProString("a"));
    ZvList<LocalFileName> libDirs;
    const ProStringList defaults = p->values(ProVarName("COBBLE_DEFAULT_LIBDIRS"));
    // The default directories go in while libIndex is still 0. Those named by "-L" are inserted
    // before them and so are searched first.
    for (const ProString &dir : defaults)
        libDirs.append(LocalFileName(dir.toString()));
    ZvList<LocalFileName> frameworkDirs;
    frameworkDirs.append(LocalFileName(latin1("/System/Library/Frameworks")));
    frameworkDirs.append(LocalFileName(latin1("/Library/Frameworks")));
    int libIndex = 0;
    int frameworkIndex = 0;
    // The order counts: the directory lists and their indexes are carried from one variable to the
    // next, so a "-L" in LIBS also serves a "-l" in COBBLE_LIBS, but not the other way round.
    static const char *const variables[] = { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" };
    for (const char *variable : variables) {
        // Worked on as a copy: reading meta files adds project variables,
        // which may move the list's storage.
        ProStringList words = p->values(ProVarName(variable));
        resolveLibraryList(words, linkPrl, mergeFlags, extensions, libDirs, libIndex, frameworkDirs, frameworkIndex);
        p->values(ProVarName(variable)) = words;
    }
    return false;
}

void UnixMakefileGenerator::resolveLibraryList(ProStringList &l, bool linkPrl, bool mergeFlags,
                                               const ProStringList &extensions, ZvList<LocalFileName> &libDirs,
                                               int &libIndex, ZvList<LocalFileName> &frameworkDirs,
                                               int &frameworkIndex)
{
    CobbleProject *p = project();
    const bool mac = targetMode == TargetMac;
    const ZvString shlibPrefix = p->firstValue(ProVarName("COBBLE_PREFIX_SHLIB")).toString();
    // The loop header does not advance i. The end of the body does, past the word and whatever was
    // inserted after it, while an erased word leaves i on its successor.
    for (int i = 0; i < l.size();) {
        const ProString opt = l.at(i);
        if (!opt.startsWith(ZvChar(u'-'))) {
            if (linkPrl) {
                ZvString library = opt.toString();
                if (processPrlFileFor(library, false))
                    l[i] = ProString(library);
            }
        } else if (opt.startsWith("-L")) {
            const LocalFileName dir(opt.mid(2).toString());
            const int found = indexOfRecord(libDirs, dir);
            // Only positions below libIndex come from earlier "-L" words. For "-L/a -L/b -L/a" the
            // third is found at 0, below 2, and is dropped. A default directory lies at libIndex
            // or beyond, so naming it once keeps the flag and moves it forward in the search.
            if (found >= 0 && found < libIndex) {
                l.erase(l.begin() + i);
                continue;
            }
            libDirs.insert(libIndex++, dir);
        } else if (opt.startsWith("-l")) {
            const ZvString name = opt.mid(2).toString();
            // In each directory the meta file is tried before the library itself, and the first
            // directory with either ends the search. A meta file in a later directory is therefore
            // not read for a library that an earlier one already supplies. The "-l" word stays as
            // it is.
            for (const LocalFileName &dir : libDirs) {
                ZvString base = dir.localName() + ZvChar(u'/') + shlibPrefix + name;
                if (linkPrl && processPrlFileFor(base, true))
                    break;
                bool exists = false;
                for (const ProString &ext : extensions) {
                    if (fileInfoCached(base + ZvChar(u'.') + ext.toString()).exists()) {
                        exists = true;
                        break;
                    }
                }
                if (exists)
                    break;
            }
        } else if (mac && opt.startsWith("-F")) {
            const LocalFileName dir(opt.mid(2).toString());
            // A repeated "-F" directory is not listed twice, but its word stays in the list,
            // unlike a repeated "-L". New directories go before the two system ones.
            if (indexOfRecord(frameworkDirs, dir) < 0)
                frameworkDirs.insert(frameworkIndex++, dir);
        } else if (mac && opt == "-framework" && i + 1 < l.size()) {
            // A last "-framework" has no name to read and stays an ordinary word.
            ++i;
            if (linkPrl) {
                const ZvString word = l.at(i).toString();
                // The comma sets off a suffix of the file name: "Foo,_debug" looks in
                // Foo.framework for Foo_debug and then Foo under Resources, and afterwards for the
                // same two names directly in the framework folder.
                const int comma = word.indexOf(ZvChar(u','));
                const ZvString framework = comma < 0 ? word : word.left(comma);
                ZvString fileName = word;
                fileName.remove(ZvChar(u','));
                for (const LocalFileName &dir : frameworkDirs) {
                    const ZvString folder = dir.localName() + ZvChar(u'/') + framework + latin1(".framework/");
                    ZvStringList candidates;
                    candidates << folder + latin1("Resources/") + fileName;
                    if (comma >= 0)
                        candidates << folder + latin1("Resources/") + framework;
                    candidates << folder + fileName;
                    if (comma >= 0)
                        candidates << folder + framework;
                    bool done = false;
                    for (ZvString candidate : candidates) {
                        if (processPrlFileFor(candidate, true)) {
                            done = true;
                            break;
                        }
                    }
                    if (done)
                        break;
                }
            }
        }
        // The libraries of the meta file just read follow their word and are
        // not examined again in this pass.
        ProStringList &current = p->values(ProVarName("COBBLE_CURRENT_PRL_LIBS"));
        // The list is copied and emptied at once; otherwise these libraries would be inserted
        // again after the next word. If the first word of "-lA -lB" brings "-lC -lD", the result
        // is "-lA -lC -lD -lB" and i goes on at "-lB".
        const ProStringList prlLibs = current;
        current.clear();
        ++i;
        for (const ProString &lib : prlLibs)
            l.insert(i++, lib);
    }
    // Merging waits until the whole list has been walked, so that it also covers the inserted
    // libraries. It works within one variable; repeats across variables remain.
    if (mergeFlags)
        mergeLibraryList(l, extensions);
}

void UnixMakefileGenerator::mergeLibraryList(ProStringList &l, const ProStringList &extensions) const
{
    const bool mac = targetMode == TargetMac;
    const ZvString defaultArch = latin1("default");
    // Options are merged separately for each architecture, so the same library for two
    // architectures is no duplicate. Words without "-Xarch" go under "default".
    ZvHash<ZvString, ZvMergedOptions> table;
    for (int i = 0; i < l.size(); ++i) {
        ProString opt = l.at(i);
        ZvString arch = defaultArch;
        if (opt.startsWith(ZvChar(u'-'))) {
            // "-Xarch_" has 7 characters, so a length of 8 guarantees a name after it. The
            // architecture applies to the one option that follows, as arch starts afresh with each
            // round.
            if (mac && opt.startsWith("-Xarch") && opt.length() >= 8 && i + 1 < l.size()) {
                arch = opt.mid(7).toString();
                opt = l.at(++i);
            }
            ZvMergedOptions &options = table[arch];
            if (opt.startsWith("-L") || (mac && opt.startsWith("-F"))) {
                // The first of equal search directories is kept, since the linker searches them in
                // order of appearance.
                if (!options.contains(opt))
                    options.append(opt);
            } else if (opt.startsWith("-l") || opt == "-pthread") {
                // The last of equal libraries is kept: a static library must come after whatever
                // needs its symbols. "-lA -lC -lB -lC" becomes "-lA -lB -lC".
                options.removeAll(opt);
                options.append(opt);
            } else if (mac && (opt == "-framework" || opt == "-force_load") && i + 1 < l.size()) {
                const ProString option = opt;
                opt = l.at(++i);
                // The output loop below puts "-Xarch" before both the option and its argument, so
                // a list in that form has one between them, which is stepped over here to reach
                // the argument.
                if (opt.startsWith("-Xarch") && i + 1 < l.size())
                    opt = l.at(++i);
                // The option and its argument are removed and added as a pair, since a lone
                // "-framework" would take the next word as its name.
                options.removePair(option, opt);
                options.append(option);
                options.append(opt);
            } else {
                options.append(opt);
            }
        } else if (!opt.isNull()) {
            ZvMergedOptions &options = table[arch];
            // Library files follow the rule for "-l" and keep their last place; other plain words
            // keep their first.
            if (isLibraryFile(opt, extensions)) {
                options.removeAll(opt);
                options.append(opt);
            } else if (!options.contains(opt)) {
                options.append(opt);
            }
        }
    }
    // Taking the default group out puts it first and leaves only named architectures for the loop.
    l = table.take(defaultArch).take();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const ProStringList options = it.value().take();
        for (const ProString &option : options) {
            // The flag covers a single word, so every word gets its own: "-framework Foo" for
            // arm64 becomes "-Xarch_arm64 -framework -Xarch_arm64 Foo".
            l.append(ProString(latin1("-Xarch_") + it.key()));
            l.append(option);
        }
    }
}

// Project mode's preparation: the named directories, files and wildcards are
// scanned, each file found goes into the variable of its kind, the headers
// the sources include bring their directories and their own sources along,
// and extra-compiler outputs lying about are dropped again. With no file at
// all the project becomes a "subdirs" one over the project files found.
#include "generators/projectgenerator.h"

#include "generators/buildfilename.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"

#include "io/zvdir.h"
#include "tools/zvhash.h"
#include "text/zvlatin1string.h"

namespace {

const ProVarName strSOURCES("SOURCES");
const ProVarName strHEADERS("HEADERS");
const ProVarName strFORMS("FORMS");
const ProVarName strINCLUDEPATH("INCLUDEPATH");
const ProVarName strDEPENDPATH("DEPENDPATH");
const ProVarName strSUBDIRS("SUBDIRS");
const ProVarName strTEMPLATE_ASSIGN("TEMPLATE_ASSIGN");
// Files of no known kind go here; it is never written.
const ProVarName strUnknownKind("COBBLE_PROJECT_UNKNOWN_FILES");

// The comparison is case-sensitive as called here, and the list's order does not matter to the
// answer. resolveDependencies runs its own loop instead, because it also needs to know which
// extension matched.
bool endsWithAny(const ZvString &name, const ZvStringList &extensions)
{
    for (const ZvString &ext : extensions) {
        if (name.endsWith(ext))
            return true;
    }
    return false;
}

// The first match decides, so the order of the tests is the precedence between extension lists:
// C++ before headers before C. C and C++ files share SOURCES. There is no failure value: a name
// that fits nothing gets strUnknownKind, and addFoundFile records it like the others.
ProVarName kindVariable(const ZvString &file)
{
    if (endsWithAny(file, Option::cppExtensions))
        return strSOURCES;
    if (endsWithAny(file, Option::hExtensions))
        return strHEADERS;
    if (endsWithAny(file, Option::cExtensions))
        return strSOURCES;
    if (file.endsWith(Option::uiExtension))
        return strFORMS;
    if (file.endsWith(Option::lexExtension))
        return ProVarName("LEXSOURCES");
    if (file.endsWith(Option::yaccExtension))
        return ProVarName("YACCSOURCES");
    if (file.endsWith(ZvLatin1String(".ts")) || file.endsWith(ZvLatin1String(".xlf")))
        return ProVarName("TRANSLATIONS");
    if (file.endsWith(ZvLatin1String(".zvrc")))
        return ProVarName("RESOURCES");
    return strUnknownKind;
}

// Searches the list from end to end on each call, which suits short lists. Lists that can grow
// with the number of files go through appendUniqueFolded.
bool appendUnique(ProStringList &list, const ZvString &value, Vela::CaseSensitivity cs)
{
    if (list.contains(value, cs))
        return false;
    list.append(ProString(value));
    return true;
}

// Folds unit by unit, so two names that differ only in case give the same key. appendUniqueFolded
// can then replace a case-insensitive search of the list by one lookup in a set.
ZvString caseFolded(const ZvString &text)
{
    ZvString folded;
    folded.reserve(text.length());
    for (int i = 0; i < text.length(); ++i)
        folded += text.at(i).toCaseFolded();
    return folded;
}

// The overload for the worklist of searchSubprojects. A directory already queued, in whatever
// case, is not queued again, so a recursive search does not handle it twice under the same
// spelling.
bool appendUnique(ZvStringList &list, const ZvString &value)
{
    if (list.contains(value, Vela::CaseInsensitive))
        return false;
    list.append(value);
    return true;
}

// Subdirectory names listed from disk pass the same entry check as file
// names: they become part of every name found below them.
ZvStringList subdirectoriesOf(const MakefileGenerator *generator, const ZvString &dir)
{
    ZvStringList kept;
    // An empty dir stands for the current directory, as it does for callers whose entry had no
    // separator. "." and ".." are left out because a recursive scan would otherwise queue the same
    // directory or its parent again and not end.
    const ZvStringList names = ZvDir(dir.isEmpty() ? ZvString(ZvChar(u'.')) : dir)
                                       .entryList(ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot);
    for (const ZvString &name : names) {
        if (zvIsRefusedFileName(name)) {
            zvWarnRefusedFileName(toForwardSlashes(generator->fixifyPath(dir + name)), "project scan");
            // Leaving the name out here leaves out the whole tree below it, since the callers
            // descend only into the names returned.
            continue;
        }
        kept.append(name);
    }
    return kept;
}

ZvStringList projectFilesOf(const MakefileGenerator *generator, const ZvString &dir)
{
    ZvStringList kept;
    // Plain file names are returned, without dir: the callers join them in their own way,
    // depending on how dir is spelled.
    const ZvString pattern = ZvString(ZvChar(u'*')) + Option::proExtension;
    const ZvStringList names =
            ZvDir(dir.isEmpty() ? ZvString(ZvChar(u'.')) : dir).entryList(ZvStringList() << pattern, ZvDir::Files);
    for (const ZvString &name : names) {
        if (zvIsRefusedFileName(name)) {
            zvWarnRefusedFileName(toForwardSlashes(generator->fixifyPath(dir + name)), "project scan");
            continue;
        }
        kept.append(name);
    }
    return kept;
}

} // namespace

// Paths are recorded in the project with "/" whatever the platform's separator: with "\" as
// separator, "src\a.cpp" becomes "src/a.cpp". Where the separator is "/" already the text comes
// back unchanged, so a backslash that is part of a name survives.
ZvString toForwardSlashes(const ZvString &path)
{
    if (Option::dirSeparator == ZvLatin1String("/"))
        return path;
    ZvString result = path;
    result.replace(Option::dirSeparator, ZvString(ZvChar(u'/')));
    return result;
}

// Builds one text such as "*.c; *.ui; *.h" from the extension lists, which scanForFiles hands to
// nameFiltersFromString to be split again. The patterns hold no directory, so scanForFiles keeps
// the directory it has already set.
ZvString ProjectGenerator::projectDefaultWildcards() const
{
    ZvStringList patterns;
    const auto add = [&patterns](const ZvString &ext) { patterns.append(ZvString(ZvChar(u'*')) + ext); };
    for (const ZvString &ext : Option::cExtensions)
        add(ext);
    add(Option::uiExtension);
    add(Option::yaccExtension);
    add(Option::lexExtension);
    add(ZvString::fromLatin1(".ts"));
    add(ZvString::fromLatin1(".xlf"));
    add(ZvString::fromLatin1(".zvrc"));
    for (const ZvString &ext : Option::hExtensions)
        add(ext);
    for (const ZvString &ext : Option::cppExtensions)
        add(ext);
    return patterns.join(ZvString::fromLatin1("; "));
}

void ProjectGenerator::init()
{
    checkExtraCompilers();
    CobbleProject *p = project();
    // The project of this mode is read from no file: it lives in the
    // directory cobble runs in.
    if (p->projectDirectory.isEmpty())
        p->projectDirectory = currentWorkingDir();
    p->setOutputDir(Option::outputDir);
    p->locateProjectRoots(currentWorkingDir());
    p->loadSpecification();
    p->loadFeature(ZvString::fromLatin1("default_pre.prf"), false);
    p->loadFeature(ZvString::fromLatin1("default_post.prf"), false);
    p->loadConfigFeatures();
    // Drops the words that loading the specification and the features left in CONFIG. It has to
    // follow loadConfigFeatures and precede resolveDependencies, whose addConfigWord puts in what
    // the sources call for.
    p->values(ProVarName("CONFIG")).clear();
    // Comes after the loading and before the scan: projectDefaultWildcards and kindVariable both
    // work from the extension lists in Option.
    Option::readExtensionSettings(p);

    ZvString templ = Option::globals->userTemplate;
    if (templ.isEmpty())
        templ = ZvString::fromLatin1("app");
    // The prefix is joined without a separator: a prefix "x" and no template of the user's give
    // "xapp". The test below compares the joined text.
    templ = Option::globals->userTemplatePrefix + templ;
    p->values(strTEMPLATE_ASSIGN).append(ProString(templ));

    int count = 0;
    // With "subdirs" asked for, no file is scanned and count stays 0, which leads to the same
    // branch as a scan that found nothing.
    if (p->firstValue(strTEMPLATE_ASSIGN) != ProString("subdirs"))
        count = scanForFiles();
    if (count == 0) {
        searchSubprojects();
        // Assigned, not appended, so it replaces the "app" or other template set above. This
        // happens even when searchSubprojects found no project at all.
        p->values(strTEMPLATE_ASSIGN) = ProStringList(ProString("subdirs"));
        return;
    }
    resolveDependencies();
    // Has to be last: resolveDependencies adds headers and sources of its own, and generated ones
    // among them must be dropped as well.
    stripGeneratedFiles();
}

// Returns how many files were newly recorded, not how many were seen: a file reached by two
// entries counts once. A file of unknown kind counts too, so naming just one such file is enough
// to keep init from turning to subprojects.
int ProjectGenerator::scanForFiles()
{
    CobbleProject *p = project();
    const ZvString &sep = Option::dirSeparator;
    int count = 0;
    ZvStringList worklist = Option::projectDirs;
    if (Option::doPwd) {
        appendUnique(p->values(strINCLUDEPATH), ZvString(ZvChar(u'.')), Vela::CaseSensitive);
        worklist.prepend(currentWorkingDir());
    }
    // The size is read anew on each pass, because a recursive scan appends entries while the loop
    // runs.
    for (int i = 0; i < worklist.size(); ++i) {
        // A copy, since appending to worklist below may move its elements.
        const ZvString entry = worklist.at(i);
        ZvString dir;
        ZvString wildcard;
        bool addDir = false;
        const ZvFileInfo info = fileInfoCached(entry);
        if (info.exists()) {
            if (info.isDir()) {
                dir = entry;
                if (!dir.endsWith(sep))
                    dir += sep;
                // A directory that was named goes into DEPENDPATH even if no file in it is
                // recorded; for a file or a wildcard, at least one new file must be recorded
                // first.
                addDir = true;
                wildcard = projectDefaultWildcards();
            } else {
                // For a single file only its directory is noted, and wildcard stays empty, so the
                // listing below is skipped. "src/a.cpp" gives the directory "src/"; a bare "a.cpp"
                // gives none.
                const int s = entry.lastIndexOf(sep);
                if (s >= 0)
                    dir = entry.left(s + sep.length());
                if (addFoundFile(entry)) {
                    addDir = true;
                    ++count;
                }
            }
        } else {
            // What does not exist is taken as a pattern. A mistyped file name therefore ends up as
            // a pattern that matches nothing, without a message from here.
            wildcard = entry;
        }
        if (!wildcard.isEmpty()) {
            const int s = wildcard.lastIndexOf(sep);
            if (s >= 0) {
                dir = wildcard.left(s + sep.length());
                wildcard = wildcard.mid(s + sep.length());
            }
            if (Option::recursive) {
                for (const ZvString &sub : subdirectoriesOf(this, dir))
                    worklist.append(dir + sub + '/' + wildcard);
            }
            const ZvDir d(dir.isEmpty() ? ZvString(ZvChar(u'.')) : dir);
            const ZvStringList files = d.entryList(ZvDir::nameFiltersFromString(wildcard), ZvDir::Files);
            for (const ZvString &file : files) {
                if (addFoundFile(d.absoluteFilePath(file))) {
                    addDir = true;
                    ++count;
                }
            }
        }
        if (addDir && !dir.isEmpty() && !p->values(strDEPENDPATH).contains(dir, Vela::CaseInsensitive)) {
            // dir ends with a separator here and may be relative, so both sides are made absolute
            // and cleaned before they are compared. The working directory itself is not put into
            // DEPENDPATH.
            const ZvString absolute = ZvDir::cleanPath(ZvFileInfo(dir).absoluteFilePath());
            if (absolute != ZvDir::cleanPath(currentWorkingDir()))
                p->values(strDEPENDPATH).append(ProString(fixifyPath(dir)));
        }
    }
    return count;
}

// Returns true only when the file was not recorded before; scanForFiles relies on that for its
// count and for DEPENDPATH. Both wildcard matches and files named outright pass through here, so
// they meet the same checks.
bool ProjectGenerator::addFoundFile(const ZvString &file)
{
    const ZvString fixed = fixifyPath(file, PathFixToProject);
    const ZvString &sep = Option::dirSeparator;
    // Without a separator lastIndexOf gives -1 and mid(0) is the whole name. The checks below look
    // at this last part only; directory names met in a recursive scan were checked by
    // subdirectoriesOf.
    const ZvString base = fixed.mid(fixed.lastIndexOf(sep) + 1);
    // An empty prefix would match every name.
    if (!Option::hReflgenModifier.isEmpty() && base.startsWith(Option::hReflgenModifier))
        return false;
    // Names from disk reach the project file and, through it, every build
    // file made from it.
    if (zvIsRefusedFileName(base)) {
        zvWarnRefusedFileName(fixed, "project scan");
        return false;
    }
    const ProVarName kind = kindVariable(fixed);
    const ZvString recorded = toForwardSlashes(fixifyPath(fixed));
    return appendUniqueFolded(kind, recorded);
}

// Adds value unless the list holds it in some case: after "Main.cpp", "main.cpp" is turned down
// and the first spelling stays. m_foldedValues keeps one set of folded keys per variable and must
// mirror the list, so once a variable has been used here, its later additions have to come through
// here too. stripGeneratedFiles removes from the lists without touching the sets, which is why it
// must follow the last call.
bool ProjectGenerator::appendUniqueFolded(const ProVarName &variable, const ZvString &value)
{
    ProStringList &list = project()->values(variable);
    auto it = m_foldedValues.find(variable);
    if (it == m_foldedValues.end()) {
        ZvSet<ZvString> folded;
        // The set is filled at the variable's first use, so values that were already in the list
        // count as duplicates as well.
        for (const ProString &existing : list)
            folded.insert(caseFolded(existing.toString()));
        it = m_foldedValues.insert(variable, folded);
    }
    const ZvString key = caseFolded(value);
    if (it.value().contains(key))
        return false;
    it.value().insert(key);
    list.append(ProString(value));
    return true;
}

// Picks the list by add: CONFIG for true, CONFIG_REMOVE for false. Words are compared with case,
// and the result is false when the word was already there.
bool ProjectGenerator::addConfigWord(const ZvString &word, bool add)
{
    ProStringList &list = project()->values(ProVarName(add ? "CONFIG" : "CONFIG_REMOVE"));
    return appendUnique(list, word, Vela::CaseSensitive);
}

// Follows the includes of the recorded sources and completes the project from them: a dependency's
// directory goes to INCLUDEPATH if it is one of DEPENDPATH, the source beside a header goes to
// SOURCES, and the dependency itself to HEADERS. It needs the DEPENDPATH that scanForFiles has
// filled.
void ProjectGenerator::resolveDependencies()
{
    CobbleProject *p = project();
    const ProStringList dependPath = p->values(strDEPENDPATH);
    ZvVector<LocalFileName> dirs;
    for (const ProString &dir : dependPath)
        dirs.append(LocalFileName(dir.toString()));
    // Must precede the dependency queries below, which search these directories.
    setDependencyPaths(dirs);
    // The directories as given, by their local form, in their order: every
    // dependency asks which of them it lies in.
    ZvHash<ZvString, ZvStringList> dirsByLocalName;
    for (const LocalFileName &dir : dirs)
        dirsByLocalName[dir.localName()].append(dir.givenName());

    const char *const variables[] = { "SOURCES", "YACCSOURCES", "LEXSOURCES", "FORMS" };
    for (const char *name : variables) {
        const ProVarName variable(name);
        addSourceFiles(p->values(variable), SEEK_DEPS, TYPE_C);
        // SOURCES can grow inside this loop through the sources found beside headers, so the size
        // is read each time and the value is copied rather than referenced. The added sources are
        // then asked for their own dependencies.
        for (int i = 0; i < p->values(variable).size(); ++i) {
            const ZvString value = p->values(variable).at(i).toString();
            // Every step below only appends what a list does not hold
            // yet, so a dependency handled once changes nothing the next
            // time: each is handled for the first source that has it. Most
            // sources share their headers, and each would walk them and
            // probe again for the source beside every header (the file
            // information cache keeps only files that exist).
            const ZvStringList deps = newScannedDependencies(value);
            for (const ZvString &found : deps) {
                const ZvString dep = toForwardSlashes(found);
                // "gui/button.h" gives the directory "gui" and the file "button.h". For "button.h"
                // slash is -1: the directory is empty and mid(0) keeps the whole name.
                const int slash = dep.lastIndexOf(ZvChar(u'/'));
                const ZvString depDir = slash >= 0 ? dep.left(slash) : ZvString();
                const ZvString depFile = dep.mid(slash + 1);
                if (!depDir.isEmpty()) {
                    // The match is on the whole directory: with "gui" in DEPENDPATH, a header in
                    // "gui/private" adds nothing to INCLUDEPATH.
                    const auto given = dirsByLocalName.constFind(depDir);
                    if (given != dirsByLocalName.constEnd()) {
                        for (const ZvString &dir : given.value())
                            appendUniqueFolded(strINCLUDEPATH, dir);
                    }
                }
                ZvString headerExt;
                for (const ZvString &ext : Option::hExtensions) {
                    if (dep.endsWith(ext)) {
                        headerExt = ext;
                        break;
                    }
                }
                if (!headerExt.isEmpty()) {
                    for (const ZvString &cppExt : Option::cppExtensions) {
                        // For "gui/button.h" with ".h" matched, 12 - 2 = 10 characters remain,
                        // "gui/button", and each C++ extension is tried on them. There is no stop
                        // at the first hit: if both "gui/button.cpp" and "gui/button.cc" exist and
                        // both extensions are listed, both are added.
                        const ZvString source = dep.left(dep.length() - headerExt.length()) + cppExt;
                        if (fileExists(source))
                            appendUniqueFolded(strSOURCES, source);
                    }
                } else if (dep.endsWith(Option::lexExtension) && depFile.startsWith(Option::lexModifier)) {
                    addConfigWord(ZvString::fromLatin1("lex_included"), true);
                }
                // Reached for every dependency, whatever its extension, not just for those that
                // matched a header extension.
                appendUniqueFolded(strHEADERS, dep);
            }
        }
    }
}

// Works out, for each extra compiler and each of its input files, the name of the output, and
// removes entries of that name from the lists. Otherwise a file left by an earlier build would be
// recorded as a source of the project.
void ProjectGenerator::stripGeneratedFiles()
{
    CobbleProject *p = project();
    const ProStringList compilers = p->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ZvString name = compiler.toString();
        const ProString output = p->firstValue(ProVarName(name + ZvString::fromLatin1(".output")));
        // Without an output pattern there is no name to look for.
        if (output.isEmpty())
            continue;
        ProStringList chosen = p->values(ProVarName(name + ZvString::fromLatin1(".variable_out")));
        // Decides where to look. With no variable_out, or one such as GENERATED_SOURCES, the scan
        // would have put the output into SOURCES, HEADERS or FORMS by its extension, so these are
        // searched too. A compiler that names only other variables has just those searched.
        bool generated = chosen.isEmpty();
        for (const ProString &variable : chosen) {
            if (variable.startsWith("GENERATED_"))
                generated = true;
        }
        if (generated)
            chosen << ProString("SOURCES") << ProString("HEADERS") << ProString("FORMS");
        const ProStringList inputs = p->values(ProVarName(name + ZvString::fromLatin1(".input")));
        for (const ProString &input : inputs) {
            // A copy, because the removal below can shorten the very list the input names, for
            // example when FORMS is both input and searched.
            const ProStringList files = p->values(ProVarName(input.toString()));
            for (const ProString &file : files) {
                const ZvString expanded = toForwardSlashes(expandExtraCompilerVariables(
                        output.toString(), ZvStringList() << file.toString(), ZvStringList(), QuoteNone));
                // Only the file name counts, not the output's directory: for "gen/ui_form.h" the
                // entries "ui_form.h" and "src/ui_form.h" are removed. The "/" in suffix keeps
                // "my_ui_form.h", which merely ends the same way.
                const ZvString part = expanded.section(ZvChar(u'/'), -1);
                const ZvString suffix = ZvString(ZvChar(u'/')) + part;
                for (const ProString &variable : chosen) {
                    ProStringList &list = p->values(ProVarName(variable.toString()));
                    // The index moves on only when nothing was removed: after remove(i) the next
                    // entry stands at i and would be skipped.
                    for (int i = 0; i < list.size();) {
                        const ZvString value = list.at(i).toString();
                        if (value == part || value.endsWith(suffix))
                            list.remove(i);
                        else
                            ++i;
                    }
                }
            }
        }
    }
}

// Fills SUBDIRS from the same named entries the file scan started with. A directory holding a
// project file of its own name is recorded as the directory; in others the project files are
// recorded one by one. Recursion works by appending to the worklist, not by calling itself.
void ProjectGenerator::searchSubprojects()
{
    CobbleProject *p = project();
    const ZvString &sep = Option::dirSeparator;
    ProStringList &subdirs = p->values(strSUBDIRS);
    ZvStringList worklist = Option::projectDirs;
    if (Option::doPwd)
        worklist.prepend(ZvString(ZvChar(u'.')));
    // The project file being written may lie in a directory searched here; it is compared with
    // each candidate below so that the project does not list itself.
    const ZvString out = fixifyPath(Option::output.fileName());
    for (int i = 0; i < worklist.size(); ++i) {
        const ZvString entry = worklist.at(i);
        const ZvFileInfo info = fileInfoCached(entry);
        if (info.exists()) {
            // A plain file among the entries has no part in this search, which looks for
            // directories.
            if (!info.isDir())
                continue;
            const ZvString dir = fixifyPath(entry, PathFixFromOutput);
            // The directory's name is used twice: "gui" is looked up as "gui/gui" plus the project
            // extension.
            const ZvString own = info.filePath() + '/' + info.fileName() + Option::proExtension;
            if (fileExists(own) && !subdirs.contains(dir, Vela::CaseInsensitive)) {
                subdirs.append(ProString(dir));
            } else {
                for (const ZvString &file : projectFilesOf(this, dir)) {
                    ZvString candidate;
                    // Joins without a doubled or needless part: "." and "a.pro" give "a.pro",
                    // "gui/" gives "gui/a.pro", and "gui" gets the "/" put in.
                    if (dir == ZvLatin1String("."))
                        candidate = file;
                    else if (dir.isEmpty() || dir.endsWith(ZvChar(u'/')))
                        candidate = dir + file;
                    else
                        candidate = dir + '/' + file;
                    if (!subdirs.contains(candidate, Vela::CaseInsensitive) && !out.endsWith(candidate))
                        subdirs.append(ProString(candidate));
                }
            }
            if (Option::recursive) {
                for (const ZvString &sub : subdirectoriesOf(this, dir)) {
                    const ZvString next = fixifyPath(dir.isEmpty() ? sub : dir + '/' + sub);
                    appendUnique(worklist, next);
                }
            }
        } else {
            // A pattern is matched against directories here, while scanForFiles matches it against
            // files: "lib*" finds the directory "libcore" and not a file "lib.cpp".
            const int s = entry.lastIndexOf(sep);
            const ZvString dir = s >= 0 ? entry.left(s + sep.length()) : ZvString();
            const ZvString pattern = s >= 0 ? entry.mid(s + sep.length()) : entry;
            const ZvStringList names = ZvDir(dir.isEmpty() ? ZvString(ZvChar(u'.')) : dir)
                                               .entryList(ZvDir::nameFiltersFromString(pattern),
                                                          ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot);
            for (const ZvString &name : names) {
                if (zvIsRefusedFileName(name)) {
                    zvWarnRefusedFileName(toForwardSlashes(fixifyPath(dir + name)), "project scan");
                    continue;
                }
                const ZvString sub = fixifyPath(dir + name);
                // The disk is asked with the path as the entry spells it, while sub, the adjusted
                // form, is what goes into SUBDIRS.
                const ZvFileInfo subInfo = fileInfoCached(dir + name);
                const ZvString own = subInfo.filePath() + '/' + subInfo.fileName() + Option::proExtension;
                if (fileExists(own) && !subdirs.contains(sub, Vela::CaseSensitive)) {
                    subdirs.append(ProString(sub));
                } else {
                    const ZvString buildOutput = Option::outputDir + Option::output.fileName();
                    for (const ZvString &file : projectFilesOf(this, sub)) {
                        const ZvString candidate = sub + '/' + file;
                        if (!subdirs.contains(candidate, Vela::CaseInsensitive) && sub + file != buildOutput)
                            subdirs.append(ProString(candidate));
                    }
                }
                // Only queued: its subdirectories are listed by the branch for existing
                // directories when the loop gets to it.
                if (Option::recursive)
                    appendUnique(worklist, sub);
            }
        }
    }
}

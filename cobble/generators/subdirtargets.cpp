// The records of a "subdirs" project: one per SUBDIRS entry, from the entry
// and the settings under its key base.
#include "generators/makefilegenerator.h"
#include "generators/makefilenames.h"
#include "generators/subdirtarget.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"

namespace {

// Every character but letters, digits and "_" becomes "-".
ZvString subdirKeyBase(const ZvString &text)
{
    ZvString result;
    result.reserve(text.length());
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Only ASCII letters and digits pass, and each other character is replaced one for one:
        // "src/gui.pro" becomes "src-gui-pro".
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        result += kept ? text.at(i) : ZvChar(u'-');
    }
    return result;
}

ZvString fixedEntryPath(const ZvString &path)
{
    // Leaves the path with the target's separators, which the splitting at Option::dirSeparator in
    // collectSubdirTargets relies on.
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

} // namespace

// Returns records allocated with new, which the caller must delete. They keep the order of
// SUBDIRS, on which ordered builds depend. An entry that cannot be used is dropped with a warning
// and the others go on.
ZvList<SubdirTarget *> MakefileGenerator::collectSubdirTargets()
{
    CobbleProject *p = project();
    const ZvString &sep = Option::dirSeparator;
    const auto key = [](const ZvString &base, const char *suffix) {
        return ProVarName(base + ZvString::fromLatin1(suffix));
    };
    ZvList<SubdirTarget *> targets;
    const ZvDir outputDir(Option::outputDir);
    const ZvString ownName = ownMakefileName();
    // Cleaned and absolute, so that it can be compared as text with each sub-project's makefile.
    // It is empty when the own name is not known, which turns that test off.
    const ZvString ownMakefile = ownName.isEmpty() ? ZvString() : ZvDir::cleanPath(outputDir.absoluteFilePath(ownName));
    const ProStringList subdirs = p->values(ProVarName("SUBDIRS"));
    for (const ProString &subdir : subdirs) {
        const ZvString entry = subdir.toString();
        const ZvString base = subdirKeyBase(entry);
        SubdirTarget *st = new SubdirTarget;
        st->name = entry;
        // Appended before the checks, so a rejected entry is the last element: both early exits
        // remove that one and delete the record.
        targets.append(st);

        ZvString path;
        bool namesFile;
        // .file wins over .subdir, and the entry itself counts only when neither is set. It is
        // then taken as a project file if it ends in the project extension, and as a directory
        // otherwise.
        if (!p->isEmpty(key(base, ".file"))) {
            if (!p->isEmpty(key(base, ".subdir")))
                warnMessage(Option::WarnLogic, "Cannot assign both file and subdir for subdir %s",
                            entry.toLatin1().constData());
            path = p->firstValue(key(base, ".file")).toString();
            namesFile = true;
        } else if (!p->isEmpty(key(base, ".subdir"))) {
            path = p->firstValue(key(base, ".subdir")).toString();
            namesFile = false;
        } else {
            path = entry;
            namesFile = entry.endsWith(Option::proExtension);
        }
        const ZvString file = fixedEntryPath(path);
        if (namesFile) {
            // "gui/app.pro" splits into the directory "gui/" and the file "app.pro". A bare
            // "app.pro" leaves the directory empty.
            const int slash = file.lastIndexOf(sep);
            if (slash >= 0) {
                st->sourceDir = file.left(slash + sep.length());
                st->projectFile = file.mid(slash + sep.length());
            } else {
                st->projectFile = file;
            }
        } else {
            st->sourceDir = file;
            // A directory is expected to hold a project file of its own name: "src/gui" gives
            // "gui" plus the extension. With subdir_first_pro no name is set, and the rules for
            // this record then run no cobble.
            if (!file.isEmpty() && !p->isConfigActive(ProString("subdir_first_pro"))) {
                const ZvString last = file.section(sep, -1);
                if (last.isEmpty()) {
                    warnMessage(Option::WarnLogic, "Ignoring invalid SUBDIRS entry %s", entry.toLatin1().constData());
                    targets.removeAt(targets.size() - 1);
                    delete st;
                    continue;
                }
                st->projectFile = last + Option::proExtension;
            }
        }
        // The check for an empty separator matters: chopping nothing would never end the loop.
        while (!sep.isEmpty() && st->sourceDir.endsWith(sep))
            st->sourceDir.chop(sep.length());
        // A relative directory serves unchanged below the output directory, while an absolute one
        // is mapped from the source side.
        if (fileInfoCached(st->sourceDir).isRelative())
            st->buildDir = st->sourceDir;
        else
            st->buildDir = fixifyPath(st->sourceDir, PathFixFromOutput | PathFixToProject, true);

        if (!p->isEmpty(key(base, ".makefile"))) {
            st->makefile = p->firstValue(key(base, ".makefile")).toString();
        } else {
            st->makefile = ZvString::fromLatin1("Makefile");
            // The plain name is used only when the project file is named after its directory.
            // "gui/app.pro" gets "Makefile.app", so several projects in one directory do not
            // overwrite each other's makefile.
            if (!st->projectFile.isEmpty()
                && st->projectFile != st->sourceDir.section(sep, -1) + Option::proExtension)
                st->makefile += ZvChar(u'.')
                        + st->projectFile.left(st->projectFile.length() - Option::proExtension.length());
        }

        // A sub-project whose makefile is this very one ("." or the
        // project's own directory) would run it again, and so on without
        // end: it is left out.
        if (!ownMakefile.isEmpty()) {
            // An empty build directory is written as ".", since a separator directly after nothing
            // would name the root.
            const ZvString dir = st->buildDir.isEmpty() ? ZvString(ZvChar(u'.')) : st->buildDir;
            const ZvString subMakefile = ZvDir::cleanPath(
                    outputDir.absoluteFilePath(Option::fixPathString(dir + sep + st->makefile,
                                                                     Option::FixPathToNormalSeparators)));
            if (subMakefile == ownMakefile) {
                warnMessage(Option::WarnLogic, "Ignoring SUBDIRS entry %s: its makefile is this project's own",
                            zvTextForMessage(entry).toLocal8Bit().constData());
                targets.removeAt(targets.size() - 1);
                delete st;
                continue;
            }
        }

        const ProStringList depends = p->values(key(base, ".depends"));
        for (const ProString &depend : depends) {
            // Depends are looked up by the text of the entry. One that is not in SUBDIRS becomes a
            // bare rule name without the "sub-" prefix.
            const int found = subdirs.indexOf(depend);
            if (found < 0) {
                st->depends.append(ProString(subdirKeyBase(depend.toString())));
                continue;
            }
            const ZvString other = subdirs.at(found).toString();
            const ZvString otherBase = subdirKeyBase(other);
            if (!p->isEmpty(key(otherBase, ".target"))) {
                st->depends.append(p->firstValue(key(otherBase, ".target")));
                continue;
            }
            // The name built here has to match the target the other record gets, or make would
            // look for a rule that does not exist. For a plain entry "src/gui" both places give
            // "sub-src-gui".
            ZvString x = fixedEntryPath(other);
            if (!p->isEmpty(key(otherBase, ".file")))
                x = p->firstValue(key(otherBase, ".file")).toString();
            else if (!p->isEmpty(key(otherBase, ".subdir")))
                x = p->firstValue(key(otherBase, ".subdir")).toString();
            st->depends.append(ProString(ZvString::fromLatin1("sub-") + subdirKeyBase(x)));
        }

        // An explicit .target is taken as it is, without the character mapping. The prefix "sub-"
        // passes through the mapping unchanged.
        if (!p->isEmpty(key(base, ".target")))
            st->target = p->firstValue(key(base, ".target")).toString();
        else
            st->target = subdirKeyBase(ZvString::fromLatin1("sub-") + file);
    }
    return targets;
}

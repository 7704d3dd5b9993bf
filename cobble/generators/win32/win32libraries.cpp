// Windows library search, the meta file of a versioned library and the
// Windows naming of targets.
#include "generators/win32/win32makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/zvmergedoptions.h"

#include <vector>

namespace {

// One entry of the library search list.
struct ZvLibraryDirectory
{
    // Searches join givenName() into what goes to the makefile, while localName() is used for the
    // file checks on disk.
    LocalFileName name;
    // Set for entries from COBBLE_DEFAULT_LIBDIRS. A library found by extension in such a
    // directory is written as a bare file name, without its path.
    bool isDefault = false;
};

// Compares the names as given, so two spellings of one directory count as two entries. The first
// match wins, and -1 means that there is none.
int indexOfDirectory(const std::vector<ZvLibraryDirectory> &dirs, const ZvString &written)
{
    for (size_t i = 0; i < dirs.size(); ++i) {
        if (dirs[i].name.givenName() == written)
            return int(i);
    }
    return -1;
}

} // namespace

// Turns library flags into file names, variable by variable. The directory list and its insert
// position are shared by the four variables, so a path given in LIBS also serves names in
// COBBLE_LIBS. A flag takes effect from its own place on: a name is not looked up in a path that
// follows it. A name found nowhere keeps its word, and the result is still true.
bool Win32MakefileGenerator::resolveLibraries(bool linkPrl, bool mergeFlags)
{
    CobbleProject *p = project();
    ProStringList extensions = p->values(ProVarName("COBBLE_LIB_EXTENSIONS"));
    if (extensions.isEmpty())
        extensions = p->values(ProVarName("COBBLE_EXTENSION_STATICLIB"));

    std::vector<ZvLibraryDirectory> dirs;
    const ProStringList defaults = p->values(ProVarName("COBBLE_DEFAULT_LIBDIRS"));
    for (const ProString &dir : defaults)
        dirs.push_back({ LocalFileName(dir.toString()), true });
    // Entries before this index came from path flags, those from it on are defaults. With default
    // D, the flags -La and -Lb give a, b, D and an index of 2.
    int insertAt = 0;

    static const char *const variables[] = { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" };
    for (const char *variable : variables) {
        // Worked on as a copy: reading meta files adds project variables.
        ProStringList words = p->values(ProVarName(variable));
        for (int i = 0; i < words.size();) {
            ProString argument;
            const LibFlagKind kind = classifyLibFlag(words.at(i), &argument);
            if (kind == LibraryPath) {
                const LocalFileName dir(argument.toString());
                const int found = indexOfDirectory(dirs, dir.givenName());
                // A directory already added by a flag loses its second word, and i stays put
                // because the next word has moved into its place. A match among the defaults does
                // not count: the directory is inserted again in front, and libraries found there
                // are then written with their path.
                if (found >= 0 && found < insertAt) {
                    words.erase(words.begin() + i);
                    continue;
                }
                dirs.insert(dirs.begin() + insertAt++, { dir, false });
                // Path flags of other spellings become -L here, the form that the merge below and
                // fixLibFlag() test for.
                words[i] = ProString(ZvString::fromLatin1("-L") + dir.givenName());
            } else if (kind == LibraryName) {
                const ZvString name = argument.toString();
                // For the name foo the variable is COBBLE_FOO_VERSION_OVERRIDE. If it holds 5 and
                // the extension is lib, the file looked for is foo5.lib; when it is unset the
                // suffix is empty.
                const ZvString suffix =
                        p->firstValue(ProVarName(ZvString::fromLatin1("COBBLE_") + name.toUpper()
                                                 + ZvString::fromLatin1("_VERSION_OVERRIDE")))
                                .toString();
                // The directory decides before the kind of file: in one directory the meta file is
                // tried first, then the extensions in order. A plain library in an earlier
                // directory therefore beats a meta file in a later one.
                for (const ZvLibraryDirectory &dir : dirs) {
                    ZvString candidate = dir.name.givenName() + Option::dirSeparator + name;
                    if (linkPrl && processPrlFileFor(candidate, true)) {
                        words[i] = ProString(candidate);
                        break;
                    }
                    bool found = false;
                    for (const ProString &ext : extensions) {
                        const ZvString file = name + suffix + ZvString::fromLatin1(".") + ext.toString();
                        if (fileInfoCached(dir.name.localName() + ZvString::fromLatin1("/") + file).exists()) {
                            words[i] = ProString(dir.isDefault ? file : candidate + suffix + ZvString::fromLatin1(".")
                                                                                 + ext.toString());
                            found = true;
                            break;
                        }
                    }
                    if (found)
                        break;
                }
            } else if (kind == PlainFile && linkPrl) {
                ZvString library = words.at(i).toString();
                // A relative file is tried under the directories in search order, an absolute one
                // as it stands. Without a meta file the word is left unchanged.
                if (ZvFileInfo(library).isRelative()) {
                    for (const ZvLibraryDirectory &dir : dirs) {
                        ZvString candidate = dir.name.givenName() + Option::dirSeparator + library;
                        if (processPrlFileFor(candidate, false)) {
                            words[i] = ProString(candidate);
                            break;
                        }
                    }
                } else if (processPrlFileFor(library, false)) {
                    words[i] = ProString(library);
                }
            }
            // The libraries the meta file lists follow their word and are
            // not walked again.
            ProStringList &current = p->values(ProVarName("COBBLE_CURRENT_PRL_LIBS"));
            // Copied and cleared at once, so the next word does not take over these libraries. If
            // a in "a b" lists x and y, the words become "a x y b" and i points at b.
            const ProStringList listed = current;
            current.clear();
            ++i;
            for (const ProString &lib : listed)
                words.insert(i++, lib);
        }
        if (mergeFlags) {
            // Path flags keep their first place, since the search order depends on it. Other words
            // keep their last: "a b a" becomes "b a", which leaves a library behind the ones that
            // use it.
            ZvMergedOptions merged;
            for (const ProString &word : words) {
                if (word.startsWith("-L")) {
                    if (!merged.contains(word))
                        merged.append(word);
                } else {
                    merged.removeAll(word);
                    merged.append(word);
                }
            }
            words = merged.take();
        }
        p->values(ProVarName(variable)) = words;
    }
    return true;
}

// Tries the full name first, then once more without its trailing digits.
bool Win32MakefileGenerator::readPrlFile(ZvString &library, const ZvString &fileName,
                                         const ZvString &pathWithoutExtension, int fileNameOffset)
{
    if (MakefileGenerator::readPrlFile(library, fileName, pathWithoutExtension, fileNameOffset))
        return true;
    // foo5 falls back to foo; a name of digits only has nothing to fall back to.
    const int length = pathWithoutExtension.length();
    if (length == 0 || !pathWithoutExtension.at(length - 1).isDigit())
        return false;
    // Drops the whole run of digits at once: libs\foo12 is retried as libs\foo, not as foo1. The
    // offset stops the scan at the start of the file name, so digits or letters of the directory
    // are not touched.
    for (int i = length - 1; i >= fileNameOffset && i >= 0; --i) {
        if (!pathWithoutExtension.at(i).isDigit()) {
            return MakefileGenerator::readPrlFile(library, fileName, pathWithoutExtension.left(i + 1),
                                                  fileNameOffset);
        }
    }
    return false;
}

// Sets TARGET_EXT and, where a name is given, the prefix of TARGET and the name in LIB_TARGET. The
// extension is kept apart from TARGET; users join the two.
void Win32MakefileGenerator::fixTargetExtension()
{
    CobbleProject *p = project();
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    // Looked up anew each time: adding a variable may move the others.
    auto values = [p](const char *name) -> ProStringList & { return p->values(ProVarName(name)); };
    const bool named = !p->isEmpty(ProVarName("TARGET"));
    if (!p->isEmpty(ProVarName("COBBLE_APP_FLAG"))) {
        values("TARGET_EXT").append(ProString(ZvString::fromLatin1(".exe")));
    } else if (p->isConfigActive(ProString("shared"))) {
        // A library without a name only gets its extension.
        if (named)
            values("LIB_TARGET").prepend(ProString(first("COBBLE_PREFIX_STATICLIB") + first("TARGET")
                                                   + first("TARGET_VERSION_EXT") + ZvString::fromLatin1(".")
                                                   + first("COBBLE_EXTENSION_STATICLIB")));
        // With TARGET foo, version extension 5, extensions dll and lib and no prefixes, TARGET_EXT
        // becomes 5.dll and LIB_TARGET foo5.lib.
        values("TARGET_EXT").append(ProString(first("TARGET_VERSION_EXT") + ZvString::fromLatin1(".") + first("COBBLE_EXTENSION_SHLIB")));
        if (named) {
            // TARGET takes its prefix after LIB_TARGET was built from the plain name; the other
            // way round, the import library would carry both prefixes.
            const ZvString target = first("COBBLE_PREFIX_SHLIB") + first("TARGET");
            values("TARGET")[0] = ProString(target);
        }
    } else {
        values("TARGET_EXT").append(ProString(ZvString::fromLatin1(".") + first("COBBLE_EXTENSION_STATICLIB")));
        if (named) {
            const ZvString target = first("COBBLE_PREFIX_STATICLIB") + first("TARGET");
            values("TARGET")[0] = ProString(target);
            // Here TARGET already has its prefix and TARGET_EXT its extension, so both must be set
            // before this line. No version extension goes into a static library's name.
            values("LIB_TARGET").prepend(ProString(first("TARGET") + first("TARGET_EXT")));
        }
    }
}

// The Windows generators over arbitrary values of the variables they read:
// the common generator's variable post-processing, library search, sections
// and install commands, and the MinGW and NMake dialects' preparation and
// whole makefiles, must end without a crash or a hang. The first byte picks
// the separator and the generator; each input line is one variable: its
// first byte picks the name, the rest are its values separated by blanks.
// The process ends it would take are only recorded.
#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/win32/mingwmakefilegenerator.h"
#include "generators/win32/nmakemakefilegenerator.h"
#include "generators/win32/win32makefilegenerator.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"

#include "serialization/zvtextstream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class FuzzDialect : public Win32MakefileGenerator
{
public:
    void init() override { normalizeVariables(); }
};

const char *const names[] = {
    "TEMPLATE", "TARGET", "CONFIG", "VERSION", "TARGET_VERSION_EXT", "VER_MAJ", "COBBLE_PROJECT_NAME",
    "COBBLE_INCDIR", "COBBLE_INCDIR_POST", "COBBLE_LIBDIR", "COBBLE_LIBDIR_POST", "LIBS", "LIBS_PRIVATE",
    "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE", "COBBLE_DEFAULT_LIBDIRS", "COBBLE_LIB_EXTENSIONS", "DESTDIR",
    "DLLDESTDIR", "OBJECTS_DIR", "OBJECTS", "SOURCES", "GENERATED_SOURCES", "INCLUDEPATH", "RC_FILE",
    "RES_FILE", "RC_ICONS", "RC_LANG", "RC_CODEPAGE", "RC_DEFINES", "RC_INCLUDEPATH", "COBBLE_TARGET_DESCRIPTION",
    "COBBLE_TARGET_COMPANY", "COBBLE_MANIFEST", "COBBLE_WRITE_DEFAULT_RC", "DEFINES", "PRL_EXPORT_DEFINES",
    "CLEAN_FILES", "COBBLE_CLEAN", "COBBLE_DISTCLEAN", "target.path", "target.targets", "target.CONFIG",
    "dlltarget.path", "COBBLE_EXTENSION_SHLIB", "COBBLE_EXTENSION_STATICLIB", "COBBLE_PREFIX_SHLIB",
    "COBBLE_PREFIX_STATICLIB", "COBBLE_APP_FLAG", "DISTFILES", "HEADERS", "TRANSLATIONS", "LIB_TARGET",
    "COBBLE_FOO_VERSION_OVERRIDE", "COBBLE_CFLAGS_APP", "COBBLE_LFLAGS_SHLIB",
    // The dialects' own.
    "PRECOMPILED_HEADER", "PRECOMPILED_DIR", "COBBLE_LINK_OBJECT_MAX", "COBBLE_LINK_OBJECT_SCRIPT", "BUILD_NAME",
    "MAKEFILE", "MSVC_VER", "VERSION_PE_HEADER", "DEF_FILE", "COBBLE_LINK_O_FLAG", "COBBLE_CC_O_FLAG",
    "COBBLE_RUN_CC", "COBBLE_RUN_CXX", "COBBLE_RUN_CC_IMP", "COBBLE_RUN_CXX_IMP", "COBBLE_RUN_CC_IMP_BATCH",
    "COBBLE_RUN_CXX_IMP_BATCH", "COBBLE_LFLAGS", "UI_DIR", "UI_SOURCES_DIR", "MINGW_IMPORT_LIB", "COBBLE_PRE_LINK",
    "COBBLE_POST_LINK", "COBBLE_LIB", "PRE_TARGETDEPS", "POST_TARGETDEPS", "ALL_DEPS", "SUBDIRS",
};

// Values that end up in the name of a file the generators write (the
// resource script, the object script): the target, its prefixes, the
// project name that becomes MAKEFILE, the build and script names.
bool namesWrittenFile(const std::string &name)
{
    return name == "TARGET" || name == "BUILD_NAME" || name == "MAKEFILE" || name == "COBBLE_LINK_OBJECT_SCRIPT"
           || name == "COBBLE_PROJECT_NAME" || name == "COBBLE_PREFIX_SHLIB" || name == "COBBLE_PREFIX_STATICLIB";
}

int exits = 0;
void recordExit(int)
{
    ++exits;
}

CobbleGlobals *globals;
CobbleFileStore *store;
ProParseCache *cache;
CobbleParser *parser;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    clearenv();
    char dir[] = "/tmp/win32vars_fuzz.XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        abort();
    globals = new CobbleGlobals;
    store = new CobbleFileStore;
    cache = new ProParseCache;
    parser = new CobbleParser(cache, store, &Option::evalHandler);
    Option::globals = globals;
    Option::fileStore = store;
    Option::parser = parser;
    Option::mode = Option::ModeGenerateMakefile;
    Option::warnLevel = Option::WarnNone;
    Option::outputDir = ZvString::fromLocal8Bit(dir);
    Option::resExtension = ZvString::fromLatin1(".res");
    setCurrentWorkingDir(Option::outputDir);
    Win32MakefileGenerator::setExitFunctionForTesting(recordExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192)
        return 0;
    Option::dirSeparator = ZvString::fromLatin1(size && (data[0] & 1) ? "/" : "\\");
    CobbleProject project;
    project.values(ProVarName("OUT_PWD")) = ProStringList(ProString(Option::outputDir));
    project.values(ProVarName("TARGET")) = ProStringList(ProString("t"));
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && data[end] != '\n')
            ++end;
        if (end > at) {
            const char *name = names[data[at] % (sizeof(names) / sizeof(names[0]))];
            std::string rest(reinterpret_cast<const char *>(data) + at + 1, end - at - 1);
            // The scripts are written beside the makefile: their names stay
            // plain so that runs stay in the scratch directory.
            if (namesWrittenFile(name)) {
                for (char &c : rest)
                    c = (c == '/' || c == '\\' || c == ':' || c == '.') ? '_' : c;
            }
            ProStringList &values = project.values(ProVarName(name));
            values.clear();
            size_t word = 0;
            for (size_t i = 0; i <= rest.size(); ++i) {
                if (i == rest.size() || rest[i] == ' ') {
                    if (i > word)
                        values.append(ProString(ZvString::fromLatin1(rest.data() + word, int(i - word))));
                    word = i + 1;
                }
            }
        }
        at = end + 1;
    }
    // Meta files are written where the project says: not from here.
    project.values(ProVarName("CONFIG")).removeAll(ProString("create_pc"));
    project.values(ProVarName("CONFIG")).removeAll(ProString("create_prl"));
    // A sub-project list would make a makefile per entry.
    project.values(ProVarName("SUBDIRS")).clear();
    const int kind = size ? (data[0] >> 1) % 3 : 0;
    if (kind == 1 || kind == 2) {
        MakefileGenerator *generator = kind == 1 ? static_cast<MakefileGenerator *>(new MingwMakefileGenerator)
                                                 : static_cast<MakefileGenerator *>(new NmakeMakefileGenerator);
        generator->setNoIO(true);
        generator->attachProject(&project);
        ZvString text;
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        generator->writeMakefile(t);
        generator->targetInstallCommands(ZvString::fromLatin1("target"));
        generator->targetInstallCommands(ZvString::fromLatin1("dlltarget"));
        t.flush();
        delete generator;
        return 0;
    }
    {
        FuzzDialect generator;
        generator.setNoIO(true);
        generator.attachProject(&project);
        ZvString text;
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        generator.writeStandardSections(t);
        generator.targetInstallCommands(ZvString::fromLatin1("target"));
        generator.targetInstallCommands(ZvString::fromLatin1("dlltarget"));
        t.flush();
    }
    return 0;
}

// The NMake dialect: its preparation of the project, the precompiled-header
// options in the compile commands, the makefile body, sub-make calls and the
// install of the program database.
#include "generators/win32/nmakemakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// %1, %2 and %3 of pattern replaced in one pass, so that a replacement
// holding a marker is not replaced again.
ZvString substituted(const char *pattern, const ZvString &one, const ZvString &two, const ZvString &three)
{
    const ZvString text = latin1(pattern);
    ZvString result;
    for (int i = 0; i < text.length(); ++i) {
        if (text.at(i) == ZvChar(u'%') && i + 1 < text.length()) {
            const ZvChar digit = text.at(i + 1);
            if (digit == ZvChar(u'1') || digit == ZvChar(u'2') || digit == ZvChar(u'3')) {
                result += digit == ZvChar(u'1') ? one : digit == ZvChar(u'2') ? two : three;
                ++i;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}

bool isBlank(ZvChar c)
{
    return c == ZvChar(u' ') || c == ZvChar(u'\t');
}

// Every "-c" that stands as a word of command replaced by options: a path
// such as "-Ifoo-cache" holds the two characters but is no compile switch.
ZvString withCompileSwitchReplaced(const ZvString &command, const ZvString &options)
{
    ZvString result;
    const int n = command.length();
    for (int i = 0; i < n; ++i) {
        if (command.at(i) == ZvChar(u'-') && i + 1 < n && command.at(i + 1) == ZvChar(u'c')
            && (i == 0 || isBlank(command.at(i - 1))) && (i + 2 == n || isBlank(command.at(i + 2)))) {
            result += options;
            ++i;
            continue;
        }
        result += command.at(i);
    }
    return result;
}

bool isCName(const ProVarName &name)
{
    return name == "COBBLE_RUN_CC_IMP_BATCH" || name == "COBBLE_RUN_CC_IMP" || name == "COBBLE_RUN_CC";
}

bool isCxxName(const ProVarName &name)
{
    return name == "COBBLE_RUN_CXX_IMP_BATCH" || name == "COBBLE_RUN_CXX_IMP" || name == "COBBLE_RUN_CXX";
}

} // namespace

NmakeMakefileGenerator::~NmakeMakefileGenerator() = default;

void NmakeMakefileGenerator::init()
{
    CobbleProject *p = project();
    auto values = [p](const char *name) -> ProStringList & { return p->values(ProVarName(name)); };
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    if (templ == "app") {
        values("COBBLE_APP_FLAG").append(ProString("1"));
    } else if (templ == "lib") {
        values("COBBLE_LIB_FLAG").append(ProString("1"));
    } else if (templ == "subdirs") {
        MakefileGenerator::init();
        if (p->isEmpty(ProVarName("MAKEFILE")))
            values("MAKEFILE").append(ProString("Makefile"));
        return;
    }

    // A resource script that cobble writes goes with the makefile on
    // distclean; one the project gives stays.
    const bool givenResourceScript = !p->isEmpty(ProVarName("RC_FILE"));
    normalizeVariables();
    if (!givenResourceScript && !p->isEmpty(ProVarName("RC_FILE"))) {
        const ZvString script = fixifyPath(p->firstValue(ProVarName("RC_FILE")).toString());
        values("COBBLE_DISTCLEAN").append(ProString(script));
    }
    {
        const ProStringList resources = values("RES_FILE");
        values("LIBS").append(resources);
    }
    if (!p->isEmpty(ProVarName("DEF_FILE"))) {
        const ZvString defFile = fixifyPath(first("DEF_FILE"));
        values("COBBLE_LFLAGS").append(ProString(latin1("/DEF:") + escapeFilePath(defFile)));
        // The exports are the link's input: a changed file links again.
        if (!p->isConfigActive(ProString("staticlib")))
            values("POST_TARGETDEPS").append(ProString(defFile));
    }

    // The image version holds a major and a minor number only.
    ZvString version = first("VERSION_PE_HEADER");
    if (version.isEmpty()) {
        version = first("VERSION");
        const int firstDot = version.indexOf(ZvChar(u'.'));
        const int secondDot = firstDot < 0 ? -1 : version.indexOf(ZvChar(u'.'), firstDot + 1);
        if (secondDot >= 0)
            version.truncate(secondDot);
        // The linker takes a number or two numbers with a dot between them.
        int numeric = 0;
        auto isDigit = [&version](int i) { return i < version.size() && version.at(i).unicode() >= u'0'
                                                  && version.at(i).unicode() <= u'9'; };
        while (isDigit(numeric))
            ++numeric;
        if (numeric > 0 && numeric < version.size() && version.at(numeric) == ZvChar(u'.') && isDigit(numeric + 1)) {
            ++numeric;
            while (isDigit(numeric))
                ++numeric;
        }
        version.truncate(numeric);
    }
    if (!version.isEmpty())
        values("COBBLE_LFLAGS").append(ProString(latin1("/VERSION:") + version));

    if (p->isEmpty(ProVarName("COBBLE_LINK_O_FLAG")))
        values("COBBLE_LINK_O_FLAG").append(ProString("/OUT:"));

    MakefileGenerator::init();

    m_pchHeader = first("PRECOMPILED_HEADER");
    m_cxxPchEnabled = !m_pchHeader.isEmpty() && p->isConfigActive(ProString("precompile_header"));
    m_cPchEnabled = !m_pchHeader.isEmpty() && p->isConfigActive(ProString("precompile_header_c"));
    const bool clangCl = p->isConfigActive(ProString("clang_cl"));
    const ZvString pchBase = joinedValue(ProVarName("PRECOMPILED_DIR")) + first("TARGET");
    if (m_cxxPchEnabled) {
        m_cxxPchObject = pchBase + latin1("_pch") + Option::objExtension;
        m_cxxPchFile = pchBase + latin1("_pch.pch");
        // clang-cl writes no object beside the precompiled header.
        if (!clangCl)
            values("OBJECTS").append(ProString(m_cxxPchObject));
        values("COBBLE_CLEAN").append(ProString(m_cxxPchFile));
        values("PRECOMPILED_OBJECT") = ProStringList(ProString(m_cxxPchObject));
        values("PRECOMPILED_PCH") = ProStringList(ProString(m_cxxPchFile));
    }
    if (m_cPchEnabled) {
        m_cPchObject = pchBase + latin1("_pch_c") + Option::objExtension;
        m_cPchFile = pchBase + latin1("_pch_c.pch");
        if (!clangCl)
            values("OBJECTS").append(ProString(m_cPchObject));
        values("COBBLE_CLEAN").append(ProString(m_cPchFile));
        values("PRECOMPILED_OBJECT_C") = ProStringList(ProString(m_cPchObject));
        values("PRECOMPILED_PCH_C") = ProStringList(ProString(m_cPchFile));
    }

    const ZvFileInfo targetInfo(first("DESTDIR") + first("TARGET") + first("TARGET_EXT"));
    const ZvString base = targetInfo.path() + latin1("/") + targetInfo.completeBaseName();
    if (templ == "lib" && p->isConfigActive(ProString("shared"))) {
        values("COBBLE_CLEAN").append(ProString(base + latin1(".exp")));
        values("COBBLE_DISTCLEAN").append(ProString(base + latin1(".lib")));
    }
    if (p->isConfigActive(ProString("debug_info"))) {
        const ZvString distributed = base + latin1(".pdb");
        // A static library carries its program database beside it; the
        // linker of a program or DLL makes its own from the compiler's.
        const ZvString compilers = p->isConfigActive(ProString("staticlib"))
                                           ? distributed
                                           : joinedValue(ProVarName("OBJECTS_DIR")) + first("TARGET") + latin1(".vc.pdb");
        const ProString option(latin1("/Fd") + escapeFilePath(compilers));
        values("COBBLE_CFLAGS").append(option);
        values("COBBLE_CXXFLAGS").append(option);
        values("COBBLE_CLEAN").append(ProString(compilers));
        values("COBBLE_DISTCLEAN").append(ProString(distributed));
    }
    if (p->isConfigActive(ProString("debug"))) {
        values("COBBLE_CLEAN").append(ProString(base + latin1(".ilk")));
        values("COBBLE_CLEAN").append(ProString(base + latin1(".idb")));
    }
    if (p->isEmpty(ProVarName("COBBLE_APP_FLAG")) && p->isConfigActive(ProString("dll"))) {
        ProStringList &defines = values("DEFINES");
        if (!defines.contains("_WINDLL"))
            defines.append(ProString("_WINDLL"));
    }
}

namespace {

// NMake reads "#" as a comment, "$" as a macro and "^" as its escape
// anywhere in a makefile; a name keeps them through "^#", "$$" and "^^",
// except that between double quotes a caret stands for itself. A "$("
// opens a macro that the makefile itself names. In a command "%" starts a
// file-name specifier, and "%%" is one "%".
ZvString nmakeEscaped(const ZvString &text, bool command)
{
    ZvString result;
    result.reserve(text.size());
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'"')
            quoted = !quoted;
        if (c == u'#' || (c == u'^' && !quoted))
            result += ZvChar(u'^');
        else if (c == u'$' && !(i + 1 < text.size() && text.at(i + 1) == ZvChar(u'(')))
            result += ZvChar(u'$');
        else if (c == u'%' && command)
            result += ZvChar(u'%');
        result += text.at(i);
    }
    return result;
}

// Whether the unit at index at of text is escaped already, as NMake reads
// it: outside double quotes a caret escapes it when an odd run of carets
// stands before it (NMake reads "^^" as one caret), between them any caret
// just before it does.
bool escapedByCaret(const ZvString &text, int at, bool quoted)
{
    int carets = 0;
    while (at - carets > 0 && text.at(at - carets - 1) == ZvChar(u'^'))
        ++carets;
    return quoted ? carets > 0 : carets % 2 == 1;
}

} // namespace

// NMake reads a "#" anywhere in a line as its comment, and a backslash that
// closes the line as a continued line; a caret escapes either. The value is
// NMake's text ("$" its macros, "^" its escape), and what is escaped already
// (the names of escapeFilePath) stays as it is.
ZvString NmakeMakefileGenerator::assignmentValue(const ZvString &value) const
{
    const ZvString line = Win32MakefileGenerator::assignmentValue(value);
    if (!line.contains(ZvChar(u'#')) && !line.endsWith(ZvChar(u'\\')))
        return line;
    ZvString result;
    result.reserve(line.size() + 4);
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const ZvChar c = line.at(i);
        if (c == ZvChar(u'"'))
            quoted = !quoted;
        const bool special = c == ZvChar(u'#') || (c == ZvChar(u'\\') && i + 1 == line.size());
        if (special && !escapedByCaret(line, i, quoted))
            result += ZvChar(u'^');
        result += c;
    }
    return result;
}

ZvString NmakeMakefileGenerator::escapeFilePath(const ZvString &path) const
{
    return nmakeEscaped(commandWord(path), true);
}

ZvString NmakeMakefileGenerator::escapeDependencyPath(const ZvString &path) const
{
    return nmakeEscaped(Win32MakefileGenerator::escapeDependencyPath(withoutRefusedQuotes(path)), false);
}

ZvString NmakeMakefileGenerator::joinedValue(const ProVarName &variable) const
{
    const ZvString joined = MakefileGenerator::joinedValue(variable);
    const bool c = m_cPchEnabled && isCName(variable);
    const bool cxx = m_cxxPchEnabled && isCxxName(variable);
    if (!c && !cxx)
        return joined;
    const ZvString header = escapeFilePath(fixifyPath(m_pchHeader, PathFixFromOutput | PathFixToProject));
    const ZvString pchFile = escapeFilePath(c ? m_cPchFile : m_cxxPchFile);
    ZvString options = substituted("-c -FI%1 -Yu%2 -Fp%3", header, header, pchFile);
    if (project()->isConfigActive(ProString("clang_cl")))
        options += latin1(" -Xclang -building-pch-with-obj");
    return withCompileSwitchReplaced(joined, options);
}

bool NmakeMakefileGenerator::writeMakefile(ZvTextStream &t)
{
    writeMakefileHeader(t);
    if (writeRequirementsStub(t))
        return true;
    const ProString templ = project()->firstValue(ProVarName("TEMPLATE"));
    if (templ == "app" || templ == "lib" || templ == "aux") {
        writePrecompiledHeaderRules(t);
        return MakefileGenerator::writeMakefile(t);
    }
    if (templ == "subdirs") {
        writeSubdirsMakefile(t);
        return true;
    }
    return false;
}

void NmakeMakefileGenerator::writePrecompiledHeaderRules(ZvTextStream &t)
{
    writeStandardSections(t);
    const struct
    {
        bool enabled;
        const ZvString &object;
        const ZvString &file;
        const char *compiler;
        const char *flags;
    } rules[] = {
        { m_cxxPchEnabled, m_cxxPchObject, m_cxxPchFile, "\n\t$(CXX) ", " $(CXXFLAGS) $(INCPATH) -TP " },
        { m_cPchEnabled, m_cPchObject, m_cPchFile, "\n\t$(CC) ", " $(CFLAGS) $(INCPATH) -TC " },
    };
    for (const auto &rule : rules) {
        if (!rule.enabled)
            continue;
        const ZvString options =
                substituted("-c -Yc -Fp%1 -Fo%2", escapeFilePath(rule.file), escapeFilePath(rule.object), ZvString());
        t << escapeDependencyPath(rule.object) << ": " << escapeDependencyPath(m_pchHeader) << " "
          << finalizeDependencyPaths(dependenciesOf(m_pchHeader)).join(latin1(" \\\n\t\t")) << rule.compiler << options
          << rule.flags << escapeFilePath(m_pchHeader) << Vela::endl << Vela::endl;
    }
}

ZvStringList &NmakeMakefileGenerator::dependenciesOf(const ZvString &file)
{
    ZvStringList &list = MakefileGenerator::dependenciesOf(file);
    auto addObject = [&](const ZvStringList &extensions, const ZvString &object) {
        for (const ZvString &extension : extensions) {
            if (file.endsWith(extension)) {
                if (!object.isEmpty() && !list.contains(object))
                    list.append(object);
                return;
            }
        }
    };
    addObject(Option::cppExtensions, m_cxxPchObject);
    addObject(Option::cExtensions, m_cPchObject);
    return list;
}

void NmakeMakefileGenerator::writeSubMakeInvocation(ZvTextStream &t, const ZvString &callPrefix,
                                                    const ZvString &makeArguments)
{
    // The sub-make sees the caller's flags only through the environment.
    t << "\n\t@set MAKEFLAGS=$(MAKEFLAGS)";
    MakefileGenerator::writeSubMakeInvocation(t, callPrefix, makeArguments);
}

ProStringList NmakeMakefileGenerator::extraSubdirDependencies()
{
    return ProStringList(ProString("$(MAKEFILE)"));
}

ZvString NmakeMakefileGenerator::targetInstallCommands(const ZvString &installSet)
{
    ZvString result = Win32MakefileGenerator::targetInstallCommands(installSet);
    if (result.isEmpty())
        return result;
    CobbleProject *p = project();
    const ZvString targetDir = installDirectory(installSet);
    if (!p->isConfigActive(ProString("debug_info")))
        return result;
    if (installSet != latin1("dlltarget")
        && p->values(ProVarName(installSet + latin1(".CONFIG"))).contains("no_dll"))
        return result;

    const ZvString name = ZvFileInfo(p->firstValue(ProVarName("DESTDIR")).toString()
                                     + p->firstValue(ProVarName("TARGET")).toString()
                                     + p->firstValue(ProVarName("TARGET_EXT")).toString())
                                  .completeBaseName()
                          + latin1(".pdb");
    const ZvString source = (p->isEmpty(ProVarName("DESTDIR")) ? latin1("$(DESTDIR)")
                                                                : p->firstValue(ProVarName("DESTDIR")).toString())
                            + name;
    const ZvString destination = prefixInstallRoot(installRootPrefix(), targetDir + name);
    result += latin1("\n\t-$(INSTALL_FILE) ") + escapeFilePath(source) + latin1(" ") + escapeFilePath(destination);
    ProStringList &uninstall = p->values(ProVarName(installSet + latin1(".uninstall")));
    if (!uninstall.isEmpty())
        uninstall.append(ProString(latin1("\n\t")));
    uninstall.append(ProString(latin1("-$(DEL_FILE) ") + escapeFilePath(destination)));
    return result;
}

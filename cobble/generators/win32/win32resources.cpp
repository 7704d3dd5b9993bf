// The generated Windows resource script, its compile rule, and the default
// install commands of a Windows target.
#include "generators/win32/win32makefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstdlib>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// The default way to end. It wraps exit in a plain function so that the pointer below can hold it
// or a test's replacement.
void endProcess(int status)
{
    exit(status);
}

// Shared by every generator in the process. It is never null: setExitFunctionForTesting puts
// endProcess back when it is given null, so exitProcess can call it unchecked.
Win32MakefileGenerator::ExitFunction exitFunction = endProcess;

// A number with its base taken from its prefix, or the fallback.
int resourceNumber(const ProString &value, int fallback)
{
    // An empty or malformed value leaves ok false and gives the fallback, so an unset RC_LANG
    // needs no check of its own.
    bool ok = false;
    const int number = value.toString().toInt(&ok, 0);
    return ok ? number : fallback;
}

// A text between the script's double quotes: a double quote is doubled and
// a backslash too, as the resource compiler reads them; everything else
// stays as written.
ZvString scriptText(const ZvString &text)
{
    ZvString result = text;
    result.replace(latin1("\\"), latin1("\\\\"));
    result.replace(latin1("\""), latin1("\"\""));
    return result;
}

// The version parts the resource compiler takes: the leading numbers of
// the written version, at most four, none above 65535; what is left of
// the written text is reported by the caller.
ZvStringList resourceVersionParts(const ZvString &written, bool *dropped)
{
    // Worked through: "5.1beta.3" takes 5, then 1, sets dropped at "beta" and stops, so the result
    // is 5, 1, 0, 0. An empty text gives four zeros with dropped left false.
    ZvStringList parts;
    *dropped = false;
    for (const ZvString &part : written.split(ZvChar(u'.'))) {
        // Empty parts are passed over without setting dropped: "1..2" gives 1, 2, 0, 0.
        if (part.isEmpty())
            continue;
        int digits = 0;
        while (digits < part.size() && part.at(digits).unicode() >= u'0' && part.at(digits).unicode() <= u'9')
            ++digits;
        const ZvString number = part.left(digits);
        // A part without leading digits, one that is too large or a fifth one ends the scan. The
        // length test comes before toUInt, so a very long run of digits never depends on how the
        // conversion handles overflow.
        if (digits == 0 || digits > 5 || number.toUInt() > 65535 || parts.size() == 4) {
            *dropped = true;
            break;
        }
        parts.append(number);
        // The digits in front of a suffix are kept, but nothing after them is: later parts would
        // otherwise move on as if the suffix had not been there.
        if (digits < part.size()) {
            *dropped = true;
            break;
        }
    }
    // VERSIONINFO gets four numbers in every case, so "2.1" becomes 2, 1, 0, 0.
    while (parts.size() < 4)
        parts.append(latin1("0"));
    return parts;
}

} // namespace

void Win32MakefileGenerator::setExitFunctionForTesting(ExitFunction function)
{
    exitFunction = function ? function : endProcess;
}

// A replaced exit function may return. Each caller therefore has to return right after this call
// instead of relying on the process being gone.
void Win32MakefileGenerator::exitProcess(int status)
{
    fflush(stderr);
    exitFunction(status);
}

// Works in two stages. The first writes a script when one is wanted and puts it in RC_FILE; the
// second turns RC_FILE, whether generated or the project's own, into RES_FILE. It must run before
// writeResourceRules, which reads RC_FILE, RES_FILE and the inputs collected here.
void Win32MakefileGenerator::writeResourceScript()
{
    CobbleProject *p = project();
    if (Option::mode == Option::ModeNothing)
        return;
    // A linker that embeds the manifest itself keeps it out of the script.
    const ZvString manifest = embedsManifest() ? ZvString()
                                               : fixifyPath(p->firstValue(ProVarName("COBBLE_MANIFEST")).toString(),
                                                            PathFixAbsolute);
    // This setting forces the script to be written even when the conditions below fail, but the
    // script is then not put in RC_FILE, so the second stage sees only what the project set.
    const bool writeDefault = !p->isEmpty(ProVarName("COBBLE_WRITE_DEFAULT_RC"));
    // A script is wanted when there is something to put in it (version, icon or manifest), the
    // project brings no RC_FILE or RES_FILE, it has not opted out, and it builds an application or
    // a shared library.
    const bool wanted = (!p->isEmpty(ProVarName("VERSION")) || !p->isEmpty(ProVarName("RC_ICONS")) || !manifest.isEmpty())
                        && p->isEmpty(ProVarName("RC_FILE")) && p->isEmpty(ProVarName("RES_FILE"))
                        && !p->isConfigActive(ProString("no_generated_target_info"))
                        && (p->isConfigActive(ProString("shared")) || !p->isEmpty(ProVarName("COBBLE_APP_FLAG")));
    if (wanted || writeDefault) {
        const ZvString writtenVersion = p->firstValue(ProVarName("VERSION")).toString();
        bool dropped = false;
        const ZvString version = resourceVersionParts(writtenVersion, &dropped).join(ZvChar(u'.'));
        if (dropped)
            warnMessage(Option::WarnLogic, "VERSION %s is more than the resource compiler takes; the resource script has %s",
                        writtenVersion.toLatin1().constData(), version.toLatin1().constData());
        ZvString commaVersion = version;
        commaVersion.replace(ZvChar(u'.'), ZvChar(u','));

        ZvStringList icons;
        const ProStringList iconValues = p->values(ProVarName("RC_ICONS"));
        for (const ProString &icon : iconValues) {
            // The script gets the absolute path, which holds wherever the script itself lies. The
            // list of inputs keeps the name as written, and generatedScriptInputs resolves it
            // later for the makefile.
            icons.append(fixifyPath(icon.toString(), PathFixAbsolute));
            m_generatedScriptInputs.append(icon.toString());
        }
        if (!manifest.isEmpty())
            m_generatedScriptInputs.append(p->firstValue(ProVarName("COBBLE_MANIFEST")).toString());
        // A text with spaces may arrive as several values of the variable, so all of them are
        // joined, not just the first.
        auto joined = [p](const char *name) { return p->values(ProVarName(name)).join(ZvChar(u' ')); };
        const ZvString company = joined("COBBLE_TARGET_COMPANY");
        const ZvString description = joined("COBBLE_TARGET_DESCRIPTION");
        const ZvString copyright = joined("COBBLE_TARGET_COPYRIGHT");
        ZvString product = joined("COBBLE_TARGET_PRODUCT");
        if (p->isEmpty(ProVarName("COBBLE_TARGET_PRODUCT")))
            product = p->firstValue(ProVarName("TARGET")).toString();
        const ZvString fileName = p->firstValue(ProVarName("TARGET")).toString()
                                  + p->firstValue(ProVarName("TARGET_EXT")).toString();
        const int language = resourceNumber(p->firstValue(ProVarName("RC_LANG")), 0x409);
        const int codePage = resourceNumber(p->firstValue(ProVarName("RC_CODEPAGE")), 0x4b0);
        // Masked to 16 bits and padded so that each number has exactly four hex digits: 0x409
        // becomes "0409" and 0x4b0 becomes "04b0".
        const ZvString languageHex = ZvString::number(uint(language) & 0xffff, 16).rightJustified(4, ZvChar(u'0'));
        const ZvString codePageHex = ZvString::number(uint(codePage) & 0xffff, 16).rightJustified(4, ZvChar(u'0'));

        ZvString s;
        s += latin1("#include <windows.h>\n\n");
        // Icon identifiers count from 1 in the order of RC_ICONS, so the first is IDI_ICON1.
        // Reordering the variable changes which icon has which identifier.
        for (int i = 0; i < icons.size(); ++i)
            s += latin1("IDI_ICON%1\tICON\tDISCARDABLE\t%2").arg(ZvString::number(i + 1)).arg(quoteCString(icons.at(i)))
                 + '\n';
        if (!icons.isEmpty())
            s += ZvChar(u'\n');
        // Windows looks for the manifest of a DLL under a different resource identifier than that
        // of an executable, so the template decides which one is written.
        if (!manifest.isEmpty()) {
            s += p->firstValue(ProVarName("TEMPLATE")) == "lib" ? latin1("ISOLATIONAWARE_MANIFEST_RESOURCE_ID")
                                                                 : latin1("CREATEPROCESS_MANIFEST_RESOURCE_ID");
            s += latin1(" RT_MANIFEST ") + quoteCString(manifest) + latin1("\n");
        }
        s += latin1("VS_VERSION_INFO VERSIONINFO\n");
        s += latin1("\tFILEVERSION ") + commaVersion + '\n';
        s += latin1("\tPRODUCTVERSION ") + commaVersion + '\n';
        // _DEBUG is tested when the resource is compiled, not here. The rule from
        // writeResourceRules defines it for a debug configuration, so one script serves both.
        s += latin1("\tFILEFLAGSMASK 0x3fL\n#ifdef _DEBUG\n\tFILEFLAGS VS_FF_DEBUG\n#else\n\tFILEFLAGS 0x0L\n#endif\n"
                    "\tFILEOS VOS__WINDOWS32\n");
        s += p->isConfigActive(ProString("shared")) ? latin1("\tFILETYPE VFT_DLL\n") : latin1("\tFILETYPE VFT_APP\n");
        s += latin1("\tFILESUBTYPE 0x0L\n");
        s += latin1("\tBEGIN\n\t\tBLOCK \"StringFileInfo\"\n\t\tBEGIN\n");
        // The block name is language and code page run together, "040904b0" by default. It must
        // agree with the Translation value below, or readers of the version information do not
        // find these strings.
        s += latin1("\t\t\tBLOCK \"") + languageHex + codePageHex + latin1("\"\n");
        s += latin1("\t\t\tBEGIN\n");
        // The entries hold references to the local strings above, which outlive the loop that
        // reads them.
        const struct
        {
            const char *head;
            const ZvString &text;
        } values[] = {
            { "CompanyName", company },          { "FileDescription", description },
            { "FileVersion", version },          { "LegalCopyright", copyright },
            { "OriginalFilename", fileName },    { "ProductName", product },
            { "ProductVersion", version },
        };
        // The doubled backslash puts a literal \0 in the script, which the resource compiler reads
        // as the closing null. It is added after scriptText, which would otherwise double its
        // backslash.
        for (const auto &value : values)
            s += latin1("\t\t\t\tVALUE \"") + latin1(value.head) + latin1("\", \"") + scriptText(value.text)
                 + latin1("\\0\"\n");
        s += latin1("\t\t\tEND\n\t\tEND\n\t\tBLOCK \"VarFileInfo\"\n\t\tBEGIN\n");
        // The language is written in hex with its prefix, the code page in decimal without one:
        // 0x4b0 appears as 1200, the same number as in the block name.
        s += latin1("\t\t\tVALUE \"Translation\", 0x") + languageHex + latin1(", ")
             + ZvString::number(codePage).rightJustified(4, ZvChar(u' ')) + '\n';
        s += latin1("\t\tEND\n\tEND\n/* End of Version info */\n\n");
        const ZvByteArray bytes = s.toUtf8();

        // The script goes in the output directory and is named after the target: TARGET "demo"
        // gives demo_resource.rc.
        const ZvString scriptName = ZvDir::cleanPath(p->firstValue(ProVarName("OUT_PWD")).toString() + '/'
                                                     + p->firstValue(ProVarName("TARGET")).toString()
                                                     + latin1("_resource.rc"));
        // An unchanged script is left alone. Rewriting it would give it a new time stamp and make
        // the next build compile the resource and link again for nothing.
        bool same = false;
        {
            // The inner scope closes the old file before the writer replaces it; Windows may
            // refuse to replace a file that is still open.
            ZvFile old(scriptName);
            if (old.exists() && old.open(ZvIODevice::ReadOnly))
                same = old.readAll() == bytes;
        }
        if (!same) {
            ZvReplacingWriter writer(scriptName);
            bool done = writer.write(bytes);
            // The first attempt can fail just because the directory does not exist yet, so it is
            // created and the write tried once more.
            if (!done) {
                ZvDir().mkpath(ZvFileInfo(scriptName).absolutePath());
                done = writer.write(bytes);
            }
            if (!done) {
                fprintf(stderr, "Cannot open for writing: %s\n", scriptName.toLatin1().constData());
                exitProcess(1);
                return;
            }
        }
        if (!writeDefault)
            p->values(ProVarName("RC_FILE")).prepend(ProString(scriptName));
    }

    if (p->isEmpty(ProVarName("RC_FILE")))
        return;
    // Only a project that sets both variables itself gets here, since a generated script is put in
    // RC_FILE only when RES_FILE is empty.
    if (!p->isEmpty(ProVarName("RES_FILE"))) {
        fprintf(stderr, "Both rc and res file specified.\n");
        fprintf(stderr, "Please specify one of them, not both.");
        exitProcess(1);
        return;
    }
    ZvString resourceName = p->firstValue(ProVarName("RC_FILE")).toString();
    // When the output goes elsewhere, a relative RC_FILE would be looked up from the wrong
    // directory, so it is made absolute against the current one.
    if (Option::outputDir != currentWorkingDir())
        p->values(ProVarName("RC_FILE"))[0] = ProString(ZvFileInfo(resourceName).absoluteFilePath());
    resourceName.replace(latin1(".rc"), Option::resExtension);
    // Only the file name is kept, so the compiled resource does not land beside a script from the
    // source tree; its directory is chosen next.
    p->values(ProVarName("RES_FILE")).prepend(ProString(ZvFileInfo(resourceName).fileName()));
    // A static library has its compiled resource placed with the library in DESTDIR; other targets
    // keep it among the objects. With the chosen variable empty, the bare file name stays.
    const ZvString resourceDir = p->isConfigActive(ProString("staticlib"))
                                         ? p->firstValue(ProVarName("DESTDIR")).toString()
                                         : p->firstValue(ProVarName("OBJECTS_DIR")).toString();
    if (!resourceDir.isEmpty()) {
        const ZvString placed = resourceDir + Option::dirSeparator + p->firstValue(ProVarName("RES_FILE")).toString();
        p->values(ProVarName("RES_FILE"))[0] = ProString(placed);
    }
    const ZvString fixed = Option::fixPathToTarget(p->firstValue(ProVarName("RES_FILE")).toString(), false, true);
    p->values(ProVarName("RES_FILE"))[0] = ProString(fixed);
    const ProStringList resources = p->values(ProVarName("RES_FILE"));
    // As a dependency of the target, the resource is compiled before linking and a change to it
    // links again; as a clean file, it is removed by clean.
    p->values(ProVarName("POST_TARGETDEPS")).append(resources);
    p->values(ProVarName("CLEAN_FILES")).append(resources);
}

// Without RC_FILE there is nothing to compile and no rule is written. A project that sets only
// RES_FILE supplies its compiled resource itself.
void Win32MakefileGenerator::writeResourceRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (p->isEmpty(ProVarName("RC_FILE")))
        return;
    const ZvString resource = p->firstValue(ProVarName("RES_FILE")).toString();
    const ZvString script = fixifyPath(p->firstValue(ProVarName("RC_FILE")).toString());
    ZvString includes;
    const ProStringList includePath = p->values(ProVarName("RC_INCLUDEPATH"));
    for (const ProString &dir : includePath) {
        // Named from the project's directory; rc runs in the output directory.
        const ZvString text = dir.toString();
        if (!text.isEmpty())
            includes += latin1(" /i ") + escapeFilePath(ZvDir::isRelativePath(text) ? fixifyPath(text) : text);
    }
    // The script has to be registered with dependency scanning before scannedDependencies asks for
    // the files it includes.
    addSourceFile(script, SEEK_DEPS);
    ZvStringList dependencies;
    dependencies.append(script);
    dependencies += scannedDependencies(script);
    dependencies += generatedScriptInputs();
    // RC_DEFINES replaces the project's defines for the resource compiler and does not add to
    // them; $(DEFINES) is used only when it yields nothing.
    ZvString defines = joinVariable(ProVarName("RC_DEFINES"), latin1(" -D"), latin1(" -D"), ZvString());
    if (defines.isEmpty())
        defines = latin1(" $(DEFINES)");
    t << escapeDependencyPath(resource) << ": " << escapeDependencyPathStrings(dependencies).join(ZvChar(u' '))
      << "\n\t" << joinedValue(ProVarName("COBBLE_RC"))
      << (p->isConfigActive(ProString("debug")) ? " -D_DEBUG" : "") << defines << includes << " -fo "
      << escapeFilePath(resource) << " " << escapeFilePath(script) << Vela::endl << Vela::endl;
}

// The list is filled by writeResourceScript and stays empty when no script was generated. Each
// name is resolved here, at the time the rule is written.
ZvStringList Win32MakefileGenerator::generatedScriptInputs()
{
    ZvStringList inputs;
    for (const ZvString &input : m_generatedScriptInputs)
        inputs.append(fixifyPath(input));
    return inputs;
}

ZvString Win32MakefileGenerator::installDirectory(const ZvString &installSet) const
{
    ZvString dir = fixifyPath(project()->firstValue(ProVarName(installSet + latin1(".path"))).toString(),
                              PathFixAbsolute);
    if (!dir.endsWith(Option::dirSeparator))
        dir += Option::dirSeparator;
    return dir;
}

// Returns the install commands as one recipe and, as a side effect, appends the matching delete
// commands to the set's .uninstall variable. A second call for the same set would append them
// again.
ZvString Win32MakefileGenerator::targetInstallCommands(const ZvString &installSet)
{
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    if (templ == "subdirs" || templ == "aux")
        return ZvString();
    // "dlltarget" counts only for a shared library; any other set but "target" gets an empty
    // result and leaves .uninstall untouched.
    const bool dllTarget = installSet == latin1("dlltarget");
    if (installSet != latin1("target")
        && !(dllTarget && templ == "lib" && p->isConfigActive(ProString("shared"))))
        return ZvString();

    const ZvString root = installRootPrefix();
    const ProVarName uninstallName(installSet + latin1(".uninstall"));
    const ZvString targetDir = installDirectory(installSet);

    ZvString result;
    // Commands are separated by a line break and a tab, which make needs in front of each recipe
    // line; the first has none because the caller places it.
    auto addCommand = [&result](const ZvString &command) {
        if (!result.isEmpty())
            result += latin1("\n\t");
        result += command;
    };
    auto addUninstall = [p, &uninstallName](const ZvString &destination) {
        ProStringList &uninstall = p->values(uninstallName);
        if (!uninstall.isEmpty())
            uninstall.append(ProString(latin1("\n\t")));
        // The leading minus makes make carry on when the delete fails, so one file already gone
        // does not stop the rest of the uninstall. The destination must come in already quoted.
        uninstall.append(ProString(latin1("-$(DEL_FILE) ") + destination));
    };

    const ProStringList targets = p->values(ProVarName(installSet + latin1(".targets")));
    for (const ProString &value : targets) {
        const ZvString text = value.toString();
        // Only the last component of the name is kept, so "out/tools/a.exe" is installed as a.exe
        // directly in the set's directory.
        const ZvString destination =
                escapeFilePath(prefixInstallRoot(root, targetDir + text.section(latin1("/"), -1)));
        addCommand(latin1("$(ZVINSTALL) ")
                   + escapeFilePath(Option::fixPathString(
                           text, Option::FixPathCanonicalize | Option::FixPathToTargetSeparators))
                   + ' ' + destination);
        addUninstall(destination);
    }

    if (installSet == latin1("target") && templ == "lib") {
        if (p->isConfigActive(ProString("create_prl")) && !p->isConfigActive(ProString("no_install_prl"))
            && !p->isEmpty(ProVarName("COBBLE_INTERNAL_PRL_FILE"))) {
            const ZvString source = p->firstValue(ProVarName("COBBLE_INTERNAL_PRL_FILE")).toString();
            // The file is installed under its bare name; a name without a separator gives -1 and
            // is used whole.
            ZvString name = Option::fixPathToTarget(source, true, true);
            const int cut = name.lastIndexOf(Option::dirSeparator);
            if (cut >= 0)
                name = name.mid(cut + Option::dirSeparator.length());
            const ZvString destination = prefixInstallRoot(root, targetDir + name);
            addCommand(installMetaFileCommands(ProVarName("COBBLE_PRL_INSTALL_REPLACE"), source, destination));
            addUninstall(escapeFilePath(destination));
        }
        if (p->isConfigActive(ProString("create_pc"))) {
            const ZvString name = pkgConfigFileName(false);
            if (!name.isEmpty()) {
                const ZvString destination = prefixInstallRoot(root, targetDir + name);
                // The directory is taken from the full destination, not from targetDir, so a
                // subdirectory in the name is created as well.
                const ZvString destinationDir =
                        Option::fixPathToTarget(ZvFileInfo(destination).path(), false, true);
                if (!destinationDir.isEmpty())
                    addCommand(mkdirCommand(destinationDir, true));
                addCommand(installMetaFileCommands(ProVarName("COBBLE_PKGCONFIG_INSTALL_REPLACE"),
                                                   pkgConfigFileName(true), destination));
                addUninstall(escapeFilePath(destination));
            }
        }
        // The file named by LIB_TARGET, which programs link against, accompanies a shared library.
        // Plugins are loaded at run time, so it is left out for them.
        if (p->isConfigActive(ProString("shared")) && !p->isConfigActive(ProString("plugin"))) {
            const ZvString libTarget = p->firstValue(ProVarName("LIB_TARGET")).toString();
            const ZvString destDir = p->isEmpty(ProVarName("DESTDIR"))
                                             ? latin1("$(DESTDIR)")
                                             : p->firstValue(ProVarName("DESTDIR")).toString();
            const ZvString source = escapeFilePath(destDir + libTarget);
            const ZvString destination = escapeFilePath(prefixInstallRoot(root, targetDir + libTarget));
            addCommand(latin1("$(INSTALL_FILE) ") + source + ' ' + destination);
            addUninstall(destination);
        }
    }

    // Every set but "dlltarget" may opt out of installing the target itself.
    // The destination names the file itself: $(TARGET) is quoted already.
    if (dllTarget || !p->values(ProVarName(installSet + latin1(".CONFIG"))).contains("no_dll")) {
        const ZvString fileName = p->firstValue(ProVarName("TARGET")).toString()
                                  + p->firstValue(ProVarName("TARGET_EXT")).toString();
        const ZvString destination = escapeFilePath(prefixInstallRoot(root, targetDir + fileName));
        addCommand(latin1("$(INSTALL_FILE) $(DESTDIR_TARGET) ") + destination);
        addUninstall(destination);
    }
    return result;
}

// Where a built program goes on a device and what goes with it: its
// libraries found along the library paths, the platform plugin, the files
// of its install sets; and the step that runs windeployvela.
#include "generators/win32/vcprojgenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvdiriterator.h"
#include "io/zvfileinfo.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

ZvString withSlash(const ZvString &dir)
{
    return dir.endsWith(ZvChar(u'/')) ? dir : dir + ZvChar(u'/');
}

// The first directory of dirs holding name, as the found file's path.
ZvString findIn(const ProStringList &dirs, const ZvString &name)
{
    // The order of dirs is the priority: the first hit wins and later directories are not looked
    // at. With no hit the result is empty, which the callers test for.
    for (const ProString &dir : dirs) {
        const ZvString candidate = withSlash(dir.toString()) + name;
        if (ZvFileInfo::exists(candidate))
            return candidate;
    }
    return ZvString();
}

// One item to copy: "name|source directory|target directory|0;".
ZvString deploymentEntry(const ZvString &name, const ZvString &sourceDir, const ZvString &targetDir)
{
    // Each entry ends in its own semicolon, so callers build the list by plain appending, without
    // a separator between entries.
    return name + latin1("|") + sourceDir + latin1("|") + targetDir + latin1("|0;");
}

ZvString nativeAbsoluteDir(const ZvString &file)
{
    return ZvDir::toNativeSeparators(ZvDir::cleanPath(ZvFileInfo(file).absolutePath()));
}

} // namespace

// Fills one of two places. A desktop project gets entries in AdditionalFiles, each with its own
// target directory; a WinRT project gets source paths in the deployment filter, with no target
// directory at all.
void VcprojGenerator::initDeploymentSettings()
{
    CobbleProject *p = project();
    VCConfiguration &conf = singleProject.Configuration;
    VCDeploymentTool &deployment = conf.deployment;
    VCFilter &filter = singleProject.deploymentFilter;
    const bool winrt = conf.WinRT;

    ZvString target;
    if (!winrt) {
        // The values are joined with a blank, so a path that was split at its blanks is whole
        // again.
        target = p->values(ProVarName("deploy.path")).join(ZvChar(u' '));
        if (target.isEmpty())
            target = latin1("%CSIDL_PROGRAM_FILES%\\") + p->firstValue(ProVarName("TARGET")).toString();
        // A trailing separator goes because the code below puts its own backslash between target
        // and what follows.
        if (target.endsWith(ZvChar(u'/')) || target.endsWith(ZvChar(u'\\')))
            target.chop(1);
        deployment.RemoteDirectory = target;
    } else {
        filter.Name = latin1("Deployment Files");
        filter.ParseFiles = 0;
        filter.Filter = latin1("deploy");
        filter.Guid = latin1("{D9D6E243-F8AF-46E4-B9FD-80ECBC20BA3E}");
        // Both pointers lead back into this generator. Config must be set, since
        // VCMergedProject::writeFileEntry skips the per-file configuration of a filter that has
        // none.
        filter.Project = this;
        filter.Config = &conf;
    }

    const ProStringList dirs = p->values(ProVarName("COBBLE_DLL_PATHS"));
    // WinRT projects with MSVC_VER 14.0 skip the library search; their install sets are still
    // handled below.
    if (!dirs.isEmpty() && (!winrt || p->firstValue(ProVarName("MSVC_VER")) != "14.0")) {
        ProStringList libraries;
        for (const char *variable : { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" })
            libraries += p->values(ProVarName(variable));
        bool pluginDeployed = false;
        for (const ProString &library : libraries) {
            ZvString name = library.toString();
            // One kind of separator lets the search for the last slash below find the file name in
            // either spelling.
            name.replace(ZvChar(u'\\'), ZvChar(u'/'));
            if (name.startsWith(latin1("/LIBPATH:")))
                continue;
            // Cutting three characters keeps the dot: "C:/sdk/lib/ZvGui.lib" becomes
            // "C:/sdk/lib/ZvGui.dll", and the next step leaves "ZvGui.dll". A name without a slash
            // stays whole, as lastIndexOf gives -1 and mid starts at 0.
            if (name.endsWith(latin1(".lib")))
                name = name.left(name.size() - 3) + latin1("dll");
            name = name.mid(name.lastIndexOf(ZvChar(u'/')) + 1);
            const ZvString found = findIn(dirs, name);
            // A library that is in none of the directories, as system libraries may well be, is
            // passed over without a message.
            if (found.isEmpty())
                continue;
            if (winrt) {
                filter.addFile(ZvDir::toNativeSeparators(ZvDir::cleanPath(ZvFileInfo(found).absoluteFilePath())));
                continue;
            }
            deployment.AdditionalFiles += deploymentEntry(name, nativeAbsoluteDir(found), target);
            if (pluginDeployed)
                continue;
            // "Guid" must be tested first because it contains "Gui". "ZvGuid.dll" leads to
            // "zvwindowsd.dll" and "ZvGui.dll" to "zvwindows.dll"; a null infix marks a library
            // that calls for no plugin.
            const char *infix = name.contains(latin1("Guid")) ? "d" : name.contains(latin1("Gui")) ? "" : nullptr;
            if (!infix)
                continue;
            const ZvString pluginName = latin1("zvwindows") + latin1(infix) + latin1(".dll");
            // The plugin is looked for beside each library directory, in ../plugins/platforms.
            const ZvString plugin = findIn(dirs, latin1("../plugins/platforms/") + pluginName);
            if (plugin.isEmpty())
                continue;
            // Set only once a plugin was found, so after a miss a later matching library tries
            // again, and after a hit no second plugin is added.
            pluginDeployed = true;
            deployment.AdditionalFiles +=
                    deploymentEntry(pluginName, nativeAbsoluteDir(plugin), target + latin1("\\platforms"));
        }
    }

    const unsigned char toTarget = Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToTargetSeparators;
    for (const ProString &install : p->values(ProVarName("INSTALLS"))) {
        const ZvString set = install.toString();
        ZvString devicePath = p->firstValue(ProVarName(set + latin1(".path"))).toString();
        if (!winrt) {
            if (devicePath.isEmpty())
                devicePath = target;
            // A path starting with a slash, a backslash or a percent sign stands as it is; a
            // relative one such as "data" is placed under target.
            if (!devicePath.startsWith(ZvChar(u'/')) && !devicePath.startsWith(ZvChar(u'\\'))
                && !devicePath.startsWith(ZvChar(u'%')))
                devicePath = Option::fixPathString(target + ZvChar(u'\\') + devicePath, toTarget);
        }
        for (const ProString &file : p->values(ProVarName(set + latin1(".files")))) {
            ZvString itemPath = devicePath;
            const ZvString source = Option::fixPathString(
                    file.toString(), Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToNormalSeparators);
            const ZvFileInfo info(source);
            ZvString nameFilter;
            ZvString root;
            if (info.isDir()) {
                // For a directory everything below it is taken, and its own name is added to the
                // target, so "assets" arrives as a directory "assets".
                nameFilter = latin1("*");
                itemPath += ZvChar(u'\\') + info.fileName();
                root = ZvDir::cleanPath(info.absoluteFilePath());
            } else {
                nameFilter = info.fileName();
                root = ZvDir::cleanPath(info.absolutePath());
            }
            ZvDirIterator it(root, ZvStringList{ nameFilter }, ZvDir::Files | ZvDir::NoSymLinks,
                             ZvDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                const ZvFileInfo found = it.fileInfo();
                if (!winrt) {
                    const ZvString dir = Option::fixPathString(found.absolutePath(), toTarget);
                    // The part below root is kept on the device. With root "C:/p/assets" (11
                    // characters) and dir "C:\p\assets\img" (15), the last 4 give "\img". Only
                    // lengths are compared, so the differing separators do not matter.
                    const ZvString sub = dir.size() <= root.size() ? ZvString() : dir.right(dir.size() - root.size());
                    deployment.AdditionalFiles += deploymentEntry(found.fileName(), dir, itemPath + sub);
                } else {
                    filter.addFile(Option::fixPathString(found.absoluteFilePath(), toTarget));
                }
            }
        }
    }
}

void VcprojGenerator::initWindeploySettings()
{
    CobbleProject *p = project();
    VCConfiguration &conf = singleProject.Configuration;
    VCWinDeployVelaTool &tool = conf.windeploy;
    // The step stays out of the build unless the windeployvela configuration is active; the flag
    // is turned back only after the command is complete.
    tool.ExcludedFromBuild = true;
    if (!p->isConfigActive(ProString("windeployvela")))
        return;
    // Platform and configuration are part of the name, so builds of different kinds do not
    // overwrite each other's list. The command below redirects its output into this file.
    tool.ListFile = latin1("$(TargetName).windeployvela.$(Platform).$(Configuration)");
    tool.CommandLine += shellQuote(ZvDir::toNativeSeparators(p->firstValue(ProVarName("COBBLE_WINDEPLOYVELA")).toString()));
    tool.CommandLine += ZvChar(u' ');
    tool.CommandLine += p->values(ProVarName("WINDEPLOYVELA_OPTIONS")).join(ZvChar(u' '));
    tool.CommandLine += latin1(" -list relative -dir \"$(MSBuildProjectDirectory)\" \"$(OutDir)\\$(TargetFileName)\" > ");
    tool.CommandLine += shellQuote(tool.ListFile);
    tool.ExcludedFromBuild = false;
    // A set config marks the tool as belonging to this configuration;
    // VCConfiguration::repointTools relies on that when the configuration is copied.
    tool.config = &conf;
}

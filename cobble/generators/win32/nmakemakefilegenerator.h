// The NMake makefile generator: the common Windows generator for the
// command-line compiler, linker and librarian of the Microsoft tools (or
// clang-cl). Sources of a directory compile in one batch through inference
// rules, objects reach the linker in inline response files, and manifests
// are embedded the way the tool version needs.
#ifndef NMAKEMAKEFILEGENERATOR_H
#define NMAKEMAKEFILEGENERATOR_H

#include "generators/win32/win32makefilegenerator.h"

class NmakeMakefileGenerator : public Win32MakefileGenerator
{
public:
    NmakeMakefileGenerator() = default;
    ~NmakeMakefileGenerator() override;

    bool writeMakefile(ZvTextStream &t) override;
    void writeSubMakeInvocation(ZvTextStream &t, const ZvString &callPrefix, const ZvString &makeArguments) override;
    ProStringList extraSubdirDependencies() override;
    void init() override;
    ZvStringList &dependenciesOf(const ZvString &file) override;
    ZvString targetInstallCommands(const ZvString &installSet) override;
    ZvString joinedValue(const ProVarName &variable) const override;
    ZvString escapeFilePath(const ZvString &path) const override;
    ZvString escapeDependencyPath(const ZvString &path) const override;
    ZvString assignmentValue(const ZvString &value) const override;

    void writeImplicitRules(ZvTextStream &t) override;
    void writeBuildRules(ZvTextStream &t) override;
    bool embedsManifest() const override;

    // One link command whose objects and libraries go in an inline file.
    void writeLinkCommand(ZvTextStream &t, const ZvString &extraOptions, const ZvString &extraInlineText);
    // File names for an inline file, in lines of at most 1000 characters.
    void writeResponseFileObjects(ZvTextStream &t, const ProStringList &values);
    // Compile rules of the objects whose base names differ from their sources'.
    ZvString renamedObjectRules();
    // MSVC_VER as a number (14.2 gives 1420); 800 when it is no number.
    int msvcVersionCode() const;
    // The names the duplicate scan looks at: every C, then C++ extension.
    static ZvStringList sourceFileNameFilters();

private:
    void writePrecompiledHeaderRules(ZvTextStream &t);

    ZvString m_pchHeader;
    ZvString m_cxxPchObject;
    ZvString m_cxxPchFile;
    ZvString m_cPchObject;
    ZvString m_cPchFile;
    // Written after the first target: see renamedObjectRules.
    ZvString m_renamedObjectRules;
    bool m_cxxPchEnabled = false;
    bool m_cPchEnabled = false;
};

#endif // NMAKEMAKEFILEGENERATOR_H

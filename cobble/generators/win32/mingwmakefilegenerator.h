// The MinGW makefile generator: the common Windows generator with a GNU
// compiler driver, the "ar" archiver and a resource compiler that writes
// objects. Long object lists go to the linker in a script; precompiled
// headers live in a ".gch" directory beside the objects.
#ifndef MINGWMAKEFILEGENERATOR_H
#define MINGWMAKEFILEGENERATOR_H

#include "generators/win32/win32makefilegenerator.h"

class MingwMakefileGenerator : public Win32MakefileGenerator
{
public:
    MingwMakefileGenerator() = default;
    ~MingwMakefileGenerator() override;

    bool writeMakefile(ZvTextStream &t) override;
    ZvString escapeFilePath(const ZvString &path) const override;
    // Under sh a name like an option goes as ./-…; cmd.exe's commands take
    // no such name for an option.
    ZvString escapeOutputPath(const ZvString &path) const override;
    ZvString escapeDependencyPath(const ZvString &path) const override;
    void init() override;
    ZvStringList &dependenciesOf(const ZvString &file) override;
    ZvString installRootPrefix() const override;
    LibFlagKind classifyLibFlag(const ProString &flag, ProString *argument) const override;
    ProString fixLibFlag(const ProString &flag) override;
    bool readPrlFile(ZvString &library, const ZvString &fileName, const ZvString &pathWithoutExtension,
                     int fileNameOffset) override;

    void writeIncludePath(ZvTextStream &t) override;
    void writeLinkerSection(ZvTextStream &t) override;
    void writeObjectList(ZvTextStream &t) override;
    void writeBuildRules(ZvTextStream &t) override;
    void writeResourceRules(ZvTextStream &t) override;

protected:
    bool needsCommandQuotes(const ZvString &path) const override;
    ZvString assignmentValue(const ZvString &value) const override;
    ZvStringList distcleanDirectories() const override;

private:
    void writePrecompiledHeaderRules(ZvTextStream &t);
    // Whether the object count reaches COBBLE_LINK_OBJECT_MAX.
    bool usesObjectScript() const;
    // Warns of sources that compile to one object file.
    void warnOfSharedObjectNames();

    // Where the precompiled headers go; empty when none are in use.
    ZvString m_gchDirectory;
    // What stands for the objects on the link or archive command.
    ZvString m_linkObjectsText;
};

#endif // MINGWMAKEFILEGENERATOR_H

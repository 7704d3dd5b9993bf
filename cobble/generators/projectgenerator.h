// The generator of project mode: it sorts the sources found in the named
// directories, files and wildcards into the variables of a new project and
// writes them as a project file.
#ifndef PROJECTGENERATOR_H
#define PROJECTGENERATOR_H

#include "generators/makefilegenerator.h"

#include "tools/zvset.h"

// The path with every target directory separator turned into "/".
ZvString toForwardSlashes(const ZvString &path);
// One value as a project file assignment writes it: in double quotes when
// it holds a blank, fully quoted when "#", a brace or a leading blank would
// read back as something else, and as it is otherwise.
ZvString zvProjectFileValue(const ProString &value);

class ProjectGenerator : public MakefileGenerator
{
public:
    ProjectGenerator() = default;
    ~ProjectGenerator() override = default;

    // Project files name no paths in commands.
    ZvString escapeFilePath(const ZvString &path) const override
    {
        ZV_ASSERT(false);
        return path;
    }
    bool writeMakefile(ZvTextStream &t) override;
    void init() override;
    bool supportsMultipleBuilds() const override { return false; }
    bool openOutputFile(ZvFile &file, const ZvString &buildName) override;

    // The assignment text of one variable, empty when it has no values.
    ZvString variableText(const ProVarName &name);
    // True when the file was recorded under its kind's variable.
    bool addFoundFile(const ZvString &file);
    bool addConfigWord(const ZvString &word, bool add);

private:
    ZvString projectDefaultWildcards() const;
    int scanForFiles();
    void searchSubprojects();
    void resolveDependencies();
    void stripGeneratedFiles();
    // Appends the value unless the variable holds it in any letter case.
    bool appendUniqueFolded(const ProVarName &variable, const ZvString &value);

    // The case-folded values of each variable appended to through
    // appendUniqueFolded: the lists reach tens of thousands of names.
    ZvHash<ProVarName, ZvSet<ZvString>> m_foldedValues;
};

#endif

// The base of every build-file generator: attached to one evaluated project,
// it names and opens its output file and writes the build file, or the glue
// file that drives the build files of several build passes. The writers of
// each format build on it; until they exist, the base writes a short
// placeholder naming the project, so the meta generators' files and
// failures can be followed end to end.
#ifndef MAKEFILEGENERATOR_H
#define MAKEFILEGENERATOR_H

#include "library/prostring.h"

#include "text/zvstring.h"

class CobbleProject;
class ZvFile;

class MakefileGenerator
{
public:
    MakefileGenerator() = default;
    virtual ~MakefileGenerator() = default;
    ZV_DISABLE_COPY(MakefileGenerator)

    // Attaches the project and prepares the generator; called once, after
    // setNoIO.
    void attachProject(CobbleProject *project);
    CobbleProject *project() const { return m_project; }
    void setNoIO(bool noIO) { m_noIO = noIO; }
    bool noIO() const { return m_noIO; }

    virtual bool supportsMultipleBuilds() const { return true; }
    virtual bool supportsMergedBuilds() const { return false; }
    virtual bool mergeBuild(MakefileGenerator *) { return false; }
    virtual ProVarName targetVariable() const { return ProVarName("TARGET"); }
    virtual bool openOutputFile(ZvFile &file, const ZvString &buildName);
    virtual bool write();
    virtual bool writeBuildsMakefile();

protected:
    virtual void init() {}
    // The placeholder text of this generator's build file.
    virtual const char *formatName() const = 0;
    bool writeText(const ZvString &text);

private:
    CobbleProject *m_project = nullptr;
    bool m_noIO = false;
};

#endif // MAKEFILEGENERATOR_H

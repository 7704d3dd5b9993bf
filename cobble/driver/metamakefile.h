// The meta generators: they decide how many build files come out of an
// evaluated project and drive the build-file generators that write them.
// A project with BUILDS gets one build file per pass and a glue file; a
// subdirs project evaluates and writes every sub-project depth-first, then
// its own build file.
#ifndef METAMAKEFILE_H
#define METAMAKEFILE_H

#include "text/zvstring.h"

class CobbleProject;
class MakefileGenerator;

class MetaMakefileGenerator
{
public:
    // Sub-projects deeper than this are not entered.
    enum : int { MaxSubdirDepth = 64 };

    virtual ~MetaMakefileGenerator();
    ZV_DISABLE_COPY(MetaMakefileGenerator)

    // Never null; init has run, its result goes to *success when given.
    static MetaMakefileGenerator *createForProject(CobbleProject *project, const ZvString &name, bool ownsProject,
                                                   bool *success = nullptr);
    // Null when MAKEFILE_GENERATOR is empty or unknown.
    static MakefileGenerator *createGenerator(CobbleProject *project, bool noIO);

    // Tests put a generator of their own in place of the table's; a null
    // answer falls back to the table.
    typedef MakefileGenerator *(*GeneratorFactory)(const ZvString &generatorName);
    static void setGeneratorFactoryForTesting(GeneratorFactory factory);

    virtual bool init() = 0;
    virtual int kind() const { return -1; }
    virtual bool write() = 0;

protected:
    MetaMakefileGenerator(CobbleProject *project, const ZvString &name, bool ownsProject);

    CobbleProject *m_project;
    bool m_ownsProject;
    ZvString m_name;
    bool m_initialised = false;
};

#endif // METAMAKEFILE_H

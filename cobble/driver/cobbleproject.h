// The evaluated project the driver and the generators work with: an
// evaluator bound to the run's services, with the project file's name and
// directory. An evaluation error in any call ends the process with status 3.
#ifndef COBBLEPROJECT_H
#define COBBLEPROJECT_H

#include "library/cobbleevaluator.h"

class CobbleProject : public CobbleEvaluator
{
public:
    CobbleProject();
    // Starts with a copy of the parent's functions and scopes.
    explicit CobbleProject(CobbleProject *parent);

    // Evaluates fileName ("-" reads "(stdin)"); false when it cannot be read
    // or ends false.
    bool read(const ZvString &fileName, int loadFlags);
    // Only the outermost scope counts.
    bool isEmpty(const ProVarName &name) const;
    // The first value of text expanded; empty when it does not parse.
    ProString expandText(const ZvString &text, const ZvString &where, int line);
    ZvStringList callReplaceFunction(const ProVarName &name, const ZvList<ProStringList> &args);
    bool callTestFunction(const ProVarName &name, const ZvList<ProStringList> &args);
    // The outermost scope's variables, sorted, one "NAME = values" line each.
    void dump();

    ZvString projectFile;
    ZvString projectDirectory;
};

#endif // COBBLEPROJECT_H

// The evaluated project the driver works with: an evaluator bound to the
// run's services, with the project file's name and directory.
#ifndef COBBLEPROJECT_H
#define COBBLEPROJECT_H

#include "library/cobbleevaluator.h"

class CobbleProject : public CobbleEvaluator
{
public:
    // How much of a file's surroundings a read evaluates.
    enum LoadFlag { LoadProOnly = 0, LoadPreFiles = 1, LoadPostFiles = 2, LoadComplete = 3 };

    CobbleProject();

    // Evaluates fileName; false when it cannot be read or ends false. An
    // evaluation error ends the process with status 3.
    bool read(const ZvString &fileName, int loadFlags);
    // The outermost scope's variables, sorted, one "NAME = values" line each.
    void dump();

    ZvString projectFile;
    ZvString projectDirectory;
};

#endif // COBBLEPROJECT_H

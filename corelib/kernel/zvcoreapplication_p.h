#ifndef ZVCOREAPPLICATION_P_H
#define ZVCOREAPPLICATION_P_H

#include "kernel/zvcoreapplication.h"
#include "tools/zvcommandlineoption.h"
#include "tools/zvlist.h"

class ZvCoreApplicationPrivate
{
public:
    ZvCoreApplicationPrivate(int &argcRef, char **argvRef, ZvCoreApplication *app) noexcept
        : argc(argcRef), argv(argvRef), q(app)
    {
    }
    virtual ~ZvCoreApplicationPrivate();
    // Appends the options that the framework itself understands.
    virtual void addFrameworkOptions(ZvList<ZvCommandLineOption> &options);

    // The private part of the current application, or null.
    static ZvCoreApplicationPrivate *current() noexcept;

    // Takes the framework's own arguments out of argv.
    void removeFrameworkArguments();

    int &argc;
    char **argv;
    ZvString debuggerValue; // read by no tool
    ZvCoreApplication *q;
};

#endif // ZVCOREAPPLICATION_P_H

// ZvCoreApplication: the process-wide application object of a command-line
// tool. It owns the argument vector handed to main, strips the framework's
// own arguments from it, and provides the arguments as strings, the
// application's name and version, and text translation.
#ifndef ZVCOREAPPLICATION_H
#define ZVCOREAPPLICATION_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

class ZvCoreApplicationPrivate;
class ZvTranslator;

class ZvCoreApplication
{
    ZV_DISABLE_COPY(ZvCoreApplication)
public:
    // argc and argv are changed in place when framework arguments are removed;
    // flags carries the framework version the tool was built against.
    ZvCoreApplication(int &argc, char **argv, int flags = 0);
    ~ZvCoreApplication();

    // The current application, or null.
    static ZvCoreApplication *instance() noexcept;

    // The first element is the executable as invoked.
    static ZvStringList arguments();
    static ZvString applicationName();
    static ZvString applicationVersion();
    // May be called before the application exists.
    static void setApplicationVersion(const ZvString &version);
    // The directory of the running executable.
    static ZvString applicationDirPath();

    // Installed translators are asked newest first; the translator is not owned.
    static bool installTranslator(ZvTranslator *translator);
    // The first translation found, else sourceText as UTF-8; with n >= 0 each
    // "%n" becomes n.
    static ZvString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                              int n = -1);

private:
    friend class ZvCoreApplicationPrivate;
    ZvCoreApplicationPrivate *d_ptr;
};

#endif // ZVCOREAPPLICATION_H

/*
 * Keeps the current application object and the process-wide name, version and translators, which
 * are stored apart from it so that they can outlive it. The constructor registers the object,
 * takes the name from argv[0] and strips the framework's own debugger option; the static functions
 * then work from that state. Translation asks the newest translator first and falls back to the
 * source text.
 */
#include "kernel/zvcoreapplication.h"
#include "global/zvlogging.h"
#include "io/zvfileinfo.h"
#include "kernel/zvcoreapplication_p.h"
#include "kernel/zvtranslator.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

ZvCoreApplication *currentApplication = nullptr;

// Process-wide data that outlives the application object; empty again once
// destroyed at exit.
struct ZvApplicationData
{
    ZvString applicationName;
    ZvString applicationVersion;
    bool applicationVersionSet = false;
    ZvList<ZvTranslator *> translators; // newest first

    ~ZvApplicationData() { gone = true; }
    static inline bool gone = false;
};

ZvApplicationData *applicationData()
{
    // The flag is a plain bool and can still be read after data is destroyed at exit, when
    // touching data itself would be undefined behaviour. Callers get null from then on and fall
    // back to empty values or do nothing.
    if (ZvApplicationData::gone)
        return nullptr;
    static ZvApplicationData data;
    return &data;
}

// Stands in for a missing argument vector.
int emptyArgc = 1;
char emptyArgument[] = "";
char *emptyArgv[] = { emptyArgument, nullptr };

constexpr char debuggerOption[] = "-zvmljsdebugger";

} // namespace

ZvCoreApplicationPrivate::~ZvCoreApplicationPrivate() = default;

ZvCoreApplicationPrivate *ZvCoreApplicationPrivate::current() noexcept
{
    return currentApplication ? currentApplication->d_ptr : nullptr;
}

void ZvCoreApplicationPrivate::addFrameworkOptions(ZvList<ZvCommandLineOption> &options)
{
    options.append(ZvCommandLineOption(
        ZvString("zvmljsdebugger"),
        ZvString("Activates the ZVML/JS debugger with a specified port. The value must be of format "
                 "port:1234[,block]. \"block\" makes the application wait for a connection."),
        ZvString("value")));
}

// Compacts argv in place from index 1, so argv[0] stays. With app, --zvmljsdebugger, port:1234, x
// the option and its value are skipped, x moves to index 1, argc drops from 4 to 2 and argv[2]
// becomes null.
void ZvCoreApplicationPrivate::removeFrameworkArguments()
{
    const size_t optionLength = sizeof(debuggerOption) - 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        char *arg = argv[i];
        if (!arg)
            continue;
        if (arg[0] == '-') {
            // Two leading dashes count as one.
            const char *rest = arg[1] == '-' ? arg + 1 : arg;
            // The test for '=' keeps out longer options that merely begin the same way.
            if (std::strncmp(rest, debuggerOption, optionLength) == 0 && rest[optionLength] == '=') {
                debuggerValue = ZvString::fromLocal8Bit(rest + optionLength + 1);
                continue;
            }
            // As the last argument the option has no value to take and stays in the list.
            if (std::strcmp(rest, debuggerOption) == 0 && i + 1 < argc) {
                debuggerValue = ZvString::fromLocal8Bit(argv[++i]);
                continue;
            }
        }
        argv[kept++] = arg;
    }
    if (kept < argc) {
        argc = kept;
        argv[argc] = nullptr;
    }
}

ZvCoreApplication::ZvCoreApplication(int &argc, char **argv, int)
{
    if (argc == 0 || !argv) {
        argc = 0;
        // The substitute vector holds one empty argument, so argv[0] can be read below and the
        // application name comes out empty.
        d_ptr = new ZvCoreApplicationPrivate(emptyArgc, emptyArgv, this);
    } else {
        d_ptr = new ZvCoreApplicationPrivate(argc, argv, this);
    }
    currentApplication = this;

    if (ZvApplicationData *data = applicationData()) {
        const char *program = d_ptr->argv[0];
        if (program) {
            const char *slash = std::strrchr(program, '/');
            data->applicationName = ZvString::fromLocal8Bit(slash ? slash + 1 : program);
        } else {
            data->applicationName = ZvString();
        }
        // A version set before the application existed is kept. Setting an empty one clears the
        // mark, so the next application object starts without a version.
        if (!data->applicationVersionSet)
            data->applicationVersion = ZvString();
    }
    d_ptr->removeFrameworkArguments();
}

ZvCoreApplication::~ZvCoreApplication()
{
    currentApplication = nullptr;
    delete d_ptr;
}

ZvCoreApplication *ZvCoreApplication::instance() noexcept
{
    return currentApplication;
}

ZvStringList ZvCoreApplication::arguments()
{
    if (!currentApplication) {
        ZvMessageLogger(nullptr, 0, nullptr)
            .warning("ZvCoreApplication::arguments: Please instantiate the ZvApplication object first");
        return ZvStringList();
    }
    const ZvCoreApplicationPrivate *d = currentApplication->d_ptr;
    ZvStringList list;
    for (int i = 0; i < d->argc; ++i)
        list.append(ZvString::fromLocal8Bit(d->argv[i]));
    return list;
}

ZvString ZvCoreApplication::applicationName()
{
    const ZvApplicationData *data = applicationData();
    return data ? data->applicationName : ZvString();
}

ZvString ZvCoreApplication::applicationVersion()
{
    const ZvApplicationData *data = applicationData();
    return data ? data->applicationVersion : ZvString();
}

void ZvCoreApplication::setApplicationVersion(const ZvString &version)
{
    ZvApplicationData *data = applicationData();
    if (!data)
        return;
    data->applicationVersionSet = !version.isEmpty();
    if (data->applicationVersion != version)
        data->applicationVersion = version;
}

ZvString ZvCoreApplication::applicationDirPath()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for it. "/usr/bin/app" has its last
    // slash at 8 and gives "/usr/bin"; in "/app" it is at 0, and the length 1 keeps the root.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length > 0) {
        path[length] = '\0';
        const char *slash = std::strrchr(path, '/');
        // The root itself stays "/".
        return ZvString::fromLocal8Bit(path, slash && slash != path ? int(slash - path) : 1);
    }
    // Without /proc: the directory of the executable as invoked.
    const ZvStringList args = arguments();
    return args.isEmpty() ? ZvString() : ZvFileInfo(args.first()).absolutePath();
}

bool ZvCoreApplication::installTranslator(ZvTranslator *translator)
{
    ZvApplicationData *data = applicationData();
    if (!translator || !data)
        return false;
    // Only the pointer is stored, so the translator must stay alive for as long as translate() may
    // be called.
    data->translators.prepend(translator);
    return true;
}

ZvString ZvCoreApplication::translate(const char *context, const char *sourceText, const char *disambiguation,
                                      int n)
{
    ZvString result;
    if (const ZvApplicationData *data = applicationData()) {
        for (const ZvTranslator *translator : data->translators) {
            result = translator->translate(context, sourceText, disambiguation, n);
            // An empty but non-null result counts as a translation and ends the search.
            if (!result.isNull())
                break;
        }
    }
    if (result.isNull())
        result = sourceText ? ZvString::fromUtf8(sourceText) : ZvString(ZvLatin1String(""));
    // A negative n means no count and leaves %n in the text; with n 3, "%n files" becomes "3
    // files".
    if (n >= 0)
        result.replace(ZvLatin1String("%n"), ZvString::number(n));
    return result;
}

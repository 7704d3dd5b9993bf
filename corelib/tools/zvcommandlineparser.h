// ZvCommandLineParser: turns a tool's argument list into options with values
// and positional arguments, and provides the standard help and version
// options with their output.
#ifndef ZVCOMMANDLINEPARSER_H
#define ZVCOMMANDLINEPARSER_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvcommandlineoption.h"

class ZvCoreApplication;
struct ZvCommandLineParserPrivate;

class ZvCommandLineParser
{
    ZV_DISABLE_COPY(ZvCommandLineParser)
public:
    enum SingleDashWordOptionMode {
        SingleDashAsShortOptions = 0, // -abc is the options a, b and c
        SingleDashAsLongOption = 1,   // -abc is the option abc
    };

    ZvCommandLineParser();
    ~ZvCommandLineParser();

    void setApplicationDescription(const ZvString &description);
    void setSingleDashWordOptionMode(SingleDashWordOptionMode mode);
    // Registers a copy; false for an option without names or with a name
    // that is taken.
    bool addOption(const ZvCommandLineOption &option);
    // -h/--help and --help-all; returns the first.
    ZvCommandLineOption addHelpOption();
    // -v/--version.
    ZvCommandLineOption addVersionOption();
    // Shown in help only; any number of positional arguments is accepted.
    void addPositionalArgument(const ZvString &name, const ZvString &description,
                               const ZvString &syntax = ZvString());

    // Parses; on an error, a help or a version option prints and ends the
    // process, otherwise returns.
    void process(const ZvStringList &arguments);
    void process(const ZvCoreApplication &app);
    // Parses without acting; false on an error (all arguments are read).
    bool parse(const ZvStringList &arguments);

    bool isSet(const ZvString &name) const;
    bool isSet(const ZvCommandLineOption &option) const;
    // The last value, or the last default value.
    ZvString value(const ZvString &name) const;
    ZvString value(const ZvCommandLineOption &option) const;
    ZvStringList values(const ZvString &name) const;
    ZvStringList values(const ZvCommandLineOption &option) const;
    ZvStringList positionalArguments() const;
    ZvString parseErrorText() const;

    // Both write to standard output and end the process.
    [[noreturn]] void showHelp(int exitCode = 0);
    [[noreturn]] void showVersion();

    // The help text; with the framework's own options for --help-all.
    ZvString helpText(bool includeFrameworkOptions = false) const;

private:
    ZvCommandLineParserPrivate *const d;
};

#endif // ZVCOMMANDLINEPARSER_H

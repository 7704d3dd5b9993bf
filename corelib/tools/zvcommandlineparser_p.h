#ifndef ZVCOMMANDLINEPARSER_P_H
#define ZVCOMMANDLINEPARSER_P_H

#include "tools/zvcommandlineparser.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

struct ZvCommandLineParserPrivate
{
    struct PositionalArgumentEntry
    {
        ZvString name;        // in the "Arguments:" section
        ZvString description;
        ZvString syntax;      // in the usage line
    };

    ZvString parseErrorText; // the last missing or unexpected value
    ZvList<ZvCommandLineOption> options;
    ZvHash<ZvString, int> nameIndex;
    ZvHash<int, ZvStringList> optionValues;
    ZvStringList foundOptionNames;
    ZvStringList positionalArguments;
    ZvStringList unrecognisedOptionNames;
    ZvString description;
    ZvList<PositionalArgumentEntry> positionalDefinitions;
    ZvCommandLineParser::SingleDashWordOptionMode singleDashWordOptionMode =
        ZvCommandLineParser::SingleDashAsShortOptions;
    bool versionOptionAdded = false;
    bool helpOptionAdded = false;
    bool parsePending = true;

    // One help entry: the names column cut into pieces of width, beside the
    // description wrapped to 76 - width characters.
    static ZvString wrapHelpText(const ZvString &names, int width, const ZvString &description);
    static void writeParserMessage(const ZvString &text, bool toStandardError);
    [[noreturn]] void showHelp(int exitCode, bool includeFrameworkOptions) const;
    ZvString helpText(bool includeFrameworkOptions) const;

    // Records a name met on the command line; false when it is unregistered.
    bool registerFoundOption(const ZvString &name);
    // Reads the value of option name from argument (or the next argument).
    bool parseOptionValue(const ZvString &name, const ZvString &argument, const ZvStringList &arguments,
                          int *index);
    void checkParsed(const char *method) const;
    // The option's index, or -1 with the "not defined" warning.
    int definedIndex(const ZvString &name) const;
};

#endif // ZVCOMMANDLINEPARSER_P_H

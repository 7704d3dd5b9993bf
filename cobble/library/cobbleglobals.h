// The settings that every evaluator of a run shares. For now only the members
// the evaluator reads are here: separators, debug level, template options,
// the program's arguments and location, the tool configuration file, and the
// environment operations of the language.
#ifndef COBBLEGLOBALS_H
#define COBBLEGLOBALS_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

class CobbleGlobals
{
public:
    // The variable's value decoded from the local 8-bit encoding; a null
    // string when it is not set.
    ZvString environmentValue(const ZvString &name) const;
    // Replaces every "$(NAME)" by the variable's value; inserted text is not
    // scanned again.
    ZvString expandEnvironment(const ZvString &text) const;

    ZvString dirSeparator = ZvString::fromLatin1("/");
    ZvString dirListSeparator = ZvString::fromLatin1(":");
    ZvString ownLocation;
    ZvStringList arguments;
    ZvString configFile;
    ZvString userTemplate;
    ZvString userTemplatePrefix;
    int debugLevel = 0;
};

#endif // COBBLEGLOBALS_H

// ZvCommandLineOption: one option a tool accepts, with its names, its value
// name and help text, its defaults and flags. A small implicitly shared value:
// copies share the record until one of them changes.
#ifndef ZVCOMMANDLINEOPTION_H
#define ZVCOMMANDLINEOPTION_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

struct ZvCommandLineOptionPrivate;

class ZvCommandLineOption
{
public:
    enum Flag {
        // In the parser's single-dash long-option mode a one-letter option
        // takes the rest of the same argument as its value (-Ipath).
        AttachedShortValue = 2,
    };

    // Names that are empty, start with '-' or '/', or contain '=' are dropped
    // with a warning each.
    explicit ZvCommandLineOption(const ZvString &name);
    explicit ZvCommandLineOption(const ZvStringList &names);
    ZvCommandLineOption(const ZvString &name, const ZvString &description, const ZvString &valueName = ZvString(),
                        const ZvString &defaultValue = ZvString());
    ZvCommandLineOption(const ZvStringList &names, const ZvString &description,
                        const ZvString &valueName = ZvString(), const ZvString &defaultValue = ZvString());
    ZvCommandLineOption(const ZvCommandLineOption &other) noexcept;
    ZvCommandLineOption &operator=(const ZvCommandLineOption &other) noexcept;
    ~ZvCommandLineOption();

    ZvStringList names() const;
    // Empty: the option takes no value.
    ZvString valueName() const;
    ZvString description() const;
    // Reported by the parser when the option was not given.
    ZvStringList defaultValues() const;
    int flags() const;

    void setValueName(const ZvString &valueName);
    void setDescription(const ZvString &description);
    // An empty value gives no default.
    void setDefaultValue(const ZvString &defaultValue);
    void setFlags(int flags);

private:
    void detach();

    ZvCommandLineOptionPrivate *d;
};

#endif // ZVCOMMANDLINEOPTION_H

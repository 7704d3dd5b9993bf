#include "tools/zvcommandlineoption.h"
#include "global/zvlogging.h"

struct ZvCommandLineOptionPrivate
{
    int ref = 1;
    ZvStringList names;
    ZvString valueName;
    ZvString description;
    ZvStringList defaultValues;
    int flags = 0;
};

namespace {

// Why a name cannot be an option name, or null when it can.
const char *nameRejection(const ZvString &name)
{
    if (name.isEmpty())
        return "be empty";
    const ZvChar first = name.at(0);
    if (first == ZvChar('-'))
        return "start with a '-'";
    if (first == ZvChar('/'))
        return "start with a '/'";
    if (name.contains(ZvChar('=')))
        return "contain a '='";
    return nullptr;
}

ZvStringList checkedNames(const ZvStringList &names)
{
    if (names.isEmpty()) {
        ZvMessageLogger(nullptr, 0, nullptr).warning("ZvCommandLineOption: Options must have at least one name");
        return names;
    }
    ZvStringList kept;
    for (const ZvString &name : names) {
        if (const char *reason = nameRejection(name))
            ZvMessageLogger(nullptr, 0, nullptr).warning("ZvCommandLineOption: Option names cannot %s", reason);
        else
            kept.append(name);
    }
    return kept;
}

ZvCommandLineOptionPrivate *newRecord(const ZvStringList &names)
{
    ZvCommandLineOptionPrivate *d = new ZvCommandLineOptionPrivate;
    d->names = checkedNames(names);
    return d;
}

} // namespace

ZvCommandLineOption::ZvCommandLineOption(const ZvString &name) : d(newRecord(ZvStringList{ name })) { }

ZvCommandLineOption::ZvCommandLineOption(const ZvStringList &names) : d(newRecord(names)) { }

ZvCommandLineOption::ZvCommandLineOption(const ZvString &name, const ZvString &description,
                                         const ZvString &valueName, const ZvString &defaultValue)
    : ZvCommandLineOption(ZvStringList{ name }, description, valueName, defaultValue)
{
}

ZvCommandLineOption::ZvCommandLineOption(const ZvStringList &names, const ZvString &description,
                                         const ZvString &valueName, const ZvString &defaultValue)
    : d(newRecord(names))
{
    setValueName(valueName);
    setDescription(description);
    setDefaultValue(defaultValue);
}

ZvCommandLineOption::ZvCommandLineOption(const ZvCommandLineOption &other) noexcept : d(other.d)
{
    ++d->ref;
}

ZvCommandLineOption &ZvCommandLineOption::operator=(const ZvCommandLineOption &other) noexcept
{
    ++other.d->ref;
    if (--d->ref == 0)
        delete d;
    d = other.d;
    return *this;
}

ZvCommandLineOption::~ZvCommandLineOption()
{
    if (--d->ref == 0)
        delete d;
}

void ZvCommandLineOption::detach()
{
    if (d->ref == 1)
        return;
    ZvCommandLineOptionPrivate *copy = new ZvCommandLineOptionPrivate(*d);
    copy->ref = 1;
    --d->ref;
    d = copy;
}

ZvStringList ZvCommandLineOption::names() const { return d->names; }
ZvString ZvCommandLineOption::valueName() const { return d->valueName; }
ZvString ZvCommandLineOption::description() const { return d->description; }
ZvStringList ZvCommandLineOption::defaultValues() const { return d->defaultValues; }
int ZvCommandLineOption::flags() const { return d->flags; }

void ZvCommandLineOption::setValueName(const ZvString &valueName)
{
    detach();
    d->valueName = valueName;
}

void ZvCommandLineOption::setDescription(const ZvString &description)
{
    detach();
    d->description = description;
}

void ZvCommandLineOption::setDefaultValue(const ZvString &defaultValue)
{
    detach();
    d->defaultValues = defaultValue.isEmpty() ? ZvStringList() : ZvStringList{ defaultValue };
}

void ZvCommandLineOption::setFlags(int flags)
{
    detach();
    d->flags = flags;
}

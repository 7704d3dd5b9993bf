/*
 * Turns the tool records into lists of text, either the settings changed from a new record or the
 * names of all settings, and adds small helpers for tri-state values, command texts and event
 * names. Each comparison builds a fresh record and lets the field list expand to one collector
 * call per setting, so a row added to a list is covered without a change here.
 */
#include "vctools.h"

#include "text/zvregexp.h"

#include <cstring>

ZvTriState triStateNot(ZvTriState value)
{
    if (value == -1)
        return -1;
    return value == 1 ? 0 : 1;
}

ZvStringList splitCommandLines(const ZvString &commands)
{
    // The trailing \s* also swallows indentation and blank lines, so "a\r\n\r\n  b" gives "a" and
    // "b", while a final "\r\n" leaves an empty last part.
    static const ZvRegExp separator(ZvString(ZvLatin1String("(\n\t|\r\\\\h|\r\n)\\s*")), Vela::CaseSensitive);
    return commands.split(separator, Vela::KeepEmptyParts);
}

VCEventTool::VCEventTool(const ZvString &eventName) : EventName(eventName)
{
    // "PreLinkEvent" gives "VCPreLinkEventTool".
    ToolName = ZvString(ZvLatin1String("VC")) + eventName + ZvString(ZvLatin1String("Tool"));
}

namespace {

ZvString zvSettingText(int value) { return ZvString::number(value); }
ZvString zvSettingText(zvint64 value) { return ZvString::number(value); }
ZvString zvSettingText(const ZvString &value) { return value; }
ZvString zvSettingText(const ZvStringList &value) { return value.join(ZvChar(';')); }

// Preferred over the template for strings: null and empty count as different settings here.
bool zvSameSetting(const ZvString &a, const ZvString &b) { return a == b && a.isNull() == b.isNull(); }
template <typename T> bool zvSameSetting(const T &a, const T &b) { return a == b; }

struct ZvChangeCollector
{
    ZvStringList changed;
    ZvString additional;
    template <typename T> void add(const char *name, const T &now, const T &initial)
    {
        if (zvSameSetting(now, initial))
            return;
        ZvString line = ZvString::fromLatin1(name);
        line.append(ZvChar('='));
        line.append(zvSettingText(now));
        // Held back so that result() can put it last, wherever its row stands in the field list.
        if (std::strcmp(name, "AdditionalOptions") == 0)
            additional = line;
        else
            changed.append(line);
    }
    // Appends to the collected list itself, so it is meant to be called once.
    ZvStringList result()
    {
        if (!additional.isNull())
            changed.append(additional);
        return changed;
    }
};

} // namespace

// Relies on locals named collector, tool and fresh where it is expanded.
#define ZV_VC_COMPARE_FIELD(type, name, initial) collector.add(#name, tool.name, fresh.name);
#define ZV_VC_NAME_FIELD(type, name, initial) names.append(ZvString(ZvLatin1String(#name)));

ZvStringList zvChangedSettings(const VCCLCompilerTool &tool)
{
    const VCCLCompilerTool fresh;
    ZvChangeCollector collector;
    ZV_VC_COMPILER_FIELDS(ZV_VC_COMPARE_FIELD)
    return collector.result();
}

ZvStringList zvChangedSettings(const VCLinkerTool &tool)
{
    const VCLinkerTool fresh;
    ZvChangeCollector collector;
    ZV_VC_LINKER_FIELDS(ZV_VC_COMPARE_FIELD)
    return collector.result();
}

ZvStringList zvChangedSettings(const VCMIDLTool &tool)
{
    const VCMIDLTool fresh;
    ZvChangeCollector collector;
    ZV_VC_MIDL_FIELDS(ZV_VC_COMPARE_FIELD)
    return collector.result();
}

ZvStringList zvCompilerSettingNames()
{
    ZvStringList names;
    ZV_VC_COMPILER_FIELDS(ZV_VC_NAME_FIELD)
    return names;
}

ZvStringList zvLinkerSettingNames()
{
    ZvStringList names;
    ZV_VC_LINKER_FIELDS(ZV_VC_NAME_FIELD)
    return names;
}

ZvStringList zvMidlSettingNames()
{
    ZvStringList names;
    ZV_VC_MIDL_FIELDS(ZV_VC_NAME_FIELD)
    return names;
}

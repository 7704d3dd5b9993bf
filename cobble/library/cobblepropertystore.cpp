#include "library/cobblepropertystore.h"

#include "global/zvlibraryinfo.h"
#include "global/zvlibraryinfo_p.h"
#include "io/zvsettings.h"
#include "text/zvlatin1string.h"

#include <cstdio>

namespace {

struct PropertyTableEntry
{
    const char *name;
    ZvLibraryInfo::LibraryLocation location;
    bool raw;
    bool singular;
};

constexpr PropertyTableEntry propertyTable[CobblePropertyStore::TableRows] = {
    { "VELA_SYSROOT", ZvLibraryInfo::SysrootPath, true, true },
    { "VELA_INSTALL_PREFIX", ZvLibraryInfo::PrefixPath, false, false },
    { "VELA_INSTALL_ARCHDATA", ZvLibraryInfo::ArchDataPath, false, false },
    { "VELA_INSTALL_DATA", ZvLibraryInfo::DataPath, false, false },
    { "VELA_INSTALL_DOCS", ZvLibraryInfo::DocumentationPath, false, false },
    { "VELA_INSTALL_HEADERS", ZvLibraryInfo::HeadersPath, false, false },
    { "VELA_INSTALL_LIBS", ZvLibraryInfo::LibrariesPath, false, false },
    { "VELA_INSTALL_LIBEXECS", ZvLibraryInfo::LibraryExecutablesPath, false, false },
    { "VELA_INSTALL_BINS", ZvLibraryInfo::BinariesPath, false, false },
    { "VELA_INSTALL_TESTS", ZvLibraryInfo::TestsPath, false, false },
    { "VELA_INSTALL_PLUGINS", ZvLibraryInfo::PluginsPath, false, false },
    { "VELA_INSTALL_IMPORTS", ZvLibraryInfo::ImportsPath, false, false },
    { "VELA_INSTALL_ZVML", ZvLibraryInfo::Zvml2ImportsPath, false, false },
    { "VELA_INSTALL_TRANSLATIONS", ZvLibraryInfo::TranslationsPath, false, false },
    { "VELA_INSTALL_CONFIGURATION", ZvLibraryInfo::SettingsPath, false, false },
    { "VELA_INSTALL_EXAMPLES", ZvLibraryInfo::ExamplesPath, false, false },
    { "VELA_INSTALL_DEMOS", ZvLibraryInfo::ExamplesPath, false, false },
    { "VELA_HOST_PREFIX", ZvLibraryInfo::HostPrefixPath, true, false },
    { "VELA_HOST_DATA", ZvLibraryInfo::HostDataPath, true, false },
    { "VELA_HOST_BINS", ZvLibraryInfo::HostBinariesPath, true, false },
    { "VELA_HOST_LIBS", ZvLibraryInfo::HostLibrariesPath, true, false },
    { "COBBLE_SPEC", ZvLibraryInfo::HostSpecPath, true, true },
    { "COBBLE_XSPEC", ZvLibraryInfo::TargetSpecPath, true, true },
};

const char *const versionNames[2] = { "COBBLE_VERSION", "VELA_VERSION" };
const char *const versionValues[2] = { "3.1", "5.15.8" };

ProString variant(const char *name, const char *suffix)
{
    ZvString text = ZvString::fromLatin1(name);
    text += ZvLatin1String(suffix);
    return ProString(text);
}

void printLatin1(const ZvString &text)
{
    const ZvByteArray bytes = text.toLatin1();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// "name:value" plus a line break.
void printEntry(const ZvString &name, const ProString &value)
{
    ZvString line = name;
    line += ZvChar(u':');
    line += value.toString();
    line += ZvChar(u'\n');
    printLatin1(line);
}

} // namespace

CobblePropertyStore::CobblePropertyStore()
{
    reload();
}

CobblePropertyStore::~CobblePropertyStore() = default;

const char *CobblePropertyStore::tableName(int row)
{
    return propertyTable[row].name;
}

void CobblePropertyStore::reload()
{
    ZvLibraryInfoPrivate::reload();
    for (const PropertyTableEntry &row : propertyTable) {
        if (!row.singular) {
            m_properties[variant(row.name, "/src")] =
                    ProString(ZvLibraryInfo::rawLocation(row.location, ZvLibraryInfo::EffectiveSourcePaths));
            m_properties[variant(row.name, "/get")] =
                    ProString(ZvLibraryInfo::rawLocation(row.location, ZvLibraryInfo::EffectivePaths));
        }
        const ProString finalPath(ZvLibraryInfo::rawLocation(row.location, ZvLibraryInfo::FinalPaths));
        if (!row.raw) {
            m_properties[variant(row.name, "/dev")] =
                    ProString(ZvLibraryInfo::rawLocation(row.location, ZvLibraryInfo::DevicePaths));
            m_properties[ProString(row.name)] = ProString(ZvLibraryInfo::location(row.location));
            m_properties[variant(row.name, "/raw")] = finalPath;
        } else {
            m_properties[ProString(row.name)] = finalPath;
        }
    }
    for (int i = 0; i < 2; ++i)
        m_properties[ProString(versionNames[i])] = ProString(versionValues[i]);
}

void CobblePropertyStore::ensureSettings()
{
    if (m_settings)
        return;
    m_settings = std::make_unique<ZvSettings>(ZvSettings::PerUser, ZvString::fromLatin1("VelaProject"),
                                              ZvString::fromLatin1("Cobble"));
    m_settings->setFallbacksEnabled(false);
}

void CobblePropertyStore::reportWriteFailure() const
{
    const ZvString reason = m_settings->errorString();
    std::fprintf(stderr, "Failure to write file: %s\n",
                 (reason.isEmpty() ? ZvString::fromLatin1("the settings file") : reason).toLocal8Bit().constData());
}

ProString CobblePropertyStore::value(const ProString &name)
{
    const auto it = m_properties.constFind(name);
    if (it != m_properties.constEnd() && !it.value().isNull())
        return it.value();
    ensureSettings();
    const ZvVariant stored = m_settings->value(name.toString());
    if (!stored.isValid())
        return ProString();
    return ProString(stored.toString());
}

void CobblePropertyStore::listAll()
{
    ensureSettings();
    for (const ZvString &key : m_settings->childKeys())
        printEntry(key, ProString(m_settings->value(key).toString()));
    ZvStringList names;
    for (const PropertyTableEntry &row : propertyTable)
        names << ZvString::fromLatin1(row.name);
    for (const char *name : versionNames)
        names << ZvString::fromLatin1(name);
    for (const ZvString &name : names) {
        const ProString plain = value(ProString(name));
        const ProString raw = value(ProString(name + ZvLatin1String("/raw")));
        const ProString get = value(ProString(name + ZvLatin1String("/get")));
        const ProString src = value(ProString(name + ZvLatin1String("/src")));
        const ProString dev = value(ProString(name + ZvLatin1String("/dev")));
        printEntry(name, plain);
        if (!raw.isEmpty() && raw != plain)
            printEntry(name + ZvLatin1String("/raw"), raw);
        if (!get.isEmpty() && get != (raw.isEmpty() ? plain : raw))
            printEntry(name + ZvLatin1String("/get"), get);
        if (!src.isEmpty() && src != get)
            printEntry(name + ZvLatin1String("/src"), src);
        if (!dev.isEmpty() && dev != raw)
            printEntry(name + ZvLatin1String("/dev"), dev);
    }
}

bool CobblePropertyStore::exec(Action action, const ZvStringList &names)
{
    switch (action) {
    case ActionQuery: {
        if (names.isEmpty()) {
            listAll();
            return true;
        }
        bool ok = true;
        for (const ZvString &name : names) {
            if (names.size() > 1)
                printLatin1(name + ZvChar(u':'));
            const ProString val = value(ProString(name));
            if (val.isNull()) {
                printLatin1(ZvString::fromLatin1("**Unknown**\n"));
                ok = false;
            } else {
                printLatin1(val.toString().append(ZvChar(u'\n')));
            }
        }
        return ok;
    }
    case ActionSet: {
        for (int i = 0; i + 1 < names.size(); i += 2) {
            if (names.at(i).startsWith(ZvChar(u'.')))
                continue;
            ensureSettings();
            m_settings->setValue(names.at(i), ZvVariant(names.at(i + 1)));
        }
        // Changes reach the file before the call returns; a file that could
        // not be written is a failed request, not a success.
        const bool written = !m_settings || m_settings->status() != ZvSettings::StatusAccessError;
        if (!written)
            reportWriteFailure();
        return written && names.size() % 2 == 0;
    }
    case ActionUnset: {
        for (const ZvString &name : names) {
            if (name.startsWith(ZvChar(u'.')))
                continue;
            ensureSettings();
            m_settings->remove(name);
        }
        const bool written = !m_settings || m_settings->status() != ZvSettings::StatusAccessError;
        if (!written)
            reportWriteFailure();
        return written;
    }
    case ActionNone:
        break;
    }
    return true;
}

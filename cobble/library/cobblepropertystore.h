// The properties that project files read as $$[NAME] and that the query,
// set and unset modes of the tool work on: a built-in map from the install
// paths and the version numbers, and the user's stored properties, which
// never hide a built-in value that is set.
#ifndef COBBLEPROPERTYSTORE_H
#define COBBLEPROPERTYSTORE_H

#include "library/prostring.h"

#include "text/zvstringlist.h"
#include "tools/zvhash.h"

#include <memory>

class ZvSettings;

class CobblePropertyStore
{
public:
    enum Action { ActionNone = 0, ActionQuery = 1, ActionSet = 2, ActionUnset = 3 };

    // The 23 install-path rows; COBBLE_VERSION and VELA_VERSION follow them.
    enum : int { TableRows = 23 };

    CobblePropertyStore();
    ~CobblePropertyStore();
    ZV_DISABLE_COPY(CobblePropertyStore)

    // Reads the tool configuration again and refills the built-in map.
    void reload();
    // Null for an unknown property.
    ProString value(const ProString &name);
    // Carries out action on names, printing on standard output; false for an
    // unknown name in a query, a name without a value in a set, or a store
    // that could not be written.
    bool exec(Action action, const ZvStringList &names);

    // The name of table row i (for tests and listings).
    static const char *tableName(int row);

private:
    void ensureSettings();
    // The message of a -set or -unset whose change did not reach the file:
    // the file and the system's reason.
    void reportWriteFailure() const;
    void listAll();

    std::unique_ptr<ZvSettings> m_settings;
    ZvHash<ProString, ProString> m_properties;
};

#endif // COBBLEPROPERTYSTORE_H

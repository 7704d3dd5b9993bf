/*
 * Keeps the spellings under which translation functions are recognised and applies the command
 * line's changes to them. Spellings are stored per id, and a reverse index from spelling to id is
 * built at the first lookup and discarded by each change. An alias option is split into mappings,
 * which are checked and applied one after another. The default names stay fixed, since they
 * identify a function in the option and in the listing.
 */
#include "trfunctions.h"

#include "extractor.h"

// The position in this array is the id, so the order must be that of the enumerators; a name out
// of place would give its function the wrong id.
const char *const defaultTrFunctionNames[TrFunctionAliasTable::NumTrFunctions] = {
    "ZV_DECLARE_TR_FUNCTIONS",
    "VELA_TR_N_NOOP",
    "VELA_TRID_N_NOOP",
    "VELA_TRANSLATE_N_NOOP",
    "VELA_TRANSLATE_N_NOOP3",
    "VELA_TR_NOOP",
    "VELA_TRID_NOOP",
    "VELA_TRANSLATE_NOOP",
    "VELA_TRANSLATE_NOOP3",
    "VELA_TR_NOOP_UTF8",
    "VELA_TRANSLATE_NOOP_UTF8",
    "VELA_TRANSLATE_NOOP3_UTF8",
    "findMessage",
    "velaTrId",
    "tr",
    "trUtf8",
    "translate",
    "zvsTr",
    "zvsTrId",
    "zvsTranslate",
};

// In this translation unit, after the names it is built from.
TrFunctionAliasTable trFunctionAliases;

TrFunctionAliasTable::TrFunctionAliasTable()
{
    for (int id = 0; id < TrFunctionAliasTable::NumTrFunctions; ++id)
        m_spellings[id].append(ZvString::fromLatin1(defaultTrFunctionNames[id]));
}

void TrFunctionAliasTable::setAlias(int id, const ZvString &spelling, bool replaceAll)
{
    if (replaceAll)
        m_spellings[id].clear();
    m_spellings[id].append(spelling);
    // The index may hold spellings that were just removed, so it is emptied and the next lookup
    // rebuilds it.
    m_index.clear();
}

void TrFunctionAliasTable::ensureIndex() const
{
    // An empty index means "not built": each id has at least one spelling, so a built one has
    // entries. Ids are inserted in rising order, which lets the higher id replace a lower one with
    // the same spelling.
    if (!m_index.isEmpty())
        return;
    for (int id = 0; id < TrFunctionAliasTable::NumTrFunctions; ++id) {
        for (const ZvString &spelling : m_spellings[id])
            m_index.insert(spelling, id);
    }
}

int TrFunctionAliasTable::functionForName(const ZvString &spelling) const
{
    ensureIndex();
    return m_index.value(spelling, -1);
}

ZvStringList TrFunctionAliasTable::listing() const
{
    ZvStringList lines;
    for (int id = 0; id < TrFunctionAliasTable::NumTrFunctions; ++id) {
        ZvString line = ZvString::fromLatin1(defaultTrFunctionNames[id]);
        line += ZvLatin1String(" (=");
        line += m_spellings[id].join(ZvChar('='));
        line += ZvChar(')');
        lines.append(line);
    }
    return lines;
}

namespace {

int defaultTrFunctionId(const ZvString &name)
{
    for (int id = 0; id < TrFunctionAliasTable::NumTrFunctions; ++id) {
        if (name == ZvLatin1String(defaultTrFunctionNames[id]))
            return id;
    }
    return -1;
}

} // namespace

bool parseTrFunctionAliasOption(const ZvString &mappings)
{
    ZvString message;
    if (zvApplyTrFunctionAliases(trFunctionAliases, mappings, &message))
        return true;
    printToStderr(message);
    return false;
}

// Mappings ahead of a faulty one stay applied when this answers false.
bool zvApplyTrFunctionAliases(TrFunctionAliasTable &table, const ZvString &mappings, ZvString *message)
{
    const ZvStringList parts = mappings.split(ZvChar(','), Vela::SkipEmptyParts);
    for (const ZvString &mapping : parts) {
        const int equals = mapping.indexOf(ZvChar('='));
        if (equals < 0) {
            *message = zvCollectTr("tr-function mapping '%1' in -tr-function-alias is missing the '='.\n")
                           .arg(mapping);
            return false;
        }
        // In "tr+=i18n" the '=' is at 3 and the '+' before it marks an addition, so the name is
        // the first 2 characters; "tr=i18n" makes the alias the only spelling.
        const bool adds = equals > 0 && mapping.at(equals - 1) == ZvChar('+');
        const ZvString name = mapping.left(adds ? equals - 1 : equals).trimmed();
        const ZvString alias = mapping.mid(equals + 1).trimmed();
        // The function must be given by its default name; an alias set earlier is not accepted
        // here.
        const int id = defaultTrFunctionId(name);
        if (id < 0) {
            ZvStringList names;
            for (const char *defaultName : defaultTrFunctionNames)
                names.append(ZvString::fromLatin1(defaultName));
            *message = zvCollectArg(zvCollectTr("Unknown tr-function '%1' in -tr-function-alias option.\n"
                                                "Available tr-functions are: %2"),
                                    name, names.join(ZvChar(',')));
            return false;
        }
        if (alias.isEmpty()) {
            *message = zvCollectTr("Empty alias for tr-function '%1' in -tr-function-alias option.\n").arg(name);
            return false;
        }
        table.setAlias(id, alias, !adds);
    }
    return true;
}

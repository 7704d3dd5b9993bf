// The translation functions the scanners recognise: twenty ids with their
// default spellings, and the spellings each id is recognised under now
// ("-tr-function-alias" changes them).
#ifndef TRFUNCTIONS_H
#define TRFUNCTIONS_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"

class TrFunctionAliasTable
{
public:
    // The ids; the enumerators are spelled like the default spellings.
    enum TrFunctionId {
        ZV_DECLARE_TR_FUNCTIONS,
        VELA_TR_N_NOOP,
        VELA_TRID_N_NOOP,
        VELA_TRANSLATE_N_NOOP,
        VELA_TRANSLATE_N_NOOP3,
        VELA_TR_NOOP,
        VELA_TRID_NOOP,
        VELA_TRANSLATE_NOOP,
        VELA_TRANSLATE_NOOP3,
        VELA_TR_NOOP_UTF8,
        VELA_TRANSLATE_NOOP_UTF8,
        VELA_TRANSLATE_NOOP3_UTF8,
        findMessage,
        velaTrId,
        tr,
        trUtf8,
        translate,
        zvsTr,
        zvsTrId,
        zvsTranslate,
        NumTrFunctions
    };

    // Each id with just its default spelling.
    TrFunctionAliasTable();

    // Appends a spelling to the id's list, after emptying it when replaceAll.
    void setAlias(int id, const ZvString &spelling, bool replaceAll);
    // The id the spelling names (the higher id where two share it), or -1.
    int functionForName(const ZvString &spelling) const;
    // Per id: "default (=spelling=spelling...)".
    ZvStringList listing() const;

private:
    void ensureIndex() const;

    ZvStringList m_spellings[NumTrFunctions];
    mutable ZvHash<ZvString, int> m_index;
};

// The default spellings, by id.
extern const char *const defaultTrFunctionNames[TrFunctionAliasTable::NumTrFunctions];

// The one table of the process.
extern TrFunctionAliasTable trFunctionAliases;

// Applies the parameter of "-tr-function-alias" to trFunctionAliases; on
// false the message was printed and the caller ends with status 1.
bool parseTrFunctionAliasOption(const ZvString &mappings);
// The same on any table, the message of a failure handed back unprinted.
bool zvApplyTrFunctionAliases(TrFunctionAliasTable &table, const ZvString &mappings, ZvString *message);

#endif // TRFUNCTIONS_H

// The evaluator's process-wide record: interned names and words it compares
// against, the hide marker, the deprecated-name map and the built-in
// registries. Filled by the first evaluator, read-only afterwards.
#ifndef COBBLEEVALUATOR_P_H
#define COBBLEEVALUATOR_P_H

#include "library/cobbleevaluator.h"

#include <initializer_list>

struct CobbleEvaluatorStatics
{
    bool filled = false;
    ProString field; // " "
    ProString strTrue;
    ProString strFalse;
    ProString strDot;
    ProString strDotDot;
    ProString strEver;
    ProString strForever;
    ProString strHostBuild;
    ProVarName strCONFIG;
    ProVarName strARGS;
    ProVarName strARGC;
    ProVarName strTEMPLATE;
    ProVarName strCOBBLE_PLATFORM;
    ProVarName strCOBBLE_DIR_SEP;
    ProVarName strCOBBLESPEC;
    ProVarName strREQUIRES;
    // Hides a variable by sharing this list's storage, never by its text.
    ProStringList fakeValue;
    ZvHash<ProVarName, ProVarName> deprecatedNames;
    ZvHash<ProVarName, BuiltinFunctionInfo> builtinTestFunctions;
    ZvHash<ProVarName, BuiltinFunctionInfo> builtinReplaceFunctions;
};

extern CobbleEvaluatorStatics cobbleStatics;

inline bool isHideMarker(const ProStringList &list)
{
    return list.constData() == cobbleStatics.fakeValue.constData();
}

// pattern with %1 .. %9 replaced by the arguments in one pass, so an
// argument holding "%2" stays as it is.
ZvString zvMessage(const char *pattern, std::initializer_list<ZvString> args);

// The status word of a result code in trace lines.
const char *resultWord(int result);

// A block length: two units, low half first; pos moves past them.
inline uint readBlockLength(const ushort *&pos)
{
    const uint length = uint(pos[0]) | (uint(pos[1]) << 16);
    pos += 2;
    return length;
}

#endif // COBBLEEVALUATOR_P_H

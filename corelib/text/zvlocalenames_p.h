// English names of locale languages, scripts and countries, for debug output.
#ifndef ZVLOCALENAMES_P_H
#define ZVLOCALENAMES_P_H

#include "global/zvglobal.h"

namespace VelaPrivate {
// A value without a name in the table gives "Unknown".
const char *localeLanguageName(uint language) noexcept;
const char *localeScriptName(uint script) noexcept;
const char *localeCountryName(uint country) noexcept;

// The number of rows each table holds (for its test).
extern const int localeLanguageNameCount;
extern const int localeScriptNameCount;
extern const int localeCountryNameCount;
} // namespace VelaPrivate

#endif // ZVLOCALENAMES_P_H

// English names of locale languages, scripts and countries (UTF-8), for debug
// output and the catalog tools.
#ifndef ZVLOCALENAMES_P_H
#define ZVLOCALENAMES_P_H

#include "global/zvglobal.h"

namespace VelaPrivate {
// A value without a name in the table gives "Unknown".
const char *localeLanguageName(uint language) noexcept;
const char *localeScriptName(uint script) noexcept;
const char *localeCountryName(uint country) noexcept;

// The tables by value (zvlocaledata.cpp, generated), and the number of rows
// each holds.
extern const char *const localeLanguageNames[];
extern const char *const localeScriptNames[];
extern const char *const localeCountryNames[];
extern const int localeLanguageNameCount;
extern const int localeScriptNameCount;
extern const int localeCountryNameCount;
} // namespace VelaPrivate

#endif // ZVLOCALENAMES_P_H

// Debug output of locales: the English names of the record's language,
// script and country.
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvlocalenames_p.h"
#include "io/zvdebug.h"

ZvDebug operator<<(ZvDebug dbg, const ZvLocale &locale)
{
    ZvDebugStateSaver saver(dbg);
    const ZvLocaleData *const data = ZvLocalePrivate::get(locale)->m_data;
    dbg.nospace() << "ZvLocale(" << VelaPrivate::localeLanguageName(data->m_language_id) << ", "
                  << VelaPrivate::localeScriptName(data->m_script_id) << ", "
                  << VelaPrivate::localeCountryName(data->m_country_id) << ")";
    return dbg;
}

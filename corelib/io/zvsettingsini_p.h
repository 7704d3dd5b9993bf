// The INI file format of the settings object: cutting a file into sections,
// parsing a section into key/value pairs, escaping keys and values, and the
// writer's fixed layout. Everything here is stateless; the operations are
// static members of the settings stores, which drive them and own the maps.
#ifndef ZVSETTINGSINI_P_H
#define ZVSETTINGSINI_P_H

#include "io/zvsettings_p.h"

#endif // ZVSETTINGSINI_P_H

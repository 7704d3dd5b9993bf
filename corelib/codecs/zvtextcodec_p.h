// The process-wide codec registry: every live codec, the locale codec once it
// was chosen, and the cache of lookups by name and by MIB number. Threads
// share it: its members are read and written under its mutex.
#ifndef ZVTEXTCODEC_P_H
#define ZVTEXTCODEC_P_H

#include "codecs/zvtextcodec.h"
#include "tools/zvhash.h"

#include <mutex>

struct ZvCodecRegistry
{
    std::mutex mutex;
    ZvList<ZvTextCodec *> codecs; // most recently constructed first
    ZvTextCodec *localeCodec = nullptr;
    // Keyed by the exact name asked for, or by "MIB: " and the number.
    ZvHash<ZvByteArray, ZvTextCodec *> codecsByName;

    ~ZvCodecRegistry(); // the teardown at process exit

    // Created on first use; null once torn down.
    static ZvCodecRegistry *instance();
};

// Whether two codec names match: equal ignoring Latin-1 case, or the same
// letters and digits, lower-cased, with everything else skipped.
bool codecNameMatch(const ZvByteArray &candidate, const ZvByteArray &requested) noexcept;

#endif // ZVTEXTCODEC_P_H

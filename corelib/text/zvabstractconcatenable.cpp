/*
 * Widens Latin-1 text through vela_from_latin1, skipping lengths of zero or less.
 */
#include "text/zvabstractconcatenable.h"

#include "text/zvstringconverter_p.h"

void ZvAbstractConcatenable::appendLatin1To(const char *a, int len, ZvChar *out) noexcept
{
    if (len > 0)
        vela_from_latin1(reinterpret_cast<ushort *>(out), a, size_t(len));
}

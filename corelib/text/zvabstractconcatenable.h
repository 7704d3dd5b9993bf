// ZvAbstractConcatenable: the pieces that string concatenations are
// assembled from; widening Latin-1 literals into UTF-16 units.
#ifndef ZVABSTRACTCONCATENABLE_H
#define ZVABSTRACTCONCATENABLE_H

#include "text/zvchar.h"

struct ZvAbstractConcatenable
{
    // Widens len Latin-1 bytes into the units at out.
    static void appendLatin1To(const char *a, int len, ZvChar *out) noexcept;
};

#endif // ZVABSTRACTCONCATENABLE_H

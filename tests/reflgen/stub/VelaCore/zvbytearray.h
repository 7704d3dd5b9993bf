// Part of the reflection code stand-in.
#include "zvobject.h"

#include "unixmakefiletestutil.h"

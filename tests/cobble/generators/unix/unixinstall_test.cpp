#include "../installtest.h"

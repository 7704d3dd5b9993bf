#include "pluralrules.h"

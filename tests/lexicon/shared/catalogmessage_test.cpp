#include "catalogmessage.h"

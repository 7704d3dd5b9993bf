#include "zvsysinfo.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the system runs on little-endian hosts only");

const zvint32 vela_host_little_endian = 1;

// Facts about the host that are fixed before the program starts.
#ifndef ZVSYSINFO_H
#define ZVSYSINFO_H

#include "zvglobal.h"

// 1 when the host stores numbers least significant byte first (always, on the
// x86-64 hosts the system runs on); set during static initialisation.
extern const zvint32 vela_host_little_endian;

inline bool zvHostIsLittleEndian() noexcept
{
    return vela_host_little_endian == 1;
}

#endif // ZVSYSINFO_H

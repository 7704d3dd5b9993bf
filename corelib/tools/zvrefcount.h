// The reference count of every shared block. Plain integer arithmetic: no value
// crosses threads in this system.
#ifndef ZVREFCOUNT_H
#define ZVREFCOUNT_H

#include "global/zvglobal.h"

namespace VelaPrivate {

class RefCount
{
public:
    // Returns false for unsharable blocks, which must be copied instead.
    inline bool ref() noexcept
    {
        int count = atomic;
        if (count == 0)
            return false;
        if (count != -1)
            ++atomic;
        return true;
    }
    // Returns false when the block has to be freed now.
    inline bool deref() noexcept
    {
        int count = atomic;
        if (count == 0)
            return false;
        if (count == -1)
            return true;
        return --atomic != 0;
    }
    bool isSharable() const noexcept { return atomic != 0; }
    bool isStatic() const noexcept { return atomic == -1; }
    bool isShared() const noexcept { return atomic != 0 && atomic != 1; }
    void setSharable(bool sharable) noexcept { atomic = sharable ? 1 : 0; }
    int load() const noexcept { return atomic; }
    void store(int value) noexcept { atomic = value; }

    int atomic;
};

} // namespace VelaPrivate

#define ZV_REFCOUNT_INITIALIZE_STATIC { -1 }

#endif // ZVREFCOUNT_H

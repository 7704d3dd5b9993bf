// Element traits of the generic containers: whether an element's bytes may move
// without running code (relocatable) and whether it has copy or destruction code
// (complex). Types declare themselves with ZV_DECLARE_TYPEINFO.
#ifndef ZVTYPEINFO_H
#define ZVTYPEINFO_H

#include "zvglobal.h"
#include <type_traits>

enum { // flags for ZV_DECLARE_TYPEINFO
    ZV_COMPLEX_TYPE = 0,
    ZV_PRIMITIVE_TYPE = 0x1,
    ZV_RELOCATABLE_TYPE = 0x2,
    ZV_MOVABLE_TYPE = 0x2,
};

template <typename T>
class ZvTypeInfo
{
public:
    enum {
        isPointer = std::is_pointer<T>::value,
        isIntegral = std::is_integral<T>::value,
        // Trivially copyable types (numbers, pointers, enumerations, plain records)
        // move and copy as bytes.
        isComplex = !std::is_trivially_copyable<T>::value,
        isStatic = !std::is_trivially_copyable<T>::value,
        isRelocatable = std::is_trivially_copyable<T>::value,
        isLarge = (sizeof(T) > sizeof(void *)),
    };
};

#define ZV_DECLARE_TYPEINFO(TYPE, FLAGS)                                               \
    template <>                                                                        \
    class ZvTypeInfo<TYPE>                                                             \
    {                                                                                  \
    public:                                                                            \
        enum {                                                                         \
            isPointer = false,                                                         \
            isIntegral = false,                                                        \
            isComplex = (((FLAGS) & ZV_PRIMITIVE_TYPE) == 0),                          \
            isStatic = (((FLAGS) & (ZV_RELOCATABLE_TYPE | ZV_PRIMITIVE_TYPE)) == 0),   \
            isRelocatable = !isStatic,                                                 \
            isLarge = (sizeof(TYPE) > sizeof(void *)),                                 \
        };                                                                             \
    }

#define ZV_DECLARE_SHARED(TYPE) ZV_DECLARE_TYPEINFO(TYPE, ZV_RELOCATABLE_TYPE)

#endif // ZVTYPEINFO_H

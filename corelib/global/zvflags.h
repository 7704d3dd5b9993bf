// A type-safe set of the bits of one enumeration.
#ifndef ZVFLAGS_H
#define ZVFLAGS_H

#include "zvglobal.h"
#include <type_traits>

// Keeps a combination of enumerators in one integer while accepting only values of that
// enumeration, so bits of unrelated enumerations cannot be mixed by accident. The operators
// combine the stored integers and hand back the same type; a plain enumerator takes part through
// the implicit constructor. Raw integers enter only through fromInt, which does not check them
// against the enumerators.
template <typename Enum>
class ZvFlags
{
public:
    typedef Enum enum_type;
    // Follows the signedness of the enumeration's underlying type.
    typedef typename std::conditional<std::is_unsigned<typename std::underlying_type<Enum>::type>::value,
                                      unsigned int, int>::type Int;

    constexpr ZvFlags() noexcept : i(0) {}
    constexpr ZvFlags(Enum flag) noexcept : i(Int(flag)) {}
    constexpr static ZvFlags fromInt(Int value) noexcept { ZvFlags f; f.i = value; return f; }

    constexpr Int toInt() const noexcept { return i; }
    constexpr explicit operator bool() const noexcept { return i != 0; }
    constexpr bool operator!() const noexcept { return !i; }

    // For a flag of several bits all must be set: value 2 tested for 6 gives 2, not 6, so false. A
    // zero flag matches only an empty set.
    constexpr bool testFlag(Enum flag) const noexcept
    {
        return (i & Int(flag)) == Int(flag) && (Int(flag) != 0 || i == Int(flag));
    }
    constexpr ZvFlags &setFlag(Enum flag, bool on = true) noexcept
    {
        // Switching off clears each bit of the flag: 7 without 6 leaves 1.
        return on ? (*this |= flag) : (*this &= ZvFlags::fromInt(~Int(flag)));
    }

    constexpr ZvFlags &operator|=(ZvFlags other) noexcept { i |= other.i; return *this; }
    constexpr ZvFlags &operator&=(ZvFlags other) noexcept { i &= other.i; return *this; }
    constexpr ZvFlags &operator^=(ZvFlags other) noexcept { i ^= other.i; return *this; }
    constexpr ZvFlags operator|(ZvFlags other) const noexcept { return fromInt(i | other.i); }
    constexpr ZvFlags operator&(ZvFlags other) const noexcept { return fromInt(i & other.i); }
    constexpr ZvFlags operator^(ZvFlags other) const noexcept { return fromInt(i ^ other.i); }
    constexpr ZvFlags operator~() const noexcept { return fromInt(~i); }
    constexpr bool operator==(ZvFlags other) const noexcept { return i == other.i; }

private:
    Int i;
};

// Lets two bare enumerators be joined with "|" into a set; the built-in operator on a plain
// enumeration yields an integer, which does not convert to ZvFlags.
#define ZV_DECLARE_OPERATORS_FOR_FLAGS(Enum)                                          \
    constexpr inline ZvFlags<Enum> operator|(Enum a, Enum b) noexcept                 \
    {                                                                                 \
        return ZvFlags<Enum>(a) | b;                                                  \
    }                                                                                 \
    constexpr inline ZvFlags<Enum> operator|(Enum a, ZvFlags<Enum> b) noexcept        \
    {                                                                                 \
        return b | a;                                                                 \
    }

#endif // ZVFLAGS_H

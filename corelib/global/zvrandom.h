// Random numbers: the system source (the kernel's random device with a seeded
// fallback) and the process-wide Mersenne Twister.
#ifndef ZVRANDOM_H
#define ZVRANDOM_H

#include "zvglobal.h"

class ZvRandomGenerator
{
public:
    enum Type { SystemType = 0, MersenneTwisterType = 1 };
    static constexpr int StateSize = 624;

    zvuint32 generate() noexcept
    {
        zvuint32 value;
        _fillRange(&value, &value + 1);
        return value;
    }
    zvuint64 generate64() noexcept
    {
        zvuint32 words[2];
        _fillRange(words, words + 2);
        return zvuint64(words[0]) | (zvuint64(words[1]) << 32);
    }
    void fillRange(zvuint32 *buffer, zvsizetype count) noexcept { _fillRange(buffer, buffer + count); }

    // Fills the 32-bit words [begin, end); both addresses are multiples of 4.
    void _fillRange(void *begin, void *end) noexcept;

    Type type() const noexcept { return Type(m_type); }
    zvsizetype stateIndex() const noexcept { return m_index; }

    static ZvRandomGenerator *system() noexcept;
    static ZvRandomGenerator *global() noexcept;

protected:
    constexpr explicit ZvRandomGenerator(Type type) noexcept : m_type(type) {}
    void seedFromSystem() noexcept;

private:
    void twist() noexcept;

    zvuint32 m_type;
    zvuint32 m_state[StateSize] = {};
    zvsizetype m_index = StateSize;
};

class ZvRandomGenerator64 : public ZvRandomGenerator
{
public:
    zvuint64 generate() noexcept { return generate64(); }
    static ZvRandomGenerator64 *system() noexcept;

private:
    constexpr ZvRandomGenerator64() noexcept : ZvRandomGenerator(SystemType) {}
};

#endif // ZVRANDOM_H

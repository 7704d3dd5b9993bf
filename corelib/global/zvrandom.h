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

    quint32 generate() noexcept
    {
        quint32 value;
        _fillRange(&value, &value + 1);
        return value;
    }
    quint64 generate64() noexcept
    {
        quint32 words[2];
        _fillRange(words, words + 2);
        return quint64(words[0]) | (quint64(words[1]) << 32);
    }
    void fillRange(quint32 *buffer, qsizetype count) noexcept { _fillRange(buffer, buffer + count); }

    // Fills the 32-bit words [begin, end); both addresses are multiples of 4.
    void _fillRange(void *begin, void *end) noexcept;

    Type type() const noexcept { return Type(m_type); }
    qsizetype stateIndex() const noexcept { return m_index; }

    static ZvRandomGenerator *system() noexcept;
    static ZvRandomGenerator *global() noexcept;

protected:
    constexpr explicit ZvRandomGenerator(Type type) noexcept : m_type(type) {}
    void seedFromSystem() noexcept;

private:
    void twist() noexcept;

    quint32 m_type;
    quint32 m_state[StateSize] = {};
    qsizetype m_index = StateSize;
};

class ZvRandomGenerator64 : public ZvRandomGenerator
{
public:
    quint64 generate() noexcept { return generate64(); }
    static ZvRandomGenerator64 *system() noexcept;

private:
    constexpr ZvRandomGenerator64() noexcept : ZvRandomGenerator(SystemType) {}
};

#endif // ZVRANDOM_H

// A sequential device that hands out its bytes at a pace the caller sets:
// each read asks the pace function how many bytes to give at most, 0 meaning
// "nothing yet". Used by the XML reader's tests and its fuzz harness.
#ifndef PACEDDEVICE_H
#define PACEDDEVICE_H

#include "io/zviodevice.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

class PacedDevice : public ZvIODevice
{
public:
    PacedDevice(std::string data, std::function<size_t()> pace) : m_data(std::move(data)), m_pace(std::move(pace)) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_position >= m_data.size(); }
    zvint64 bytesAvailable() const override { return zvint64(m_data.size() - m_position); }

protected:
    zvint64 readData(char *data, zvint64 maxSize) override
    {
        if (maxSize <= 0 || m_position >= m_data.size())
            return 0;
        const size_t n = std::min({ m_pace(), size_t(maxSize), m_data.size() - m_position });
        m_data.copy(data, n, m_position);
        m_position += n;
        return zvint64(n);
    }
    zvint64 writeData(const char *, zvint64) override { return -1; }

private:
    std::string m_data;
    std::function<size_t()> m_pace;
    size_t m_position = 0;
};

#endif // PACEDDEVICE_H

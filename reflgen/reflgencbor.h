// Writes CBOR items as C source text: bytes as hexadecimal entries and the
// characters of text strings as character literals, eight items a line.
#ifndef REFLGENCBOR_H
#define REFLGENCBOR_H

#include "serialization/zvjsonarray.h"
#include "serialization/zvjsonobject.h"
#include "serialization/zvjsonvalue.h"
#include "text/zvbytearray.h"

class ReflgenCborWriter
{
public:
    explicit ReflgenCborWriter(ZvByteArray &out) : m_out(out) {}

    void resetCount() { m_count = 0; }
    void byte(uchar value);
    void head(int majorType, zvuint64 value);
    void integer(zvint64 value);
    void text(const ZvByteArray &utf8);
    void floating(double value);
    // Integral numbers up to 2^53 in magnitude as integers, others as
    // 8-byte doubles.
    void number(const ZvJsonValue &value);
    void value(const ZvJsonValue &v, int depth);
    void array(const ZvJsonArray &a, int depth);
    void object(const ZvJsonObject &o, int depth);

private:
    void item(const char *text);
    void character(uchar c);

    ZvByteArray &m_out;
    int m_count = 0;
};

#endif // REFLGENCBOR_H

// The member-by-member printer behind the round-trip tool's --dump: one line
// per member with its has-flag or presence bit, nested records indented.
#ifndef FORMDOMDUMP_H
#define FORMDOMDUMP_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

#include <cinttypes>
#include <cstdio>
#include <string>

// Builds an indented text listing of a form's records in memory. The public methods turn a
// member's flag and value into text through quoted() and the shown() overloads and hand it to
// line(), the one place that appends to m_out. enter() and leave() shift the depth that line()
// turns into leading blanks, so a caller puts them around the members of a nested record and reads
// result() at the end.
class DomUi;

class ZvFormDumper
{
public:
    const std::string &result() const { return m_out; }

    // Must be paired with leave(): line() casts the depth to size_t, so a negative depth would ask
    // for a huge run of blanks.
    void enter() { m_depth += 2; }
    void leave() { m_depth -= 2; }

    void line(const char *label, const std::string &rest)
    {
        m_out.append(size_t(m_depth), ' ');
        m_out += label;
        if (!rest.empty()) {
            m_out += ' ';
            m_out += rest;
        }
        m_out += '\n';
    }

    void text(const char *label, const ZvString &value) { line(label, quoted(value)); }
    // A set integer attribute stdsetdef of value 1 gives the line "@stdsetdef has=1 1"; the @ sets
    // attributes apart from what value() prints.
    template <typename T> void attribute(const char *name, bool has, const T &value)
    {
        line(("@" + std::string(name)).c_str(), std::string(has ? "has=1 " : "has=0 ") + shown(value));
    }
    template <typename T> void value(const char *name, bool bit, const T &value)
    {
        line(name, std::string(bit ? "bit=1 " : "bit=0 ") + shown(value));
    }
    void kind(int code) { line("kind", std::to_string(code)); }
    // An alternative of a one-of record: shown when it is the current kind or
    // holds anything.
    template <typename T> void alternative(const char *label, bool current, const T &value)
    {
        // isEmpty() counts 0 and false as empty, so a zero is printed just for the current kind,
        // as "current 0".
        if (current || !isEmpty(value))
            line(label, std::string(current ? "current " : "") + shown(value));
    }
    void listHead(const char *name, bool bit, int count)
    {
        line(name, std::string(bit ? "bit=1" : "bit=0") + " [" + std::to_string(count) + "]");
    }
    void textList(const char *name, bool bit, const ZvStringList &values)
    {
        std::string rest = std::string(bit ? "bit=1" : "bit=0") + " [";
        for (int i = 0; i < values.size(); ++i)
            rest += (i ? ", " : "") + quoted(values.at(i));
        line(name, rest + "]");
    }
    void childHead(const char *name, bool bit, bool present)
    {
        line(name, std::string(bit ? "bit=1" : "bit=0") + (present ? "" : " null"));
    }

private:
    static std::string quoted(const ZvString &value)
    {
        const ZvByteArray utf8 = value.toUtf8();
        // A null string prints as null "" and an empty one as "", so the dump tells them apart.
        std::string out = value.isNull() ? "null \"" : "\"";
        for (int i = 0; i < utf8.size(); ++i) {
            // The byte must be unsigned: with a signed char the bytes of a multi-byte UTF-8
            // character would be negative, pass the test for < 0x20 and be escaped.
            const unsigned char c = uchar(utf8.at(i));
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
        return out + "\"";
    }
    static std::string shown(const ZvString &value) { return quoted(value); }
    static std::string shown(bool value) { return value ? "true" : "false"; }
    static std::string shown(int value) { return std::to_string(value); }
    static std::string shown(uint value) { return std::to_string(value); }
    static std::string shown(long long value) { return std::to_string(value); }
    static std::string shown(unsigned long long value) { return std::to_string(value); }
    static std::string shown(long value) { return std::to_string(value); }
    static std::string shown(unsigned long value) { return std::to_string(value); }
    static std::string shown(double value)
    {
        char text[40];
        // Seventeen significant digits bring an IEEE double back exactly, so two different values
        // do not print alike; 0.1 shows as 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    static std::string shown(float value) { return shown(double(value)) + "f"; }
    static bool isEmpty(const ZvString &value) { return value.isEmpty(); }
    template <typename T> static bool isEmpty(T value) { return value == T(0); }

    std::string m_out;
    int m_depth = 0;
};

void zvFormDump(ZvFormDumper &out, const DomUi &ui);

#endif // FORMDOMDUMP_H

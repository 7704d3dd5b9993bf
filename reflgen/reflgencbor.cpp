// The plugin metadata: a signature, the version entries and a CBOR map of
// the plugin's identity and metadata, written as C source text.
#include "reflgencbor.h"
#include "reflgengenerator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Objects and arrays nest at most as deep as the JSON reader accepts.
const int maxNestingLevel = 1024;

} // namespace

void ReflgenCborWriter::item(const char *text)
{
    if (m_count % 8 == 0)
        m_out.append("\n   ");
    ++m_count;
    m_out.append(text);
}

void ReflgenCborWriter::byte(uchar value)
{
    char text[16];
    std::snprintf(text, sizeof text, " 0x%02x, ", value);
    item(text);
}

void ReflgenCborWriter::character(uchar c)
{
    char text[24];
    if (c < 0x20)
        std::snprintf(text, sizeof text, " '\\x%x',", c);
    else if (c == '\'' || c == '\\')
        std::snprintf(text, sizeof text, " '\\%c',", c);
    else if (c < 0x7f)
        std::snprintf(text, sizeof text, " '%c', ", c);
    else
        std::snprintf(text, sizeof text, " uchar('\\x%x'),", c);
    item(text);
}

void ReflgenCborWriter::head(int majorType, zvuint64 value)
{
    const uchar major = uchar(majorType << 5);
    if (value < 24) {
        byte(uchar(major | value));
        return;
    }
    int bytes;
    uchar info;
    if (value <= 0xff) {
        bytes = 1;
        info = 24;
    } else if (value <= 0xffff) {
        bytes = 2;
        info = 25;
    } else if (value <= 0xffffffffu) {
        bytes = 4;
        info = 26;
    } else {
        bytes = 8;
        info = 27;
    }
    byte(uchar(major | info));
    for (int i = bytes - 1; i >= 0; --i)
        byte(uchar(value >> (8 * i)));
}

void ReflgenCborWriter::integer(zvint64 value)
{
    if (value >= 0)
        head(0, zvuint64(value));
    else
        head(1, zvuint64(-1 - value));
}

void ReflgenCborWriter::text(const ZvByteArray &utf8)
{
    head(3, zvuint64(utf8.size()));
    for (int i = 0; i < utf8.size(); ++i)
        character(uchar(utf8.at(i)));
}

void ReflgenCborWriter::floating(double value)
{
    byte(0xfb);
    zvuint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 7; i >= 0; --i)
        byte(uchar(bits >> (8 * i)));
}

void ReflgenCborWriter::number(const ZvJsonValue &value)
{
    constexpr double limit = 9007199254740992.0; // 2^53
    if (value.isInteger()) {
        const zvint64 n = value.toInteger();
        if (n >= -zvint64(limit) && n <= zvint64(limit))
            integer(n);
        else
            floating(double(n));
        return;
    }
    const double d = value.toDouble();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= limit)
        integer(zvint64(d));
    else
        floating(d);
}

void ReflgenCborWriter::value(const ZvJsonValue &v, int depth)
{
    switch (v.type()) {
    case ZvJsonValue::Bool:
        byte(v.toBool() ? 0xf5 : 0xf4);
        break;
    case ZvJsonValue::Double:
        number(v);
        break;
    case ZvJsonValue::String:
        text(v.toString().toUtf8());
        break;
    case ZvJsonValue::Array:
        array(v.toArray(), depth + 1);
        break;
    case ZvJsonValue::Object:
        object(v.toObject(), depth + 1);
        break;
    default:
        byte(0xf6);
        break;
    }
}

void ReflgenCborWriter::array(const ZvJsonArray &a, int depth)
{
    // Deeper than any document the reader gives: null, not a recursion
    // without end.
    if (depth > maxNestingLevel) {
        byte(0xf6);
        return;
    }
    head(4, zvuint64(a.size()));
    for (int i = 0; i < a.size(); ++i)
        value(a.at(i), depth);
}

void ReflgenCborWriter::object(const ZvJsonObject &o, int depth)
{
    if (depth > maxNestingLevel) {
        byte(0xf6);
        return;
    }
    head(5, zvuint64(o.size()));
    for (int i = 0; i < o.size(); ++i) {
        text(o.keyAt(i).toUtf8());
        value(o.valueAt(i), depth);
    }
}

void ReflgenGenerator::writePluginMetadata()
{
    const PluginMetadata &plugin = m_def.pluginMetadata;
    if (plugin.iid.isEmpty())
        return;
    m_out.append("\nVELA_PLUGIN_METADATA_SECTION\nstatic constexpr unsigned char vela_pluginMetaData[] = {\n    ");
    const char signature[] = "ZVMETADATA !";
    for (int i = 0; i < 12; ++i) {
        if (i > 0)
            m_out.append(' ');
        m_out.append('\'');
        m_out.append(signature[i]);
        m_out.append("',");
    }
    m_out.append("\n    // metadata version, Vela version, architectural requirements\n"
                 "    0, VELA_VERSION_MAJOR, VELA_VERSION_MINOR, zvPluginArchRequirements(),");

    ReflgenCborWriter writer(m_out);
    writer.resetCount();
    writer.byte(0xbf);

    writer.resetCount();
    m_out.append("\n    // \"IID\"");
    writer.byte(0x02);
    writer.text(plugin.iid);

    writer.resetCount();
    m_out.append("\n    // \"className\"");
    writer.byte(0x03);
    writer.text(m_def.className);

    const ZvJsonObject metaData = plugin.metaData.object();
    if (!metaData.isEmpty()) {
        writer.resetCount();
        m_out.append("\n    // \"MetaData\"");
        writer.byte(0x04);
        writer.object(metaData, 1);
    }

    if (!plugin.uri.isEmpty()) {
        writer.resetCount();
        m_out.append("\n    // \"URI\"");
        writer.byte(0x05);
        writer.text(plugin.uri);
    }

    for (auto it = plugin.metadataArguments.constBegin(); it != plugin.metadataArguments.constEnd(); ++it) {
        writer.resetCount();
        const ZvByteArray key = it.key().toUtf8();
        // The key comes from the command line: no control character may
        // end the comment and start code.
        ZvByteArray shown = key;
        for (int i = 0; i < shown.size(); ++i) {
            if (uchar(shown.at(i)) < 0x20 || shown.at(i) == 0x7f)
                shown[i] = '?';
        }
        m_out.append("\n    // command-line \"");
        m_out.append(shown);
        m_out.append('"');
        writer.text(key);
        writer.array(it.value(), 1);
    }

    writer.resetCount();
    writer.byte(0xff);
    m_out.append("\n};\n");

    const ZvByteArray &qualified = m_def.qualifiedClassName;
    for (int pos = qualified.indexOf("::"); pos >= 0; pos = qualified.indexOf("::", pos + 2))
        print("using namespace %s;\n", qualified.left(pos).constData());
    print("VELA_REFLGEN_EXPORT_PLUGIN(%s, %s)\n\n", qualified.constData(), m_def.className.constData());
}

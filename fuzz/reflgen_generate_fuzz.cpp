// reflgen's generator on arbitrary bytes: whole runs into memory (preprocess,
// parse, reflection file and description), and the CBOR writer over the
// input read as JSON, its text turned back into bytes and decoded by
// libcbor, compared with the JSON value.
#include "fuzzcheck.h"

#include "reflgen.h"
#include "reflgencbor.h"
#include "reflgengenerator.h"

#include <cbor.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Runs each input through two independent paths. The first reads it as JSON, lets the CBOR writer
// produce C++ initializer text, turns that text back into bytes and walks the decoded item tree
// side by side with the JSON value. The second tokenizes, preprocesses, parses and generates,
// handing symbols from the preprocessor to the parser and class records to the generator. Errors
// there go through a stop function that returns, so the stop request is tested between stages and
// cleared at the end.
void keepRunning(int)
{
}

// Advances p past the hex digits and leaves it on the first other character. "18," gives 1, then 1
// * 16 + 8 = 24, with p on the comma; no digit at all gives 0.
int hexValue(const char *&p)
{
    int v = 0;
    while (std::isxdigit(uchar(*p))) {
        v = v * 16 + (std::isdigit(uchar(*p)) ? *p - '0' : (std::tolower(uchar(*p)) - 'a' + 10));
        ++p;
    }
    return v;
}

// The bytes an initializer list of CBOR items stands for.
std::vector<uint8_t> bytesOf(const ZvByteArray &text)
{
    std::vector<uint8_t> bytes;
    const char *p = text.constData();
    const char *end = p + text.size();
    // The order of the branches matters: the \x form must be tested before the general backslash
    // form, which would take the x itself as the byte. That general form stores the character
    // after the backslash as it is, so '\'' gives a single quote and moves four characters on.
    while (p < end) {
        if (*p == ' ' || *p == ',' || *p == '\n') {
            ++p;
        } else if (p[0] == '0' && p[1] == 'x') {
            p += 2;
            bytes.push_back(uint8_t(hexValue(p)));
        } else if (std::strncmp(p, "uchar('\\x", 9) == 0) {
            p += 9;
            bytes.push_back(uint8_t(hexValue(p)));
            p += 2; // "')"
        } else if (p[0] == '\'' && p[1] == '\\' && p[2] == 'x') {
            p += 3;
            bytes.push_back(uint8_t(hexValue(p)));
            ++p;
        } else if (p[0] == '\'' && p[1] == '\\') {
            bytes.push_back(uint8_t(p[2]));
            p += 4;
        } else if (p[0] == '\'') {
            bytes.push_back(uint8_t(p[1]));
            p += 3;
        } else {
            FUZZ_CHECK(false && "unexpected text in the CBOR items");
        }
    }
    return bytes;
}

bool sameText(cbor_item_t *item, const ZvByteArray &utf8)
{
    // The length is compared in bytes of UTF-8, and memcmp rather than a string compare keeps
    // embedded zero bytes significant. The definite test comes before the handle is read as one
    // block.
    return cbor_isa_string(item) && cbor_string_is_definite(item) && cbor_string_length(item) == size_t(utf8.size())
        && std::memcmp(cbor_string_handle(item), utf8.constData(), size_t(utf8.size())) == 0;
}

bool sameValue(cbor_item_t *item, const ZvJsonValue &v);

// Compares pair by pair at the same index, so the writer must keep the key order of the JSON
// object.
bool sameObject(cbor_item_t *item, const ZvJsonObject &o)
{
    if (!cbor_isa_map(item) || !cbor_map_is_definite(item) || cbor_map_size(item) != size_t(o.size()))
        return false;
    struct cbor_pair *pairs = cbor_map_handle(item);
    for (int i = 0; i < o.size(); ++i) {
        if (!sameText(pairs[i].key, o.keyAt(i).toUtf8()) || !sameValue(pairs[i].value, o.valueAt(i)))
            return false;
    }
    return true;
}

bool sameArray(cbor_item_t *item, const ZvJsonArray &a)
{
    if (!cbor_isa_array(item) || !cbor_array_is_definite(item) || cbor_array_size(item) != size_t(a.size()))
        return false;
    cbor_item_t **items = cbor_array_handle(item);
    for (int i = 0; i < a.size(); ++i) {
        if (!sameValue(items[i], a.at(i)))
            return false;
    }
    return true;
}

bool sameNumber(cbor_item_t *item, const ZvJsonValue &v)
{
    // This is 2^53, up to which a double holds every integer exactly. Whole numbers within it,
    // either sign, must be CBOR integers; all others must be 64-bit floats.
    constexpr double limit = 9007199254740992.0;
    bool integral;
    zvint64 n = 0;
    double d = v.toDouble();
    if (v.isInteger()) {
        n = v.toInteger();
        integral = n >= -zvint64(limit) && n <= zvint64(limit);
        // Beyond the limit the value is compared as the rounded double: 2^53 + 1 must arrive as
        // the float 2^53.
        d = double(n);
    } else {
        integral = std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= limit;
        // The conversion happens only once d is known to be whole and in range, since converting
        // other doubles to an integer is undefined. 3.0 gives 3, and -0.0 gives 0, expected as an
        // unsigned item.
        n = integral ? zvint64(d) : 0;
    }
    if (!integral)
        return cbor_isa_float_ctrl(item) && cbor_float_get_width(item) == CBOR_FLOAT_64
            && cbor_float_get_float8(item) == d;
    if (n >= 0)
        return cbor_isa_uint(item) && cbor_get_int(item) == uint64_t(n);
    // CBOR stores a negative integer n as -1 - n, so -5 is held as 4.
    return cbor_isa_negint(item) && cbor_get_int(item) == uint64_t(-1 - n);
}

bool sameValue(cbor_item_t *item, const ZvJsonValue &v)
{
    switch (v.type()) {
    case ZvJsonValue::Bool:
        return cbor_is_bool(item) && cbor_get_bool(item) == v.toBool();
    case ZvJsonValue::Double:
        return sameNumber(item, v);
    case ZvJsonValue::String:
        return sameText(item, v.toString().toUtf8());
    case ZvJsonValue::Array:
        return sameArray(item, v.toArray());
    case ZvJsonValue::Object:
        return sameObject(item, v.toObject());
    // Values of any remaining type, not only JSON null, must have been written as CBOR null.
    default:
        return cbor_is_null(item);
    }
}

void checkCbor(const ZvByteArray &input)
{
    const ZvJsonDocument document = ZvJsonDocument::fromJson(input);
    if (document.isNull())
        return;
    ZvByteArray text;
    ReflgenCborWriter writer(text);
    if (document.isObject())
        writer.object(document.object(), 1);
    else
        writer.array(document.array(), 1);
    const std::vector<uint8_t> bytes = bytesOf(text);
    struct cbor_load_result result;
    cbor_item_t *item = cbor_load(bytes.data(), bytes.size(), &result);
    // Decoding must use up all the bytes; a leftover would mean that the writer emitted more than
    // one top-level item.
    FUZZ_CHECK(item && result.error.code == CBOR_ERR_NONE && result.read == bytes.size());
    FUZZ_CHECK(document.isObject() ? sameObject(item, document.object()) : sameArray(item, document.array()));
    // Releases the whole tree, so it has to follow the comparison, which works on pointers into
    // it.
    cbor_decref(&item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const ZvByteArray input(reinterpret_cast<const char *>(data), int(size));
    checkCbor(input);

    reflgenSetStopFunction(keepRunning);
    ReflgenPreprocessor pp;
    pp.symbols = ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(input), 1,
                                               ReflgenPreprocessor::CppText);
    pp.index = 0;
    Reflgen reflgen;
    pp.preprocess(ZvByteArray("fuzz.h"), reflgen.symbols);
    // After a stop the symbols may be incomplete, so each later stage runs only while no stop has
    // been requested.
    if (!reflgenStopRequested()) {
        ReflgenPreprocessor::joinStringLiterals(reflgen.symbols);
        reflgen.includeStack.append(ZvByteArray("fuzz.h"));
        reflgen.inputFileName = "fuzz.h";
        ZvJsonArray values;
        values.append(ZvJsonValue(ZvLatin1String("v")));
        // Gives the run one extra metadata argument, key with the array ["v"], independent of the
        // input.
        reflgen.metadataArguments.insert(ZvString::fromLatin1("key"), values);
        reflgen.parseDeclarations();
        if (!reflgenStopRequested()) {
            ReflgenOutputSources sources;
            sources.inputFileName = reflgen.inputFileName;
            sources.outputIncludes.append(ZvByteArray("fuzz.h"));
            sources.hasPluginMetadata = reflgen.hasPluginMetadata;
            sources.declaredMetaTypes = reflgen.declaredMetaTypes;
            sources.knownObjectClasses = reflgen.knownObjectClasses;
            sources.knownGadgetClasses = reflgen.knownGadgetClasses;
            ZvByteArray code;
            ZvByteArray json;
            writeReflectionFile(sources, reflgen.classes, code, &json);
            FUZZ_CHECK(code.endsWith("VELA_WARNING_POP\nVELA_END_REFLGEN_NAMESPACE\n"));
            FUZZ_CHECK(ZvJsonDocument::fromJson(json).isObject());
        }
    }
    // The stop request outlives this call, so it is cleared on the stopped and the completed path
    // alike; otherwise the next input would begin as already stopped.
    reflgenClearStopRequest();
    return 0;
}

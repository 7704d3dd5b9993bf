// The reader against python3's json module on a generated corpus of strict
// documents: same values (numbers as doubles, texts as UTF-16 units), and
// numbers stored as integers or doubles by the reader's own rule.
#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparser_p.h"

#include "json_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two digits make one byte; a single digit left at the end is ignored.
std::string fromHex(const std::string &hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Units come low byte first: e900 gives U+00E9. Without the uchar casts a byte such as 0xe9 could
// widen to a negative number and overwrite the high half with ones.
std::u16string unitsFromHex(const std::string &hex)
{
    const std::string b = fromHex(hex);
    std::u16string out;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        out += char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8));
    return out;
}

// Walks the reader's tree (values through the public classes, storage
// through the containers) against the expected tokens.
class Walker
{
public:
    explicit Walker(std::vector<std::string> t) : tokens(std::move(t)) {}

    // Uses up one token for the value itself and, through array() and object(), the tokens of
    // everything inside it. The parent and element index locate the same value in storage; a
    // scalar number needs a parent, since its stored type is read there.
    void value(const ZvJsonValue &v, const ZvCborContainerPrivate *parent, int element)
    {
        // A failed ASSERT leaves only the current function and the callers carry on, so the
        // position is checked again before each token is taken.
        ASSERT_LT(pos, tokens.size());
        const std::string tok = tokens[pos++];
        switch (tok[0]) {
        case 'A': {
            ASSERT_EQ(v.type(), ZvJsonValue::Array) << tok;
            array(v.toArray(), parent ? parent->elements.at(element) : VelaCbor::Element(), std::stoi(tok.substr(1)));
            break;
        }
        case 'O':
            ASSERT_EQ(v.type(), ZvJsonValue::Object) << tok;
            object(v.toObject(), parent ? parent->elements.at(element) : VelaCbor::Element(), std::stoi(tok.substr(1)));
            break;
        case 'S':
            ASSERT_EQ(v.type(), ZvJsonValue::String);
            EXPECT_EQ(units(v.toString()), unitsFromHex(tok.substr(1)));
            break;
        case 'N': {
            ASSERT_EQ(v.type(), ZvJsonValue::Double);
            // Characters 1 to 16 are the double's eight bytes in memory order, and character 18
            // tells whether it is stored as an integer (I) or a double.
            const std::string bits = fromHex(tok.substr(1, 16));
            double expected;
            std::memcpy(&expected, bits.data(), sizeof expected);
            EXPECT_EQ(v.toDouble(), expected);
            // The public type is Double in both cases; only the container shows how the number is
            // kept.
            const ZvCborValue::Type stored = parent->elements.at(element).type;
            EXPECT_EQ(stored, tok[18] == 'I' ? ZvCborValue::Integer : ZvCborValue::Double) << tok;
            break;
        }
        case 'T':
        case 'F':
            ASSERT_EQ(v.type(), ZvJsonValue::Bool);
            // The fallback is the opposite of the expected answer, so a value that returned its
            // fallback would fail.
            EXPECT_EQ(v.toBool(tok[0] == 'F'), tok[0] == 'T');
            break;
        case 'Z':
            EXPECT_EQ(v.type(), ZvJsonValue::Null);
            break;
        default:
            FAIL() << "bad token " << tok;
        }
    }

    void array(const ZvJsonArray &a, const VelaCbor::Element &e, int count)
    {
        ASSERT_EQ(a.size(), count);
        // An element with no members is not asked for its container.
        const ZvCborContainerPrivate *c = count ? e.container() : nullptr;
        for (int i = 0; i < count; ++i)
            value(a.at(i), c, i);
    }

    void object(const ZvJsonObject &o, const VelaCbor::Element &e, int count)
    {
        ASSERT_EQ(o.size(), count);
        const ZvCborContainerPrivate *c = count ? e.container() : nullptr;
        std::vector<std::u16string> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(units(o.keyAt(i)));
        // The expected members need not come in the reader's key order, so each is looked up by
        // its key. Equal counts together with every key being found rule out extra members, as
        // long as the keys are distinct.
        for (int i = 0; i < count; ++i) {
            ASSERT_LT(pos, tokens.size());
            const std::u16string key = unitsFromHex(tokens[pos++].substr(1));
            int found = -1;
            for (int k = 0; k < count; ++k)
                if (keys[size_t(k)] == key)
                    found = k;
            ASSERT_GE(found, 0) << "missing key";
            // Keys and values alternate in storage: member 2 has its key at element 4 and its
            // value at 5.
            value(o.valueAt(found), c, 2 * found + 1);
        }
    }

    std::vector<std::string> tokens;
    size_t pos = 0;
};

TEST(JsonCrossCheck, againstPythonJson)
{
#ifndef VELA_PYTHON3
    GTEST_SKIP() << "python3 not found";
#else
    // The paths are quoted so that spaces in them survive the shell. The last argument is the
    // number of documents, which the final check expects again.
    const std::string command = std::string("\"") + VELA_PYTHON3 + "\" \"" + VELA_JSON_CORPUS + "\" 20240 600";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[65536];
    size_t n;
    // Reads until the end before pclose(), so the child is not cut off while it still has output
    // to write.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);

    std::istringstream lines(output);
    std::string docLine, expectedLine;
    int documents = 0;
    // Each document takes two lines: "D " with the text in hex, then the expected tokens after a
    // two-character prefix.
    while (std::getline(lines, docLine) && std::getline(lines, expectedLine)) {
        ASSERT_EQ(docLine.substr(0, 2), "D ");
        const std::string text = fromHex(docLine.substr(2));
        std::vector<std::string> tokens;
        std::istringstream words(expectedLine.substr(2));
        for (std::string w; words >> w;)
            tokens.push_back(w);

        ZvJsonParseError error;
        const ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text), &error);
        ASSERT_EQ(error.error, ZvJsonParseError::NoError) << text << " at " << error.offset;
        // The top container through the parser, for the stored codes.
        ZvJsonPrivate::Parser parser(text.data(), int(text.size()));
        const ZvCborValue top = parser.parse(nullptr);
        // Holds a bare pointer to the container, so top has to stay alive for as long as the walk
        // uses this element.
        VelaCbor::Element topElement(zvint64(zvuintptr(ZvCborContainerPrivate::containerOf(top))), top.type(),
                                     VelaCbor::Element::HasContainer);
        Walker w(tokens);
        SCOPED_TRACE(text);
        ASSERT_FALSE(tokens.empty());
        const int count = std::stoi(tokens[0].substr(1));
        // The first token was handled here, because the top value has no parent to be looked up
        // in; the walk starts at the second.
        w.pos = 1;
        if (tokens[0][0] == 'A') {
            ASSERT_TRUE(doc.isArray());
            w.array(doc.array(), topElement, count);
        } else {
            ASSERT_TRUE(doc.isObject());
            w.object(doc.object(), topElement, count);
        }
        // Tokens left over would mean that the walk ended early.
        EXPECT_EQ(w.pos, tokens.size());
        ++documents;
    }
    // Without this, output that is empty or cut short would pass.
    EXPECT_EQ(documents, 600);
#endif
}

} // namespace

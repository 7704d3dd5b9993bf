// catalogdump FILE: loads a catalog by its extension and prints every field of
// the catalog and of each message, a null text told apart from an empty one
// and extras in key order, so that two builds' loads of the same file can be
// compared byte for byte (scripts/catalogloaddiff.sh). Not installed.
#include "catalog.h"
#include "conversionoptions.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A null text prints as "id null 0:" and an empty one as "id 0:". The number is the string's own
// size, which can differ from the count of UTF-8 bytes that follow.
void printText(const char *field, const ZvString &text)
{
    const ZvByteArray bytes = text.toUtf8();
    std::printf("%s%s %d:", field, text.isNull() ? " null" : "", int(text.size()));
    // Writes by byte count, so an embedded zero byte doesn't cut the text short as it would with
    // %s.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::putchar('\n');
}

void printExtras(const char *field, const ZvStringHash &extras)
{
    // Hash iteration order isn't fixed, so the pairs are copied out and sorted by key before
    // printing.
    std::vector<std::pair<ZvString, ZvString>> sorted;
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        sorted.emplace_back(it.key(), it.value());
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::printf("%s %d\n", field, int(sorted.size()));
    for (const auto &[key, value] : sorted) {
        printText("  key", key);
        printText("  value", value);
    }
}

void printMessage(int position, const CatalogMessage &m)
{
    // Type and plural are printed as plain integers, so renumbering the enum changes the dump.
    std::printf("message %d type %d plural %d line %d\n", position, int(m.type()), int(m.isPlural()),
                m.lineNumber());
    printText("id", m.id());
    printText("context", m.context());
    printText("source", m.sourceText());
    printText("oldSource", m.oldSourceText());
    printText("comment", m.comment());
    printText("oldComment", m.oldComment());
    printText("userData", m.userData());
    printText("extraComment", m.extraComment());
    printText("translatorComment", m.translatorComment());
    printText("fileName", m.fileName());
    // The count goes first, which keeps an empty list distinct from a list with one empty
    // translation.
    std::printf("translations %d\n", m.translationCount());
    for (int i = 0; i < m.translationCount(); ++i)
        printText("  translation", m.translationAt(i));
    // Only the additional references are listed here; fileName and line of the message itself are
    // printed above.
    const CatalogMessage::References references = m.extraReferences();
    std::printf("extraReferences %d\n", int(references.size()));
    for (const CatalogMessage::Reference &reference : references) {
        printText("  fileName", reference.fileName);
        std::printf("  line %d\n", reference.lineNumber);
    }
    printExtras("extras", m.extras());
}

} // namespace

// Exits with 0 if the catalog loaded, 1 if loading failed and 2 on wrong usage.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogdump FILE\n");
        return 2;
    }
    Catalog catalog;
    ConversionOptions options;
    const bool loaded = catalog.load(ZvString::fromLocal8Bit(argv[1]), options, ZvString::fromLatin1("auto"));
    // A failed load doesn't end the dump: the errors and whatever the catalog holds are still
    // printed, so failures can be compared as well.
    std::printf("loaded %d\n", int(loaded));
    printText("errors", options.errorText());
    printText("language", catalog.languageCode());
    printText("sourceLanguage", catalog.sourceLanguageCode());
    printExtras("catalogExtras", catalog.extras());
    std::printf("messages %d\n", catalog.messageCount());
    for (int i = 0; i < catalog.messageCount(); ++i)
        printMessage(i, catalog.message(i));
    return loaded ? 0 : 1;
}

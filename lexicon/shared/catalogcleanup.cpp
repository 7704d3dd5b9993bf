// The bulk operations run between loading and saving: filters, plural-form
// adjustment, reference rewriting and duplicate removal. Each is one pass;
// removals leave the indexes stale for the next lookup to rebuild.
#include "catalog.h"

#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "pluralrules.h"
#include "poformat_p.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// dropContextCommentEntries compares this with a message's whole source text; the context plays no
// part in that test.
const ZvLatin1String contextCommentSource("VELA_LEXICON_INTERNAL_CONTEXT_COMMENT");


// Content equality of duplicate detection: comments count only where there
// is a source text.
struct ContentKey
{
    ZvString context;
    ZvString sourceText;
    ZvString comment;

    // Blanks the comment when the source text is empty, so two messages with the same context, no
    // source text and the comments "a" and "b" get equal keys.
    explicit ContentKey(const CatalogMessage &message)
        : context(message.contextRef()), sourceText(message.sourceTextRef()),
          comment(message.sourceTextRef().isEmpty() ? ZvString() : message.commentRef())
    {
    }
    bool operator==(const ContentKey &other) const
    {
        return sourceText == other.sourceText && context == other.context && comment == other.comment;
    }
};

// Keys that compare equal must hash equal, so this follows the same rule for the comment as the
// constructor of ContentKey.
inline uint zvHash(const ContentKey &key, uint seed = 0) noexcept
{
    uint h = zvHash(key.context, seed) ^ zvHash(key.sourceText, seed);
    if (!key.sourceText.isEmpty())
        h ^= zvHash(key.comment, seed);
    return h;
}

// Local 8-bit text on standard error; every line feed flushes.
void printToStderr(const ZvString &text)
{
    // Converted before the split, because start and i count bytes of the local encoding, not
    // characters of text.
    const ZvByteArray bytes = text.toLocal8Bit();
    const char *data = bytes.constData();
    const int size = bytes.size();
    int start = 0;
    for (int i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            std::fwrite(data + start, 1, size_t(i + 1 - start), stderr);
            std::fflush(stderr);
            start = i + 1;
        }
    }
    // A last piece without a line feed is written too, but gets no flush of its own.
    if (start < size)
        std::fwrite(data + start, 1, size_t(size - start), stderr);
}

} // namespace

// Keeps the order of the rest; the indexes go stale even when nothing went.
template <typename Predicate>
void Catalog::removeMessagesIf(Predicate shouldGo)
{
    m_indexValid = false;
    ZvList<CatalogMessage> kept;
    kept.reserve(m_messages.size());
    for (const CatalogMessage &message : std::as_const(m_messages)) {
        if (!shouldGo(message))
            kept.append(message);
    }
    // With equal sizes nothing was removed and kept holds the same messages, so the list is left
    // alone.
    if (kept.size() != m_messages.size())
        m_messages = kept;
}

// withTablePluralForms takes a null result to mean that the catalog carries no rule of its own.
ZvString Catalog::statedPluralRule() const
{
    return extra(poHeaderKey(ZvString(ZvLatin1String("Plural-Forms"))));
}

// Moves the plural texts from the order of the file's own rule to that of the built-in table, for
// the messages from position from on. Say the table gives form 0 for n = 1 and form 1 otherwise,
// while the file states plural=n==1. Then sources[0] is {1} and sources[1] is {0}, and the texts
// {"files", "file"} become {"file", "files"}.
void Catalog::adoptTablePluralForms(ConversionOptions &options, int from)
{
    const ZvString key = poHeaderKey(ZvString(ZvLatin1String("Plural-Forms")));
    if (!m_extras.contains(key) || m_languageCode.isEmpty())
        return;
    ZvLocale::Language language;
    ZvLocale::Country country;
    languageAndCountry(m_languageCode, &language, &country);
    ZvByteArray byteCode;
    ZvStringList formNames;
    if (language == ZvLocale::C || !lookupPluralRules(language, country, &byteCode, &formNames))
        return;
    // Taken out only once the table is known to have rules for the language; the returns above
    // leave the header in place. From here on the forms count as being in the table's order, even
    // if the early return below finds nothing to move.
    const ZvString stated = m_extras.take(key);

    // For each of the table's forms, the stated forms its counts select; -1
    // stands for a count the stated rule gives no form.
    const int tableForms = formNames.size();
    ZvGettextPluralRule rule;
    const bool readable = rule.parse(stated);
    std::vector<std::vector<int>> sources(static_cast<size_t>(tableForms));
    // A different number of forms is enough to go on, since each list of texts must then end up
    // with tableForms entries.
    bool sameOrder = readable && rule.formCount() == tableForms;
    // If the rule cannot be parsed, every list in sources stays empty. No form can then be placed,
    // and each plural message ends up with empty texts.
    if (readable) {
        for (unsigned long n = 0; n < pluralCountsCompared; ++n) {
            const int wanted = pluralFormOfByteCode(byteCode, n);
            const int given = rule.form(n);
            sameOrder = sameOrder && wanted == given;
            // Such a count has already spoiled or kept sameOrder above; it just has no list in
            // sources to go to.
            if (wanted < 0 || wanted >= tableForms)
                continue;
            // Hides the parameter from within this loop; the message loop below uses the parameter
            // again.
            std::vector<int> &from = sources[size_t(wanted)];
            if (std::find(from.begin(), from.end(), given) == from.end())
                from.push_back(given);
        }
    }
    if (sameOrder)
        return;

    for (int i = std::max(from, 0); i < m_messages.size(); ++i) {
        CatalogMessage &message = m_messages[i];
        if (!message.isPlural())
            continue;
        const ZvStringList given = message.translations();
        ZvStringList placed;
        bool unplaced = false;
        for (int t = 0; t < tableForms; ++t) {
            // One text for every count of the form, or none: a form the
            // stated rule splits is only taken when its texts agree.
            ZvString text;
            bool found = false;
            // A table form that none of the compared counts selected has no source and counts as
            // not placed.
            bool agree = !sources[size_t(t)].empty();
            for (int f : sources[size_t(t)]) {
                // An index past the end of the message's texts gives a null string, which is
                // treated as an empty text and not as a failure. With sources {0, 1}, the texts
                // "a", "a" give "a", while "a", "b" disagree and leave the form empty.
                const ZvString candidate = f >= 0 && f < given.size() ? given.at(f) : ZvString();
                if (f < 0 || (found && candidate != text)) {
                    agree = false;
                    break;
                }
                text = candidate;
                found = true;
            }
            if (!agree) {
                text = ZvString(ZvLatin1String(""));
                unplaced = true;
            } else if (text.isNull()) {
                // A missing text is stored as empty but not null, like the forms that could not be
                // placed.
                text = ZvString(ZvLatin1String(""));
            }
            placed.append(text);
        }
        // Asked while the message still holds its old texts: one that had no text loses nothing,
        // so it gets no warning and keeps its type.
        if (unplaced && message.isTranslated()) {
            // About the file the forms were read from, not the one written.
            const CatalogMessage::Reference read = readPlace(message);
            ZvString place = read.fileName.isEmpty() ? options.targetFileName : read.fileName;
            // load notes places with line -1, so the number is added only when it is a real one.
            if (!read.fileName.isEmpty() && read.lineNumber > 0)
                place += ZvLatin1String(":") + ZvString::number(read.lineNumber);
            options.appendError(catalogArg3(catalogTr("%1: Warning: the plural forms of %2 cannot all be placed "
                                                      "by the forms of its language: the file's rule is '%3'; the "
                                                      "forms that match no place are left out and the message "
                                                      "unfinished"),
                                            place, describeMessage(message), stated));
            if (message.type() == CatalogMessage::Finished)
                message.setType(CatalogMessage::Unfinished);
            else if (message.type() == CatalogMessage::Vanished)
                message.setType(CatalogMessage::Obsolete);
        }
        message.setTranslations(placed);
    }
}

bool Catalog::hasTranslations() const
{
    for (const CatalogMessage &message : m_messages) {
        if (message.isTranslated())
            return true;
    }
    return false;
}

// Plural messages are also left with a single empty text; normalizeTranslations fills them up to
// the number of forms again. Finished becomes Unfinished, while the other types stay as they are.
void Catalog::dropTranslations()
{
    for (CatalogMessage &message : m_messages) {
        if (message.type() == CatalogMessage::Finished)
            message.setType(CatalogMessage::Unfinished);
        message.setTranslation(ZvString(ZvLatin1String("")));
    }
}

// Gives each message as many texts as it needs: one if it is not plural, otherwise the count of
// the file's rule, else of the table, else one. With three forms, {"a", "b"} becomes {"a", "b",
// ""}. Only cutting is reported, not filling up.
void Catalog::normalizeTranslations(ConversionOptions &options, const ZvString &catalogName)
{
    ZvLocale::Language language;
    ZvLocale::Country country;
    languageAndCountry(m_languageCode, &language, &country);
    int forms = 1;
    ZvStringList formNames;
    // The count the file's own rule gives comes first: its forms are in
    // that rule's order, and the writers of other rules move them.
    const int statedForms = m_languageCode.isEmpty() ? -1 : pluralFormCount(statedPluralRule());
    if (statedForms > 0)
        forms = statedForms;
    else if (language != ZvLocale::C && lookupPluralRules(language, country, nullptr, &formNames))
        forms = formNames.size();

    int cut = 0;
    for (CatalogMessage &message : m_messages) {
        const int wanted = message.isPlural() ? forms : 1;
        ZvStringList translations = message.translations();
        if (translations.size() == wanted)
            continue;
        if (translations.size() > wanted) {
            translations = translations.mid(0, wanted);
            // Counts messages, not forms, and includes messages that are not plural but held
            // several texts.
            ++cut;
        }
        while (translations.size() < wanted)
            translations.append(ZvString(ZvLatin1String("")));
        message.setTranslations(translations);
    }
    if (cut) {
        // Which catalog and how much of it: the general words alone leave a
        // run over many catalogs guessing.
        ZvString line = ZvString(ZvLatin1String(
            "Removed plural forms as the target language has less forms.\n"
            "If this sounds wrong, possibly the target language is not set or recognized.\n"));
        const ZvString count = ZvString(ZvLatin1String("%1 message(s) lost plural forms.")).arg(cut);
        line += catalogName.isEmpty() ? count : catalogName + ZvLatin1String(": ") + count;
        options.appendError(line);
    }
}

void Catalog::stripObsoleteMessages()
{
    removeMessagesIf([](const CatalogMessage &m) {
        return m.type() == CatalogMessage::Vanished || m.type() == CatalogMessage::Obsolete;
    });
}

void Catalog::stripNonPluralForms()
{
    removeMessagesIf([](const CatalogMessage &m) { return !m.isPlural(); });
}

void Catalog::stripFinishedMessages()
{
    removeMessagesIf([](const CatalogMessage &m) { return m.type() == CatalogMessage::Finished; });
}

// One non-empty form is enough for isTranslated, so a partly translated plural message stays.
void Catalog::stripUntranslatedMessages()
{
    removeMessagesIf([](const CatalogMessage &m) { return !m.isTranslated(); });
}

void Catalog::stripIdenticalSourceTranslations()
{
    removeMessagesIf([](const CatalogMessage &m) {
        // The size test spares messages with several forms, even if each form equals the source
        // text.
        const ZvStringList translations = m.translations();
        return translations.size() == 1 && translations.first() == m.sourceTextRef();
    });
}

void Catalog::dropContextCommentEntries()
{
    removeMessagesIf([](const CatalogMessage &m) { return m.sourceTextRef() == contextCommentSource; });
}

void Catalog::makeReferencesAbsolute(const ZvDir &directory)
{
    for (CatalogMessage &message : m_messages) {
        // A copy, taken before clearReferences empties the message. Adding the references back in
        // the same order keeps the first one first.
        const CatalogMessage::References references = message.allReferences();
        message.clearReferences();
        for (const CatalogMessage::Reference &reference : references) {
            const ZvString fileName = ZvFileInfo(reference.fileName).isRelative()
                ? directory.absoluteFilePath(reference.fileName)
                : reference.fileName;
            message.addReference(fileName, reference.lineNumber);
        }
    }
}

void Catalog::dropUiLines()
{
    // Both suffixes are needed: "a.jui" does not end with ".ui".
    const ZvLatin1String uiSuffix(".ui"), juiSuffix(".jui");
    for (CatalogMessage &message : m_messages) {
        CatalogMessage::References references;
        // Starts anew for each message. The references a.ui:10, b.cpp:3, a.ui:20 become a.ui with
        // line -1, then b.cpp:3.
        ZvSet<ZvString> formFiles;
        for (const CatalogMessage::Reference &reference : message.allReferences()) {
            if (!reference.fileName.endsWith(uiSuffix) && !reference.fileName.endsWith(juiSuffix)) {
                references.append(reference);
            } else if (!formFiles.contains(reference.fileName)) {
                formFiles.insert(reference.fileName);
                references.append(CatalogMessage::Reference{ reference.fileName, -1 });
            }
        }
        message.setReferences(references);
    }
}

// One compacting pass: kept messages move to their final positions at once,
// so every position recorded in the tables and sets stays valid. Until the
// first drop the kept messages are the list's own first ones: only then are
// they copied out, so a catalog without duplicates is never copied.
DuplicateSets Catalog::resolveDuplicates()
{
    DuplicateSets sets;
    ZvHash<ZvString, int> idTable;
    ZvHash<ContentKey, int> contentTable;
    ZvList<CatalogMessage> kept;
    bool dropped = false;
    const int count = m_messages.size();
    // Reads a kept message from whichever list currently holds it; the positions mean the same in
    // both.
    const auto keptAt = [&](int position) -> const CatalogMessage & {
        return dropped ? kept.at(position) : m_messages.at(position);
    };
    // upTo is the position of the message about to be dropped. All messages before it were kept,
    // so copying them gives each the position already recorded for it.
    const auto startDropping = [&](int upTo) {
        if (dropped)
            return;
        kept.reserve(count);
        for (int i = 0; i < upTo; ++i)
            kept.append(m_messages.at(i));
        dropped = true;
    };

    for (int i = 0; i < count; ++i) {
        // m_messages is not changed until the loop is over, so this reference and id stay valid
        // while kept grows.
        const CatalogMessage &message = m_messages.at(i);
        const ZvString &id = message.idRef();
        int partner = -1;
        ZvSet<int> *target = nullptr;
        if (!id.isEmpty()) {
            // The same id is enough for a match, whatever the content.
            partner = idTable.value(id, -1);
            target = &sets.idDuplicates;
        }
        const ContentKey content(message);
        if (partner < 0) {
            const int other = contentTable.value(content, -1);
            if (other >= 0 && (id.isEmpty() || keptAt(other).idRef().isEmpty())) {
                // Must come before the write to kept[other], because kept is empty until the first
                // drop.
                startDropping(i);
                if (!id.isEmpty()) {
                    // The kept message takes over the id, and the table learns it. After "Open"
                    // without an id and "Open" with id x, a later "Close" with id x is an id
                    // duplicate of the first.
                    kept[other].setId(id);
                    idTable.insert(id, other);
                }
                partner = other;
                target = &sets.contentDuplicates;
            }
        }
        if (partner < 0) {
            const int position = dropped ? kept.size() : i;
            if (!id.isEmpty())
                idTable.insert(id, position);
            contentTable.insert(content, position);
            if (dropped)
                kept.append(message);
            continue;
        }
        startDropping(i);
        // A set, so a message that absorbs several duplicates of one kind is reported once for
        // that kind.
        target->insert(partner);
        // The first duplicate with a text fills an untranslated kept message; a text already there
        // is never replaced. Only the translations are carried over here, not the type.
        if (!kept.at(partner).isTranslated() && message.isTranslated())
            kept[partner].setTranslations(message.translations());
    }
    if (dropped) {
        m_indexValid = false;
        m_messages = kept;
    }
    return sets;
}

// The positions fit the list as resolveDuplicates left it, so this has to run before anything else
// removes or moves messages.
void Catalog::reportDuplicates(const DuplicateSets &sets, const ZvString &fileName, bool verbose) const
{
    if (sets.idDuplicates.isEmpty() && sets.contentDuplicates.isEmpty())
        return;
    ZvString text(ZvLatin1String("Warning: dropping duplicate messages in '"));
    text += fileName;
    if (!verbose) {
        text += ZvLatin1String("'\n(try -verbose for more info).\n");
        printToStderr(text);
        return;
    }
    text += ZvLatin1String("':\n");
    for (int position : sets.idDuplicates) {
        text += ZvLatin1String("\n* ID: ");
        text += message(position).id();
        text += ZvChar('\n');
    }
    for (int position : sets.contentDuplicates) {
        const CatalogMessage &m = message(position);
        text += ZvLatin1String("\n* Context: ");
        text += m.context();
        text += ZvLatin1String("\n* Source: ");
        text += m.sourceText();
        text += ZvChar('\n');
        if (!m.commentRef().isEmpty()) {
            text += ZvLatin1String("* Comment: ");
            text += m.comment();
            text += ZvChar('\n');
        }
    }
    text += ZvChar('\n');
    printToStderr(text);
}

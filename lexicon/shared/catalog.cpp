#include "catalog.h"

#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "text/zvlocale_p.h"

namespace {

const ZvLatin1String extraCommentSeparator("\n----------\n");

// A context comment entry carries a comment for a whole context.
bool isContextComment(const CatalogMessage &message)
{
    return message.sourceTextRef().isEmpty() && message.idRef().isEmpty();
}

MessageKey keyOf(const CatalogMessage &message)
{
    return MessageKey{ message.contextRef(), message.sourceTextRef(), message.commentRef() };
}

// At most n characters: a longer text keeps n - 5 of them and "[...]".
ZvString shortened(const ZvString &text, int n)
{
    if (text.size() <= n)
        return text;
    ZvString result = text.left(n - 5);
    result += ZvLatin1String("[...]");
    return result;
}

ZvString describe(const CatalogMessage &message)
{
    ZvString description = message.context();
    description += ZvLatin1String("//");
    description += shortened(message.sourceText(), 100);
    if (!message.commentRef().isEmpty()) {
        description += ZvLatin1String("//");
        description += shortened(message.comment(), 30);
    }
    return description;
}

} // namespace

ZvString describeMessage(const CatalogMessage &message)
{
    return ZvString(ZvLatin1String("message '%1'")).arg(describe(message));
}

// ---- indexes ----

void Catalog::addIndexEntries(const CatalogMessage &message, int position) const
{
    if (isContextComment(message)) {
        m_contextCommentIndex.insert(message.contextRef(), position);
        return;
    }
    m_keyIndex.insert(keyOf(message), position);
    if (!message.idRef().isEmpty())
        m_idIndex.insert(message.idRef(), position);
}

void Catalog::removeIndexEntries(const CatalogMessage &message) const
{
    if (isContextComment(message)) {
        m_contextCommentIndex.remove(message.contextRef());
        return;
    }
    m_keyIndex.remove(keyOf(message));
    if (!message.idRef().isEmpty())
        m_idIndex.remove(message.idRef());
}

void Catalog::ensureIndexes() const
{
    if (m_indexValid)
        return;
    m_contextCommentIndex.clear();
    m_idIndex.clear();
    m_keyIndex.clear();
    m_indexValid = true;
    for (int i = 0; i < m_messages.size(); ++i)
        addIndexEntries(m_messages.at(i), i);
}

// ---- message list ----

void Catalog::insert(int position, const CatalogMessage &message)
{
    if (m_indexValid) {
        if (position == m_messages.size())
            addIndexEntries(message, position);
        else
            m_indexValid = false;
    }
    m_messages.insert(position, message);
}

void Catalog::insertByLocation(const CatalogMessage &message)
{
    const int line = message.lineNumber();
    if (line < 0) {
        append(message);
        return;
    }
    const ZvString &file = message.fileNameRef();
    const ZvString &context = message.contextRef();
    // Runs are stretches of this file and context with lines not going down;
    // each gives a candidate: inside the run scores 2, at its edge 1.
    int runSize = 0, runScore = 0, runPosition = 0, previousLine = 0;
    int bestScore = 0, bestSize = 0, bestPosition = 0;
    const int count = m_messages.size();
    for (int k = 0; k < count; ++k) {
        const CatalogMessage &current = m_messages.at(k);
        const bool sameGroup = current.fileNameRef() == file && current.contextRef() == context;
        const int n = current.lineNumber();
        if (sameGroup && n >= previousLine) {
            if (line >= previousLine && line < n) {
                runPosition = k;
                runScore = runSize > 0 ? 2 : 1;
            }
            previousLine = n;
            ++runSize;
            continue;
        }
        if (runSize > 0) {
            if (runScore == 0) {
                runPosition = k;
                runScore = 1;
            }
            if (runScore > bestScore || (runScore == bestScore && runSize > bestSize)) {
                bestPosition = runPosition;
                bestScore = runScore;
                bestSize = runSize;
            }
        }
        runScore = 0;
        previousLine = 0;
        runSize = sameGroup ? 1 : 0;
    }
    if (runSize > 0 && runScore == 0) {
        runPosition = count;
        runScore = 1;
    }
    if (runScore > bestScore || (runScore == bestScore && runSize > bestSize))
        insert(runPosition, message);
    else if (bestScore > 0)
        insert(bestPosition, message);
    else
        append(message);
}

void Catalog::replaceSorted(const CatalogMessage &message)
{
    const int position = findMessage(message);
    if (position < 0) {
        insertByLocation(message);
        return;
    }
    removeIndexEntries(m_messages.at(position));
    m_messages[position] = message;
    addIndexEntries(message, position);
}

void Catalog::absorbMessage(const CatalogMessage &message, ConversionOptions &options)
{
    const int position = findMessage(message);
    if (position < 0) {
        append(message);
        return;
    }
    CatalogMessage &stored = m_messages[position];
    if (stored.sourceTextRef().isEmpty()) {
        removeIndexEntries(stored);
        stored.setSourceText(message.sourceText());
        addIndexEntries(message, position);
    } else if (!message.sourceTextRef().isEmpty() && message.sourceTextRef() != stored.sourceTextRef()) {
        options.appendError(ZvString(ZvLatin1String("Contradicting source strings for message with id '%1'."))
                                .arg(stored.id()));
        return;
    }

    if (stored.extras().isEmpty()) {
        stored.setExtras(message.extras());
    } else if (!message.extras().isEmpty() && !(stored.extras() == message.extras())) {
        const ZvString what = stored.idRef().isEmpty()
            ? ZvString(ZvLatin1String("message '%1'")).arg(describe(message))
            : ZvString(ZvLatin1String("message with id '%1'")).arg(stored.id());
        options.appendError(ZvString(ZvLatin1String("Contradicting meta data for for %1.")).arg(what));
        return;
    }

    stored.addReferenceUnique(message.fileName(), message.lineNumber());

    const ZvString extraComment = message.extraComment();
    if (extraComment.isEmpty())
        return;
    if (stored.extraComment().isEmpty()) {
        stored.setExtraComment(extraComment);
        return;
    }
    ZvStringList parts = stored.extraComment().split(ZvString(extraCommentSeparator), Vela::KeepEmptyParts);
    if (!parts.contains(extraComment)) {
        parts.append(extraComment);
        stored.setExtraComment(parts.join(extraCommentSeparator));
    }
}

void Catalog::dump() const
{
    for (const CatalogMessage &message : m_messages)
        message.debugPrint();
}

// ---- lookup ----

int Catalog::findMessage(const CatalogMessage &message) const
{
    ensureIndexes();
    const MessageKey key = keyOf(message);
    if (message.idRef().isEmpty())
        return m_keyIndex.value(key, -1);
    const auto byId = m_idIndex.constFind(message.idRef());
    if (byId != m_idIndex.constEnd())
        return byId.value();
    // A message with an id matches one without by key, never one with another id.
    const int position = m_keyIndex.value(key, -1);
    if (position >= 0 && m_messages.at(position).idRef().isEmpty())
        return position;
    return -1;
}

int Catalog::findContextComment(const ZvString &context) const
{
    ensureIndexes();
    return m_contextCommentIndex.value(context, -1);
}

int Catalog::findByReferences(const ZvString &context, const ZvString &comment,
                              const CatalogMessage::References &references) const
{
    if (references.isEmpty())
        return -1;
    for (int i = 0; i < m_messages.size(); ++i) {
        const CatalogMessage &message = m_messages.at(i);
        if (message.contextRef() != context || message.commentRef() != comment)
            continue;
        for (const CatalogMessage::Reference &reference : message.allReferences()) {
            if (references.contains(reference))
                return i;
        }
    }
    return -1;
}

// ---- languages ----

void Catalog::languageAndCountry(const ZvString &code, ZvLocale::Language *language, ZvLocale::Country *country)
{
    ZvLocale::Language lang;
    ZvLocale::Script script;
    ZvLocale::Country cntry;
    ZvLocalePrivate::getLangAndCountry(code, lang, script, cntry);
    if (lang == ZvLocale::AnyLanguage)
        lang = ZvLocale::C;
    if (lang == ZvLocale::C)
        cntry = ZvLocale::AnyCountry;
    if (language)
        *language = lang;
    if (country)
        *country = cntry;
}

ZvString Catalog::guessLanguageCodeFromFileName(const ZvString &fileName)
{
    ZvString name = fileName;
    for (const CatalogFormat &format : registeredFormats()) {
        if (name.endsWith(format.extension)) {
            name.chop(format.extension.size() + 1);
            break;
        }
    }
    for (;;) {
        const ZvLocale locale(name);
        if (locale.language() != ZvLocale::C)
            return locale.name();
        int separator = -1;
        for (int i = 0; i < name.size(); ++i) {
            if (name.at(i) == ZvChar('.') || name.at(i) == ZvChar('_')) {
                separator = i;
                break;
            }
        }
        if (separator < 0)
            return ZvString();
        name = name.mid(separator + 1);
    }
}

// mergeCatalogs: the old catalog's messages take the fresh references and
// metadata of their fetched twins (or vanish), new texts are placed beside
// their neighbours, supplementary catalogs and the heuristics fill what they
// can, and verbose runs count it all.
#include "catalogupdate.h"

#include "mergeheuristics.h"

#include "tools/zvset.h"

#include <algorithm>

// Gives the lowest position of a message that has the same context and comment and shares a file
// and line with one of the references, or -1. The index is built on the first call that brings
// references and is not refreshed, so the catalog must not change after that.
int ZvReferenceIndex::findByReferences(const ZvString &context, const ZvString &comment,
                                       const CatalogMessage::References &references) const
{
    if (references.isEmpty())
        return -1;
    if (!m_built) {
        m_built = true;
        for (int i = 0; i < m_catalog.messageCount(); ++i) {
            const CatalogMessage &message = m_catalog.message(i);
            for (const CatalogMessage::Reference &reference : message.allReferences()) {
                const Key key{ message.contextRef(), message.commentRef(), reference.fileName,
                               reference.lineNumber };
                // When several messages share a key, the earliest keeps it.
                if (!m_firstPosition.contains(key))
                    m_firstPosition.insert(key, i);
            }
        }
    }
    // The lowest position wins whatever the order of the references: hits at 7 and then 3 give 3.
    int first = -1;
    for (const CatalogMessage::Reference &reference : references) {
        const Key key{ context, comment, reference.fileName, reference.lineNumber };
        const int position = m_firstPosition.value(key, -1);
        if (position >= 0 && (first < 0 || position < first))
            first = position;
    }
    return first;
}

// Fills two arrays that run parallel to the catalog, so that index k means message k in all three.
// Once they exist, every insertion into the catalog has to go through this placer, or the
// positions drift apart.
void ZvLocationPlacer::ensureArrays()
{
    if (m_built)
        return;
    m_built = true;
    const int count = m_catalog.messageCount();
    // The extra quarter leaves room for later insertions: 400 messages reserve 500 places.
    m_groupAt.reserve(count + count / 4);
    m_lineAt.reserve(count + count / 4);
    for (int i = 0; i < count; ++i) {
        m_groupAt.append(m_groups.groupOf(m_catalog.message(i)));
        m_lineAt.append(m_catalog.message(i).lineNumber());
    }
}

// Before the arrays are built only the catalog grows, since ensureArrays() will read the new
// message from there.
void ZvLocationPlacer::append(const CatalogMessage &message)
{
    if (m_built) {
        m_groupAt.append(m_groups.groupOf(message));
        m_lineAt.append(message.lineNumber());
    }
    m_catalog.append(message);
}

// The runs of the message's file and context, with lines that do not go
// down, each give a candidate: inside a run scores 2, at its edge 1; the
// best score wins, then the longer run, then the earlier one.
void ZvLocationPlacer::insertByLocation(const CatalogMessage &message)
{
    const int line = message.lineNumber();
    // A message without a line has no place to be sorted to and goes to the end.
    if (line < 0) {
        append(message);
        return;
    }
    ensureArrays();
    const int group = m_groups.groupOf(message);
    const int count = m_groupAt.size();
    // These pointers hold only until the arrays are next changed, so the search must be finished
    // before the insertions below. The last function given to it finds the next member of the
    // group from k on, or count if there is none: with groups 1, 2, 2, 1 and group 1, k = 1 leads
    // to 3.
    const int *groups = m_groupAt.constData();
    const int *lines = m_lineAt.constData();
    // The catalog's own rule over the plain arrays; other groups are skipped
    // by a search of the group array.
    const int position = zvCatalogLocationFor(
        count, line, [&](int k) { return groups[k] == group; }, [&](int k) { return lines[k]; },
        [&](int k) { return int(std::find(groups + k, groups + count, group) - groups); });
    // All three take the new element at the same position, which keeps them parallel.
    m_catalog.insert(position, message);
    m_groupAt.insert(position, group);
    m_lineAt.insert(position, line);
}

namespace {

// An entry with neither source text nor id carries only a comment on its context. One with an id
// but no source text is an ordinary message.
bool isContextComment(const CatalogMessage &message)
{
    return message.sourceTextRef().isEmpty() && message.idRef().isEmpty();
}

// One filled plural form is enough.
bool hasNonEmptyTranslation(const CatalogMessage &message)
{
    for (int i = 0; i < message.translationCount(); ++i) {
        if (!message.translationAt(i).isEmpty())
            return true;
    }
    return false;
}

// Who a result message is, for remembering which ones this merge counted as new.
ZvString identity(const CatalogMessage &message)
{
    // The separator keeps neighbouring parts apart: without it "ab" with "c" and "a" with "bc"
    // would give the same text. Type, translations and references are left out, so a message keeps
    // its identity when these change.
    ZvString text = message.idRef();
    text += ZvChar(1);
    text += message.contextRef();
    text += ZvChar(1);
    text += message.sourceTextRef();
    text += ZvChar(1);
    text += message.commentRef();
    return text;
}

// Keys into a message's extras. When the source text changes, the plural text moves from the first
// key to the second.
const ZvLatin1String msgidPluralKey("po-msgid_plural");
const ZvLatin1String oldMsgidPluralKey("po-old_msgid_plural");
const ZvLatin1String referencesKey("po-references");

} // namespace

// Works in a fixed order: old messages first, then new ones appended and placed, then the
// supplementary catalogs, then the heuristics. The catalogs passed in are left unchanged, and the
// counts are added to whatever statistics already holds.
Catalog mergeCatalogs(const Catalog &oldCatalog, const Catalog &fetched, const ZvList<Catalog> &supplementary,
                      ExtractorFlags flags, ZvString &statistics)
{
    // The old catalog's own data (dependencies, PO header, extra tags) are
    // nothing the sources could give again.
    Catalog result;
    result.setLanguageCode(oldCatalog.languageCode());
    result.setSourceLanguageCode(oldCatalog.sourceLanguageCode());
    result.setLocationMode(oldCatalog.locationMode());
    result.setDependencies(oldCatalog.dependencies());
    result.setExtras(oldCatalog.extras());
    result.reserve(oldCatalog.messageCount() + fetched.messageCount());

    const bool similarText = flags & FlagSimilarTextHeuristic;
    const bool noLocations = flags & FlagNoLocations;
    // The figure reported as found is known + added. A message matched by similar text counts as
    // added, and one brought in from a supplementary catalog as both known and obsoleted.
    int known = 0;
    int added = 0;
    int obsoleted = 0;
    int similar = 0;
    // Only the supplementary pass asks; kept only for verbose runs.
    const bool counting = flags & FlagVerbose;
    // Holds identities and not positions, because placing and inserting messages shifts the
    // positions.
    ZvSet<ZvString> countedNew;

    // Costs next to nothing unless the similar-text heuristic asks, since the index is built at
    // the first lookup.
    const ZvReferenceIndex fetchedByReferences(fetched);
    for (int i = 0; i < oldCatalog.messageCount(); ++i) {
        CatalogMessage m = oldCatalog.message(i);
        // A context comment takes the fetched wording if there is one and otherwise keeps its own.
        // It is not part of any count.
        if (isContextComment(m)) {
            const int entry = fetched.findContextComment(m.context());
            if (entry >= 0)
                m.setComment(fetched.message(entry).comment());
            m.setType(CatalogMessage::Finished);
            result.append(m);
            continue;
        }

        const int found = fetched.findMessage(m);
        const CatalogMessage *f = nullptr;
        CatalogMessage::Type newType = m.type();
        bool outdated = false;
        bool countNew = false;
        if (found < 0) {
            // With no direct match, a fetched message at the same place, with the same context and
            // comment and a close enough text, is taken as the reworded form of this one. The
            // translation stays, but the message becomes unfinished and its old text is recorded
            // further down.
            if (similarText) {
                const int match = fetchedByReferences.findByReferences(m.context(), m.comment(), m.allReferences());
                if (match >= 0
                    && similarityScore(TextFingerprint(m.sourceText()), fetched.message(match).sourceText())
                        >= similarityThreshold) {
                    f = &fetched.message(match);
                    ++similar;
                    ++added;
                    countNew = true;
                    outdated = true;
                    newType = CatalogMessage::Unfinished;
                }
            }
            // The sources no longer have this text. Unfinished becomes Obsolete and Finished
            // becomes Vanished; a message that already was one of these keeps its type and is not
            // counted again.
            if (!f) {
                if (m.type() == CatalogMessage::Unfinished) {
                    newType = CatalogMessage::Obsolete;
                    ++obsoleted;
                } else if (m.type() == CatalogMessage::Finished) {
                    newType = CatalogMessage::Vanished;
                    ++obsoleted;
                }
                m.clearReferences();
                m.setType(newType);
                result.append(m);
                continue;
            }
        } else {
            f = &fetched.message(found);
            // The lookup can return a message whose texts differ when the two share an id. Context
            // and comment are then taken over and the message needs confirming again. If only the
            // comment changed, outdated stays false and no old source text is recorded.
            if (!f->idRef().isEmpty()
                && (f->contextRef() != m.contextRef() || f->sourceTextRef() != m.sourceTextRef()
                    || f->commentRef() != m.commentRef())) {
                ++known;
                m.setContext(f->context());
                m.setComment(f->comment());
                outdated = f->sourceTextRef() != m.sourceTextRef();
                newType = CatalogMessage::Unfinished;
            } else {
                // The reverse of the step for texts that are gone: a message back in the sources
                // goes from Vanished to Finished or from Obsolete to Unfinished, and counts as
                // new.
                switch (m.type()) {
                case CatalogMessage::Vanished:
                    newType = CatalogMessage::Finished;
                    ++added;
                    countNew = true;
                    break;
                case CatalogMessage::Obsolete:
                    newType = CatalogMessage::Unfinished;
                    ++added;
                    countNew = true;
                    break;
                case CatalogMessage::Unfinished:
                    ++known;
                    break;
                case CatalogMessage::Finished:
                    // A change between singular and plural alters what the translation has to
                    // supply, so a finished one is opened again.
                    if (m.isPlural() != f->isPlural())
                        newType = CatalogMessage::Unfinished;
                    ++known;
                    break;
                }
            }
        }

        // The message's own extras (flags, plural text, tags of other tools)
        // stay where the sources say nothing of them; its references are the
        // fetched ones, those a format could not parse included.
        ZvStringHash extras = m.extras();
        // Removed even if the fetched message has no such entry, as the old value would otherwise
        // outlive the references it belongs to.
        extras.remove(ZvString(referencesKey));
        if (outdated) {
            // The old text has to be saved before the next line overwrites it. The plural text
            // likewise leaves its key before the fetched extras are laid over, which may bring a
            // new one under the same key.
            m.setOldSourceText(m.sourceText());
            m.setSourceText(f->sourceText());
            const ZvString plural = extras.take(ZvString(msgidPluralKey));
            if (!plural.isEmpty())
                extras.insert(ZvString(oldMsgidPluralKey), plural);
        }
        // On a shared key the fetched value replaces the old one.
        const ZvStringHash fetchedExtras = f->extras();
        for (auto it = fetchedExtras.cbegin(); it != fetchedExtras.cend(); ++it)
            extras.insert(it.key(), it.value());
        m.setReferences(f->allReferences());
        m.setPlural(f->isPlural());
        m.setExtras(extras);
        m.setExtraComment(f->extraComment());
        m.setId(f->id());
        m.setType(newType);
        // Taken after all changes, so that the identity equals the one the supplementary pass
        // computes from the result.
        if (counting && countNew)
            countedNew.insert(identity(m));
        result.append(m);
    }

    // The new texts are appended and then placed together: nothing below
    // looks the result up before the supplementary catalogs.
    const int firstNew = result.messageCount();
    // The same kind of index in the other direction, from fetched references to old messages.
    const ZvReferenceIndex oldByReferences(oldCatalog);
    // The same comment for a context in several places of the sources is
    // one entry with all their references: two would be duplicates that
    // every reader of the catalog drops, each time with a warning.
    ZvHash<MessageKey, int> newContextComments;
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &f = fetched.message(i);
        const bool contextComment = isContextComment(f);
        if (contextComment) {
            // The first pass has already brought this context's comment up to date.
            if (oldCatalog.findContextComment(f.context()) >= 0)
                continue;
            const MessageKey key{ f.context(), ZvString(), f.comment() };
            // Inside this block known is the position found in the hash, not the counter declared
            // above.
            const auto known = newContextComments.constFind(key);
            if (known != newContextComments.cend()) {
                CatalogMessage &entry = result.message(known.value());
                for (const CatalogMessage::Reference &reference : f.allReferences())
                    entry.addReferenceUnique(reference.fileName, reference.lineNumber);
                continue;
            }
            // The message count is the index the append below will give this entry, so nothing may
            // be added to the result in between.
            newContextComments.insert(key, result.messageCount());
        } else {
            if (oldCatalog.findMessage(f) >= 0)
                continue;
            if (similarText) {
                const int o = oldByReferences.findByReferences(f.context(), f.comment(), f.allReferences());
                // The first pass's similarity test seen from the fetched side: an old message with
                // no direct match and a close enough text is taken to stand for this one already,
                // and appending it would list the text twice.
                if (o >= 0 && fetched.findMessage(oldCatalog.message(o)) < 0
                    && similarityScore(TextFingerprint(oldCatalog.message(o).sourceText()), f.sourceText())
                        >= similarityThreshold)
                    continue;
            }
        }
        result.append(f);
        if (!contextComment) {
            ++added;
            if (counting)
                countedNew.insert(identity(f));
        }
    }

    // Only messages from firstNew on are placed. Without locations they stay at the end in the
    // order they were fetched.
    if (!noLocations)
        result.placeByLocation(firstNew);

    // Created after the placing above, because its arrays mirror the order of the result. From
    // here on messages are added to the result through the placer alone.
    ZvLocationPlacer placer(result);
    for (const Catalog &catalog : supplementary) {
        for (int i = 0; i < catalog.messageCount(); ++i) {
            const CatalogMessage &s = catalog.message(i);
            // Skips entries that have no translation to offer, and context comments with them.
            if (s.sourceTextRef().isEmpty() || !hasNonEmptyTranslation(s))
                continue;
            // Supplementary catalogs are tried in the order given, and the first to supply a
            // translation wins, since a target that has one is passed over below.
            const int r = result.findMessage(s);
            if (r < 0) {
                CatalogMessage copy = s;
                copy.clearReferences();
                // The sources do not contain this text, so the copy enters as a message no longer
                // in use: Vanished if it was finished, Obsolete otherwise.
                copy.setType(s.type() == CatalogMessage::Finished ? CatalogMessage::Vanished
                                                                  : CatalogMessage::Obsolete);
                if (noLocations)
                    placer.append(copy);
                else
                    placer.insertByLocation(copy);
                ++known;
                ++obsoleted;
                continue;
            }
            CatalogMessage &target = result.message(r);
            // Supplementary translations fill gaps only; finished messages and those with any
            // translated form are left as they are.
            if (target.type() == CatalogMessage::Finished || hasNonEmptyTranslation(target))
                continue;
            // The type is not touched, so an unfinished message stays unfinished although it now
            // has a translation.
            target.setTranslations(s.translations());
            // Only a message this merge counted as new moves to the known ones.
            if (counting && countedNew.remove(identity(target))) {
                // The identity leaves the set at the first hit, so a message moves over once at
                // most and the sum stays the same: 5 known and 3 new become 6 and 2, still 8.
                ++known;
                --added;
            }
        }
    }

    // The heuristics run last and so work on a result that already holds the supplementary
    // translations.
    int sameText = 0;
    int numbers = 0;
    if (flags & FlagSameTextHeuristic)
        sameText = applySameTextHeuristic(result);
    if (flags & FlagNumberHeuristic)
        numbers = applyNumberHeuristic(result);

    if (counting) {
        statistics += zvCollectArg(
            zvCollectTr("    Found %n source text(s) (%1 new and %2 already existing)\n", known + added),
            ZvString::number(added), ZvString::number(known));
        // With FlagNoObsolete the text says removed, yet the returned catalog still holds these
        // messages; updateCatalogFiles strips them after the merge.
        if (obsoleted) {
            statistics += (flags & FlagNoObsolete) ? zvCollectTr("    Removed %n obsolete entries\n", obsoleted)
                                                   : zvCollectTr("    Kept %n obsolete entries\n", obsoleted);
        }
        if (numbers)
            statistics += zvCollectTr("    Number heuristic provided %n translation(s)\n", numbers);
        if (sameText)
            statistics += zvCollectTr("    Same-text heuristic provided %n translation(s)\n", sameText);
        if (similar)
            statistics += zvCollectTr("    Similar-text heuristic provided %n translation(s)\n", similar);
    }
    return result;
}

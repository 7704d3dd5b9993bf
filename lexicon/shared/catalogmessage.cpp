#include "catalogmessage.h"

#include "global/zvlogging.h"
#include "io/zvdebug.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// A catalog's list holds each message in a block of its own; at fifteen words
// a slot of a slab is sixteen with its slab's address.
static_assert(sizeof(CatalogMessage) <= 15 * sizeof(void *), "CatalogMessage grew");

// ---- the slabs the messages' blocks are cut from ----
//
// A slab holds SlabSlots blocks, handed out in order by the thread that made
// it and given back by whichever thread destroys the message. Its count of
// live blocks starts at the whole slab plus one for the thread still cutting
// from it; when the thread moves on (the slab is used up, or the thread
// ends) it takes back its own one and the blocks it never handed out. The
// slab is freed when the count reaches zero, so a catalog let go gives its
// memory back slab by slab, with no heap block per message to free and
// consolidate. A block handed out after the thread's slabs were retired (by
// other thread-local destructors), or for a larger type, is an ordinary heap
// block with no slab. Off under AddressSanitizer, so that it still sees each
// message's block.

namespace {

#if defined(__SANITIZE_ADDRESS__)
#  define ZV_MESSAGE_SLABS 0
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define ZV_MESSAGE_SLABS 0
#  endif
#endif
#ifndef ZV_MESSAGE_SLABS
#  define ZV_MESSAGE_SLABS 1
#endif

struct ZvMessageSlab
{
    std::atomic<int> live;
};

// Each slot: the slab's address (null for an ordinary heap block), then the
// message.
constexpr size_t SlotHeader = sizeof(void *);
static_assert(alignof(CatalogMessage) <= SlotHeader, "a message would be misaligned in its slot");

void releaseSlab(ZvMessageSlab *slab, int count) noexcept
{
    if (slab->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        slab->~ZvMessageSlab();
        std::free(slab);
    }
}

#if ZV_MESSAGE_SLABS

constexpr size_t SlotBytes = SlotHeader + (sizeof(CatalogMessage) + SlotHeader - 1) / SlotHeader * SlotHeader;
constexpr int SlabSlots = 255;
constexpr size_t SlabHeader = 2 * sizeof(void *);
static_assert(sizeof(ZvMessageSlab) <= SlabHeader, "slab header grew");

// Plain data, so that reaching it costs no initialisation check; the
// releaser below is armed with the thread's first slab.
enum ZvCutterState : unsigned char { CutterFresh, CutterArmed, CutterRetired };
struct ZvMessageCutter
{
    ZvMessageSlab *slab;
    int handedOut;
    ZvCutterState state;
};

constinit thread_local ZvMessageCutter messageCutter = {};

void moveOn(ZvMessageCutter &cutter) noexcept
{
    if (cutter.slab)
        releaseSlab(cutter.slab, 1 + (SlabSlots - cutter.handedOut));
    cutter.slab = nullptr;
    cutter.handedOut = 0;
}

struct ZvMessageCutterReleaser
{
    bool armed = false;
    ~ZvMessageCutterReleaser()
    {
        moveOn(messageCutter);
        messageCutter.state = CutterRetired;
    }
};

thread_local ZvMessageCutterReleaser cutterReleaser;

#endif // ZV_MESSAGE_SLABS

inline void setSlabOf(char *slot, ZvMessageSlab *slab) noexcept
{
    std::memcpy(slot, &slab, sizeof slab);
}

inline ZvMessageSlab *slabOf(const char *slot) noexcept
{
    ZvMessageSlab *slab;
    std::memcpy(&slab, slot, sizeof slab);
    return slab;
}

void *plainBlock(size_t size)
{
    char *slot = static_cast<char *>(std::malloc(SlotHeader + size));
    ZV_CHECK_PTR(slot);
    setSlabOf(slot, nullptr);
    return slot + SlotHeader;
}

} // namespace

void *CatalogMessage::operator new(size_t size)
{
#if ZV_MESSAGE_SLABS
    ZvMessageCutter &cutter = messageCutter;
    if (size != sizeof(CatalogMessage) || cutter.state == CutterRetired)
        return plainBlock(size);
    if (!cutter.slab || cutter.handedOut == SlabSlots) {
        moveOn(cutter);
        if (cutter.state == CutterFresh) {
            cutterReleaser.armed = true;
            cutter.state = CutterArmed;
        }
        void *memory = std::malloc(SlabHeader + size_t(SlabSlots) * SlotBytes);
        ZV_CHECK_PTR(memory);
        cutter.slab = new (memory) ZvMessageSlab{ { SlabSlots + 1 } };
    }
    char *slot = reinterpret_cast<char *>(cutter.slab) + SlabHeader + size_t(cutter.handedOut++) * SlotBytes;
    setSlabOf(slot, cutter.slab);
    return slot + SlotHeader;
#else
    return plainBlock(size);
#endif
}

void CatalogMessage::operator delete(void *block, size_t) noexcept
{
    if (!block)
        return;
    char *slot = static_cast<char *>(block) - SlotHeader;
    if (ZvMessageSlab *slab = slabOf(slot))
        releaseSlab(slab, 1);
    else
        std::free(slot);
}

CatalogMessage::CatalogMessage(const ZvString &context, const ZvString &sourceText, const ZvString &comment,
                               const ZvString &userData, const ZvString &fileName, int lineNumber,
                               const ZvStringList &translations, Type type, bool plural)
    : m_context(context), m_sourceText(sourceText), m_comment(comment), m_userData(userData),
      m_fileName(fileName), m_lineNumber(lineNumber), m_type(static_cast<unsigned char>(type)), m_plural(plural)
{
    setTranslations(translations);
}

ZvStringList CatalogMessage::translations() const
{
    if (m_singleTranslation)
        return ZvStringList{ m_translation };
    return m_translations;
}

void CatalogMessage::setTranslations(const ZvStringList &translations)
{
    m_singleTranslation = translations.size() == 1;
    if (m_singleTranslation) {
        m_translation = translations.first();
        m_translations = ZvStringList();
    } else {
        m_translation = ZvString();
        m_translations = translations;
    }
}

ZvString CatalogMessage::translation() const
{
    if (m_singleTranslation)
        return m_translation;
    return m_translations.isEmpty() ? ZvString(ZvLatin1String("")) : m_translations.first();
}

void CatalogMessage::setTranslation(const ZvString &translation)
{
    m_singleTranslation = true;
    m_translation = translation;
    m_translations = ZvStringList();
}

void CatalogMessage::setTranslation(ZvString &&translation)
{
    m_singleTranslation = true;
    m_translation.swap(translation);
    m_translations = ZvStringList();
}

bool CatalogMessage::isTranslated() const
{
    if (m_singleTranslation)
        return !m_translation.isEmpty();
    for (const ZvString &translation : m_translations) {
        if (!translation.isEmpty())
            return true;
    }
    return false;
}

void CatalogMessage::clearReferences()
{
    m_fileName.clear();
    m_lineNumber = -1;
    m_extraReferences.clear();
}

void CatalogMessage::setReferences(const References &references)
{
    if (references.isEmpty()) {
        clearReferences();
        return;
    }
    m_fileName = references.first().fileName;
    m_lineNumber = references.first().lineNumber;
    m_extraReferences = references.mid(1);
}

void CatalogMessage::addReference(const ZvString &fileName, int lineNumber)
{
    if (m_fileName.isEmpty()) {
        m_fileName = fileName;
        m_lineNumber = lineNumber;
    } else {
        m_extraReferences.append(Reference{ fileName, lineNumber });
    }
}

void CatalogMessage::addReferenceUnique(const ZvString &fileName, int lineNumber)
{
    if (m_fileName.isEmpty()) {
        m_fileName = fileName;
        m_lineNumber = lineNumber;
        return;
    }
    const Reference reference{ fileName, lineNumber };
    if (reference == Reference{ m_fileName, m_lineNumber } || m_extraReferences.contains(reference))
        return;
    m_extraReferences.append(reference);
}

CatalogMessage::References CatalogMessage::allReferences() const
{
    References references;
    if (m_fileName.isEmpty())
        return references;
    references.reserve(1 + m_extraReferences.size());
    references.append(Reference{ m_fileName, m_lineNumber });
    references.append(m_extraReferences);
    return references;
}

void CatalogMessage::swap(CatalogMessage &other) noexcept
{
    m_id.swap(other.m_id);
    m_context.swap(other.m_context);
    m_sourceText.swap(other.m_sourceText);
    m_oldSourceText.swap(other.m_oldSourceText);
    m_comment.swap(other.m_comment);
    m_oldComment.swap(other.m_oldComment);
    m_userData.swap(other.m_userData);
    m_extras.swap(other.m_extras);
    m_extraComment.swap(other.m_extraComment);
    m_translatorComment.swap(other.m_translatorComment);
    m_translation.swap(other.m_translation);
    m_translations.swap(other.m_translations);
    m_fileName.swap(other.m_fileName);
    m_extraReferences.swap(other.m_extraReferences);
    std::swap(m_lineNumber, other.m_lineNumber);
    std::swap(m_type, other.m_type);
    std::swap(m_plural, other.m_plural);
    std::swap(m_singleTranslation, other.m_singleTranslation);
}

void CatalogMessage::debugPrint() const
{
    ZvDebug debug = ZvMessageLogger(ZV_MESSAGELOGCONTEXT, "default").debug();
    debug.nospace() << "\nId                : " << m_id
                    << "\nContext           : " << m_context
                    << "\nSource            : " << m_sourceText
                    << "\nComment           : " << m_comment
                    << "\nUserData          : " << m_userData
                    << "\nExtraComment      : " << m_extraComment
                    << "\nTranslatorComment : " << m_translatorComment
                    << "\nTranslations      : " << translations()
                    << "\nFileName          : " << m_fileName
                    << "\nLineNumber        : " << m_lineNumber
                    << "\nType              : " << int(m_type)
                    << "\nPlural            : " << m_plural
                    << "\nExtra             : " << m_extras;
}

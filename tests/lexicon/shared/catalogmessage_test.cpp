#include "catalogmessage.h"

#include "lexicontestutil.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace {

typedef CatalogMessage::Reference Ref;
typedef CatalogMessage::References Refs;

TEST(CatalogMessageTest, DefaultAndFullConstruction)
{
    const CatalogMessage empty;
    EXPECT_EQ(empty.lineNumber(), -1);
    EXPECT_EQ(empty.type(), CatalogMessage::Unfinished);
    EXPECT_FALSE(empty.isPlural());
    EXPECT_TRUE(empty.translations().isEmpty());
    EXPECT_TRUE(empty.allReferences().isEmpty());
    EXPECT_TRUE(empty.translation().isEmpty());
    EXPECT_FALSE(empty.translation().isNull());

    const CatalogMessage full(zs("ctx"), zs("src"), zs("cmt"), zs("user"), zs("a.cpp"), 7,
                              ZvStringList{ zs("t1"), zs("t2") }, CatalogMessage::Finished, true);
    EXPECT_EQ(full.context(), zs("ctx"));
    EXPECT_EQ(full.sourceText(), zs("src"));
    EXPECT_EQ(full.comment(), zs("cmt"));
    EXPECT_EQ(full.userData(), zs("user"));
    EXPECT_EQ(full.fileName(), zs("a.cpp"));
    EXPECT_EQ(full.lineNumber(), 7);
    EXPECT_EQ(full.translation(), zs("t1"));
    EXPECT_EQ(full.type(), CatalogMessage::Finished);
    EXPECT_TRUE(full.isPlural());
    EXPECT_TRUE(full.id().isEmpty());
    EXPECT_TRUE(full.extraReferences().isEmpty());
    EXPECT_EQ(int(CatalogMessage::Obsolete), 3);
}

TEST(CatalogMessageTest, Translations)
{
    CatalogMessage m;
    m.setTranslation(ZvString());
    EXPECT_EQ(m.translations().size(), 1);
    EXPECT_FALSE(m.isTranslated());
    m.setTranslations(ZvStringList{ zs(""), zs("x") });
    EXPECT_TRUE(m.isTranslated());
    EXPECT_TRUE(m.translation().isEmpty());
    m.setTranslation(zs("y"));
    EXPECT_EQ(m.translations(), ZvStringList{ zs("y") });
}

// One translation is stored apart from other counts: every getter answers
// from the list that was set, whatever was set before, and copies agree.
TEST(CatalogMessageTest, TranslationsOfEveryCountAndAfterEveryOther)
{
    const std::vector<ZvStringList> lists = {
        {}, { ZvString() }, { zs("") }, { zs("a") }, { zs(""), zs("b") }, { zs("a"), ZvString(), zs("c") },
    };
    const auto check = [](const CatalogMessage &m, const ZvStringList &list, const char *how) {
        const ZvStringList got = m.translations();
        ASSERT_EQ(got.size(), list.size()) << how;
        ASSERT_EQ(m.translationCount(), list.size()) << how;
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(got.at(i), list.at(i)) << how;
            EXPECT_EQ(got.at(i).isNull(), list.at(i).isNull()) << how;
            EXPECT_EQ(m.translationAt(i), list.at(i)) << how;
            EXPECT_EQ(m.translationAt(i).isNull(), list.at(i).isNull()) << how;
        }
        const ZvString first = list.isEmpty() ? ZvString(ZvLatin1String("")) : list.first();
        EXPECT_EQ(m.translation(), first) << how;
        EXPECT_EQ(m.translation().isNull(), first.isNull()) << how;
        bool translated = false;
        for (const ZvString &t : list)
            translated = translated || !t.isEmpty();
        EXPECT_EQ(m.isTranslated(), translated) << how;
    };
    for (const ZvStringList &before : lists) {
        for (const ZvStringList &list : lists) {
            CatalogMessage m;
            m.setTranslations(before);
            m.setTranslations(list);
            check(m, list, "setTranslations");
            const CatalogMessage copy = m;
            check(copy, list, "copy");
            if (list.size() == 1) {
                CatalogMessage single;
                single.setTranslations(before);
                single.setTranslation(list.first());
                check(single, list, "setTranslation");
            }
        }
        const CatalogMessage built(zs("c"), zs("s"), ZvString(), ZvString(), ZvString(), -1, before);
        check(built, before, "constructor");
    }
}

TEST(CatalogMessageTest, SetAndAddReferences)
{
    CatalogMessage m;
    m.setReferences(Refs{ Ref{ zs("a.cpp"), 10 }, Ref{ zs("b.cpp"), 20 }, Ref{ zs("a.cpp"), 10 } });
    EXPECT_EQ(m.fileName(), zs("a.cpp"));
    EXPECT_EQ(m.lineNumber(), 10);
    EXPECT_EQ(m.extraReferences(), (Refs{ Ref{ zs("b.cpp"), 20 }, Ref{ zs("a.cpp"), 10 } }));

    m.addReferenceUnique(zs("a.cpp"), 10);
    m.addReferenceUnique(zs("b.cpp"), 20);
    EXPECT_EQ(m.extraReferences().size(), 2);
    m.addReferenceUnique(zs("a.cpp"), 11);
    EXPECT_EQ(m.extraReferences().size(), 3);
    m.addReference(zs("a.cpp"), 11); // no check for duplicates
    EXPECT_EQ(m.allReferences().size(), 5);

    m.clearReferences();
    EXPECT_TRUE(m.fileName().isEmpty());
    EXPECT_EQ(m.lineNumber(), -1);
    EXPECT_TRUE(m.extraReferences().isEmpty());

    m.setReferences(Refs());
    EXPECT_TRUE(m.allReferences().isEmpty());
}

// The primary slot counts as present by its file name alone.
TEST(CatalogMessageTest, PrimaryReferenceIsJudgedByFileName)
{
    CatalogMessage m;
    m.setReferences(Refs{ Ref{ zs(""), 5 }, Ref{ zs("b.cpp"), 20 } });
    EXPECT_TRUE(m.fileName().isEmpty());
    EXPECT_EQ(m.extraReferences().size(), 1);
    EXPECT_TRUE(m.allReferences().isEmpty());
    m.addReference(zs("c.cpp"), 3); // replaces the empty primary
    EXPECT_EQ(m.allReferences(), (Refs{ Ref{ zs("c.cpp"), 3 }, Ref{ zs("b.cpp"), 20 } }));

    CatalogMessage noLine;
    noLine.addReference(zs("a.cpp"), -1);
    noLine.addReference(zs("b.cpp"), 4);
    EXPECT_EQ(noLine.allReferences(), (Refs{ Ref{ zs("a.cpp"), -1 }, Ref{ zs("b.cpp"), 4 } }));
    noLine.clearReferences();
    noLine.addReferenceUnique(zs("a.cpp"), 1);
    EXPECT_EQ(noLine.allReferences(), (Refs{ Ref{ zs("a.cpp"), 1 } }));
}

TEST(CatalogMessageTest, Extras)
{
    CatalogMessage m;
    EXPECT_TRUE(m.extra(zs("k")).isEmpty());
    EXPECT_FALSE(m.hasExtra(zs("k")));
    EXPECT_TRUE(m.extras().isEmpty());
    m.setExtra(zs("k"), zs("v"));
    m.setExtra(zs("k"), zs("w"));
    EXPECT_EQ(m.extra(zs("k")), zs("w"));
    EXPECT_EQ(m.extras().size(), 1);
    m.unsetExtra(zs("absent"));
    m.unsetExtra(zs("k"));
    EXPECT_FALSE(m.hasExtra(zs("k")));
}

TEST(CatalogMessageTest, DebugPrint)
{
    CatalogMessage m(zs("C"), zs("S"), zs(""), zs(""), zs("f.cpp"), 3, ZvStringList{ zs("a"), zs("b") },
                     CatalogMessage::Finished, true);
    m.setId(zs("i"));
    m.setExtra(zs("k"), zs("v"));
    testing::internal::CaptureStderr();
    m.debugPrint();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "\nId                : \"i\""
                   "\nContext           : \"C\""
                   "\nSource            : \"S\""
                   "\nComment           : \"\""
                   "\nUserData          : \"\""
                   "\nExtraComment      : \"\""
                   "\nTranslatorComment : \"\""
                   "\nTranslations      : (\"a\", \"b\")"
                   "\nFileName          : \"f.cpp\""
                   "\nLineNumber        : 3"
                   "\nType              : 1"
                   "\nPlural            : true"
                   "\nExtra             : ZvHash((\"k\", \"v\"))\n");
}

} // namespace

namespace {

// Messages in lists (each in a block of its own, cut from slabs) made and let
// go in every order, across threads and after a thread's end: every message
// keeps its own values while blocks around it are given back and cut again,
// a block let go on another thread is taken back there, and one made while
// the thread's slabs are already retired (by a later thread-local destructor)
// is an ordinary one. Enough of them to fill many slabs.
CatalogMessage numbered(int n)
{
    CatalogMessage m(zs("ctx"), ZvString::number(n), ZvString(), ZvString(), ZvString(), n, ZvStringList());
    m.setId(ZvString::number(n * 7));
    return m;
}

void expectNumbered(const ZvList<CatalogMessage> &list, const std::vector<int> &numbers)
{
    ASSERT_EQ(list.size(), int(numbers.size()));
    for (int i = 0; i < list.size(); ++i) {
        const int n = numbers[size_t(i)];
        ASSERT_EQ(list.at(i).sourceText(), ZvString::number(n)) << i;
        ASSERT_EQ(list.at(i).lineNumber(), n) << i;
        ASSERT_EQ(list.at(i).id(), ZvString::number(n * 7)) << i;
    }
}

struct LateMaker
{
    bool touched = false;
    ZvList<CatalogMessage> kept;
    ~LateMaker()
    {
        // The thread's slabs are retired by now: these are ordinary blocks.
        ZvList<CatalogMessage> late;
        for (int n = 0; n < 300; ++n)
            late.append(numbered(n));
        for (int n = 0; n < 300; ++n)
            EXPECT_EQ(late.at(n).lineNumber(), n);
        kept.clear();
    }
};

thread_local LateMaker lateMaker;

} // namespace

TEST(CatalogMessageTest, BlocksComeAndGoInEveryOrderAndAcrossThreads)
{
    std::mt19937 random(5);
    ZvList<CatalogMessage> list;
    std::vector<int> numbers;
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        for (int n = int(random() % 700); n > 0; --n) {
            list.append(numbered(next));
            numbers.push_back(next++);
        }
        // Drop some from anywhere, the front, the back.
        for (int n = int(random() % 600); n > 0 && !list.isEmpty(); --n) {
            const int at = round % 3 == 0 ? int(random() % unsigned(list.size())) : round % 3 == 1 ? 0 : list.size() - 1;
            list.removeAt(at);
            numbers.erase(numbers.begin() + at);
        }
        expectNumbered(list, numbers);
        // A copy detaches into blocks of its own; the original is let go.
        if (round % 5 == 4) {
            ZvList<CatalogMessage> copy = list;
            copy[0].setComment(zs("changed"));
            list = ZvList<CatalogMessage>();
            list = copy;
            expectNumbered(list, numbers);
        }
    }

    // Made on one thread, let go on another, the maker ended first; and a
    // thread that lets its own go only at its end.
    ZvList<CatalogMessage> fromThread;
    std::thread maker([&] {
        for (int n = 0; n < 1000; ++n)
            fromThread.append(numbered(n));
    });
    maker.join();
    std::vector<int> thousand(1000);
    for (int n = 0; n < 1000; ++n)
        thousand[size_t(n)] = n;
    expectNumbered(fromThread, thousand);
    std::thread taker([&] { fromThread = ZvList<CatalogMessage>(); });
    taker.join();

    std::thread ending([&] {
        lateMaker.touched = true;   // made before the slabs' releaser: destroyed after it
        for (int n = 0; n < 600; ++n)
            lateMaker.kept.append(numbered(n));
    });
    ending.join();
    expectNumbered(list, numbers);
}

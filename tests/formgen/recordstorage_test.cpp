// Records read from a form share blocks; each must still live and die on its
// own. The sanitizer build checks that nothing is read after its block is gone.
#include "formdomtestutil.h"

#include "domrecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#  define FORM_TEST_SANITIZED 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define FORM_TEST_SANITIZED 1
#  endif
#endif
#ifdef FORM_TEST_SANITIZED
#  include <sanitizer/asan_interface.h>
#endif

namespace {

// Enough records for many blocks: widgets in a grid, each with a rect and a
// text property.
std::string gridForm(int widgets)
{
    std::string text = "<ui version=\"4.0\"><class>G</class><widget class=\"ZvWidget\" name=\"G\">"
                       "<layout class=\"ZvGridLayout\" name=\"grid\">";
    for (int i = 0; i < widgets; ++i) {
        text += "<item row=\"" + std::to_string(i) + "\" column=\"0\"><widget class=\"ZvLabel\" name=\"w"
            + std::to_string(i) + "\"><property name=\"geometry\"><rect><x>" + std::to_string(i)
            + "</x><y>2</y><width>3</width><height>4</height></rect></property>"
              "<property name=\"text\"><string>t</string></property></widget></item>";
    }
    return text + "</layout></widget></ui>";
}

const ZvVector<DomLayoutItem *> &gridItems(const DomUi &ui)
{
    return ui.elemWidget()->elemLayout().first()->elemItem();
}

TEST(FormRecordStorage, RecordsTakenOutOutliveTheirTree)
{
    formtest::ReadResult read = formtest::readForm(gridForm(5000));
    ASSERT_EQ(read.error, "");
    std::vector<DomWidget *> taken;
    for (int i : { 0, 1, 2499, 4999 })
        taken.push_back(gridItems(*read.ui)[i]->takeWidget());
    read.ui.reset();
    // Each taken widget keeps its block, and its own records theirs.
    for (size_t i = 0; i < taken.size(); ++i) {
        const DomRect *rect = taken[i]->elemProperty().first()->elemRect();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->elemX(), std::vector<int>({ 0, 1, 2499, 4999 })[i]);
        EXPECT_EQ(taken[i]->elemProperty().last()->elemString()->text(), ZvString::fromLatin1("t"));
    }
    // Deleted out of the order they were read in.
    delete taken[2];
    delete taken[0];
    delete taken[3];
    delete taken[1];
}

TEST(FormRecordStorage, RecordsReplacedWhileReadingLeaveTheOthersWhole)
{
    // Each later kind or repeated single child frees the record read before it
    // while the block it is in is still being filled.
    const formtest::ReadResult read = formtest::readForm(
        "<ui><widget name=\"w\"><property name=\"p\"><rect><x>1</x></rect><size><width>3</width></size>"
        "<color><red>1</red></color><font><family>A</family></font><point><x>5</x><y>6</y></point></property>"
        "<property name=\"q\"><string>kept</string></property></widget>"
        "<layoutdefault spacing=\"1\"/><layoutdefault margin=\"2\"/></ui>");
    ASSERT_EQ(read.error, "");
    const ZvList<DomProperty *> &properties = read.ui->elemWidget()->elemProperty();
    ASSERT_EQ(properties.size(), 2);
    ASSERT_EQ(properties[0]->kind(), DomProperty::Point);
    EXPECT_EQ(properties[0]->elemPoint()->elemX(), 5);
    EXPECT_EQ(properties[0]->elemPoint()->elemY(), 6);
    EXPECT_EQ(properties[1]->elemString()->text(), ZvString::fromLatin1("kept"));
    EXPECT_FALSE(read.ui->elemLayoutdefault()->hasAttrSpacing());
    EXPECT_EQ(read.ui->elemLayoutdefault()->attrMargin(), 2);
}

TEST(FormRecordStorage, RecordsMadeAloneAndReadOnesChangePlaces)
{
    formtest::ReadResult read = formtest::readForm(gridForm(3));
    ASSERT_EQ(read.error, "");
    // A record made outside a reading freed by a read tree, and a read record
    // freed by a tree made by hand.
    auto *made = new DomWidget();
    made->setAttrName(ZvString::fromLatin1("made"));
    DomLayoutItem *item = gridItems(*read.ui)[1];
    DomWidget *readWidget = item->takeWidget();
    item->setWidget(made);
    {
        DomLayoutItem handMade;
        handMade.setWidget(readWidget);
        EXPECT_EQ(handMade.elemWidget()->attrName(), ZvString::fromLatin1("w1"));
    }
    EXPECT_EQ(formtest::writeForm(*read.ui).find("name=\"w1\""), std::string::npos);
    EXPECT_NE(formtest::writeForm(*read.ui).find("name=\"made\""), std::string::npos);
}

TEST(FormRecordStorage, TreesReadAtOnceAreFreedOnOtherThreads)
{
    std::vector<std::unique_ptr<DomUi>> trees(4);
    std::vector<std::thread> threads;
    for (std::unique_ptr<DomUi> &tree : trees)
        threads.emplace_back([&tree] { tree = formtest::readForm(gridForm(2000), false).ui; });
    for (std::thread &thread : threads)
        thread.join();
    threads.clear();
    // Each tree goes on a thread of its own, all at once, while a fifth thread
    // reads again.
    for (std::unique_ptr<DomUi> &tree : trees) {
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(gridItems(*tree).size(), 2000);
        threads.emplace_back([&tree] { tree.reset(); });
    }
    std::unique_ptr<DomUi> again;
    threads.emplace_back([&again] { again = formtest::readForm(gridForm(2000), false).ui; });
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(gridItems(*again)[1999]->elemWidget()->attrName(), ZvString::fromLatin1("w1999"));
}

#ifdef FORM_TEST_SANITIZED
TEST(FormRecordStorage, DeletedRecordsAreFreedMemoryToTheSanitizer)
{
    formtest::ReadResult read = formtest::readForm(gridForm(2));
    ASSERT_EQ(read.error, "");
    DomWidget *widget = gridItems(*read.ui)[0]->takeWidget();
    DomProperty *property = widget->elemProperty().first();
    EXPECT_FALSE(__asan_address_is_poisoned(property));
    delete widget;
    // The block lives on for the rest of the tree, yet its deleted records
    // may not be touched.
    EXPECT_TRUE(__asan_address_is_poisoned(widget));
    EXPECT_TRUE(__asan_address_is_poisoned(property));
    EXPECT_FALSE(__asan_address_is_poisoned(gridItems(*read.ui)[1]->elemWidget()));
}
#endif

} // namespace

// Reflection code compiled and linked: the strings read back through the
// offsets, the data array decoded, the static meta-call function, the
// signals, the casts and the plugin metadata bytes.
#include "harnessclasses.h"
#include "testpaths.h"

#include <VelaCore/zvplugin.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "expected.inc"

// The record of the latest emission. Its count keeps growing across tests, so a test that checks
// the count clears the record first.
ZvActivation zvLastActivation = {};
int signalArgument = 0;
ZvString signalText;
// Kept only to be compared with null; the slot it points to is gone once the signal has returned.
void *signalResultSlot = nullptr;
// These two base classes get their meta-objects by hand, with nothing in them, so that the
// compiled classes have something to link to. The address is what the tests use.
const ZvMetaObject ZvObject::staticMetaObject = { { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
const ZvMetaObject app::Origin::staticMetaObject = { { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };

// Stands in for the real signal delivery: it records the call and runs no receivers, so a signal
// with a result gets nothing written into its slot.
void ZvMetaObject::activate(ZvObject *sender, const ZvMetaObject *mo, int index, void **argv)
{
    zvLastActivation.sender = sender;
    zvLastActivation.metaObject = mo;
    zvLastActivation.index = index;
    // The stored pointer dangles after the emission; tests may compare it with null but not read
    // through it.
    zvLastActivation.argv = argv;
    ++zvLastActivation.count;
    // The argument array lives only while the signal runs: what it points
    // at is read here.
    signalResultSlot = argv ? argv[0] : nullptr;
    // Slot 0 is for the result, so arguments start at slot 1. Signals 1 and 3 of app::Widget,
    // valueChanged and privately, take an int first; reading another index as an int would misread
    // its argument.
    if (index == 1 || index == 3)
        signalArgument = *static_cast<const int *>(argv[1]);
    // Signal 4 is `named`, whose argument is a string. It is copied here, so the text outlives the
    // emission.
    if (index == 4)
        signalText = *static_cast<const ZvString *>(argv[1]);
}

// Gives every registered type its own id, remembered by name.
std::vector<std::string> registeredTypes;
// The name is stored before the size is read, so the first id after a clear is 1001. Tests tell a
// registration (above 1000) from a refusal (-1) this way. A name passed twice gets two ids.
int zvStubTypeId(const char *name)
{
    registeredTypes.push_back(name);
    return 1000 + int(registeredTypes.size());
}

namespace {

// N is deduced from the expected array, so the table is checked as far as that array goes. A
// failed ASSERT leaves only this helper, and the calling test goes on with its next class.
template <size_t N>
void expectStrings(const ZvMetaObject &mo, const char *const (&expected)[N])
{
    // The size in each header is the bytes stored, escapes counted as the
    // bytes they make: a larger size reads into the following strings.
    for (size_t i = 0; i < N; ++i) {
        const ZvByteArrayData &header = mo.d.stringdata[i];
        // Must hold before the next line, which builds a string of header.size bytes and would run
        // past the entry if the size were too large.
        ASSERT_EQ(size_t(header.size), std::strlen(expected[i])) << "string " << i;
        EXPECT_EQ(std::string(header.data(), size_t(header.size)), std::string(expected[i])) << "string " << i;
    }
}

const char *stringAt(const ZvMetaObject &mo, uint index)
{
    return mo.d.stringdata[index].data();
}

// Calls the generated function directly, so ids are app::Widget's own and count from 0 without
// those of its bases. The object may be null for calls that need none, such as creating an
// instance or looking up a signal.
void call(ZvObject *o, ZvMetaObject::Call c, int id, void **a)
{
    app::Widget::staticMetaObject.d.static_metacall(o, c, id, a);
}

} // namespace

TEST(HarnessTest, StringsReadBackThroughTheOffsets)
{
    expectStrings(app::Widget::staticMetaObject, expected_app__Widget);
    expectStrings(app::Point::staticMetaObject, expected_app__Point);
    expectStrings(app::Colors::staticMetaObject, expected_app__Colors);
    expectStrings(app::Big::staticMetaObject, expected_app__Big);
    // Makes sure the large class really stays large, so that the offsets are tried over a table of
    // more than 2000 strings.
    EXPECT_GT(sizeof(expected_app__Big) / sizeof(expected_app__Big[0]), 2000u);
    expectStrings(app::Escaped::staticMetaObject, expected_app__Escaped);
    EXPECT_EQ(app::Escaped::staticMetaObject.d.stringdata[2].size, 4);
    EXPECT_EQ(std::string(app::Escaped::staticMetaObject.d.stringdata[4].data()),
              "caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x82\xac!");
    expectStrings(app::LongEscaped::staticMetaObject, expected_app__LongEscaped);
}

TEST(HarnessTest, DataArrayDecodes)
{
    const ZvMetaObject &mo = app::Widget::staticMetaObject;
    // The array opens with a header of count and offset pairs: class infos at 2 and 3, methods at
    // 4 and 5, properties at 6 and 7, enums at 8 and 9, constructors at 10 and 11. The offsets
    // index the same array.
    const uint *d = mo.d.data;
    EXPECT_EQ(d[0], 8u);
    EXPECT_STREQ(stringAt(mo, d[1]), "app::Widget");
    ASSERT_EQ(d[2], 2u);
    EXPECT_STREQ(stringAt(mo, d[d[3]]), "author");
    // A class info is a name and a value, so the value of the second one is at 1 * 2 + 1 = 3.
    EXPECT_STREQ(stringAt(mo, d[d[3] + 3]), "2");
    // The counts are asserted, not just expected, because the loops that follow index the table by
    // them.
    ASSERT_EQ(d[4], 11u);
    const char *methodNames[] = { "changed", "valueChanged", "asked", "privately", "named", "named",
                                  "setValue", "label", "take", "reset", "twice" };
    for (uint i = 0; i < 11; ++i)
        EXPECT_STREQ(stringAt(mo, d[d[5] + 5 * i]), methodNames[i]);
    // take: two arguments, its parameter block names both.
    const uint take = d[5] + 5 * 8;
    EXPECT_EQ(d[take + 1], 2u);
    // The parameter block holds the return type, then the argument types, then the names. With two
    // arguments that is entry 0, entries 1 and 2, and entries 3 and 4.
    const uint block = d[take + 2];
    // The top bit marks a type that is given by name: the other 31 bits are then a string index
    // and not a type id.
    EXPECT_EQ(d[block + 1] & 0x80000000u, 0x80000000u);
    EXPECT_STREQ(stringAt(mo, d[block + 1] & 0x7fffffffu), "ZvList<app::Widget*>");
    EXPECT_STREQ(stringAt(mo, d[block + 3]), "list");
    EXPECT_STREQ(stringAt(mo, d[block + 4]), "other");
    EXPECT_EQ(d[block], uint(ZvMetaType::Void));
    ASSERT_EQ(d[6], 9u);
    const char *propertyNames[] = { "value", "label", "ratio", "mode", "options",
                                    "parentWidget", "inherited", "pointed", "kind" };
    for (uint i = 0; i < 9; ++i)
        EXPECT_STREQ(stringAt(mo, d[d[7] + 3 * i]), propertyNames[i]);
    // Property rows are three wide with the type second, so the type of `ratio`, row 2, is 7
    // entries into the table.
    EXPECT_EQ(d[d[7] + 3 * 2 + 1], uint(ZvMetaType::Double));
    // The notify entries follow the property table.
    const uint notify = d[7] + 3 * 9;
    // One entry per property, holding the index of its notify signal: `value` has 1, valueChanged,
    // and `ratio` has 0, changed. A 0 is thus a real signal here.
    EXPECT_EQ(d[notify + 0], 1u);
    EXPECT_EQ(d[notify + 2], 0u);
    // The notify signal of `inherited` is not among this class's own methods, so the marked entry
    // carries the index of its name in the string table instead of a method index.
    EXPECT_EQ(d[notify + 6] & 0x70000000u, 0x70000000u);
    EXPECT_STREQ(stringAt(mo, d[notify + 6] & 0x0fffffffu), "baseChanged");
    ASSERT_EQ(d[8], 3u);
    const uint enums = d[9];
    // Enum rows are five wide: name, second name, flags, key count and offset of the keys. Entries
    // 5 to 9 are thus the second enum and 10 to 14 the third.
    EXPECT_STREQ(stringAt(mo, d[enums + 5]), "Options");
    EXPECT_STREQ(stringAt(mo, d[enums + 6]), "Option");
    EXPECT_EQ(d[enums + 7], 1u);
    EXPECT_EQ(d[enums + 12], 2u); // Level is scoped
    const uint levelData = d[enums + 14];
    // Keys are pairs of name and value, so the second key's name is at 2 and its value at 3.
    EXPECT_STREQ(stringAt(mo, d[levelData + 2]), "High");
    EXPECT_EQ(d[levelData + 3], 1u);
    const uint optionsData = d[enums + 9];
    EXPECT_EQ(d[optionsData + 3], 2u);
    EXPECT_EQ(d[10], 1u);
    EXPECT_EQ(d[12], 0u);
    // Equals the number of signals, which fill the first six rows of the method table.
    EXPECT_EQ(d[13], 6u);
    EXPECT_EQ(app::Point::staticMetaObject.d.data[12], 4u);
    // The end marker closes the array right after the constructor table.
    EXPECT_EQ(d[d[11] + 5], 0u);
}

TEST(HarnessTest, StaticMetacallInvokesReadsWritesAndResets)
{
    app::Widget w;
    int value = 42;
    // Slot 0 is the place for a return value and stays null for a method that returns nothing; the
    // arguments follow. Id 6 is setValue's position in the method table.
    void *setArgs[] = { nullptr, &value };
    call(&w, ZvMetaObject::InvokeMetaMethod, 6, setArgs);
    EXPECT_EQ(w.m_value, 42);

    int x = 21;
    int result = 0;
    void *twiceArgs[] = { &result, &x };
    call(&w, ZvMetaObject::InvokeMetaMethod, 10, twiceArgs);
    EXPECT_EQ(result, 42);

    ZvString label;
    void *labelArgs[] = { &label };
    call(&w, ZvMetaObject::InvokeMetaMethod, 7, labelArgs);
    EXPECT_EQ(label, "none");

    int read = 0;
    void *readArgs[] = { &read };
    call(&w, ZvMetaObject::ReadProperty, 0, readArgs);
    EXPECT_EQ(read, 42);
    // These two properties are read by address: the call replaces slot 0 with a pointer to the
    // member instead of writing a value through it. A null slot is therefore enough.
    void *refArgs[] = { nullptr };
    call(&w, ZvMetaObject::ReadProperty, 1, refArgs);
    EXPECT_EQ(refArgs[0], &w.m_label);
    call(&w, ZvMetaObject::ReadProperty, 7, refArgs);
    EXPECT_EQ(refArgs[0], &w.m_value);

    int newValue = 5;
    void *writeArgs[] = { &newValue };
    call(&w, ZvMetaObject::WriteProperty, 0, writeArgs);
    EXPECT_EQ(w.m_value, 5);

    // A member with a notify signal emits it on change only.
    zvLastActivation = {};
    zvreal ratio = 0.75;
    void *ratioArgs[] = { &ratio };
    call(&w, ZvMetaObject::WriteProperty, 2, ratioArgs);
    EXPECT_EQ(w.m_ratio, 0.75);
    EXPECT_EQ(zvLastActivation.count, 1);
    EXPECT_EQ(zvLastActivation.index, 0);
    // Writes the value the member already has, so the count must stay at 1.
    call(&w, ZvMetaObject::WriteProperty, 2, ratioArgs);
    EXPECT_EQ(zvLastActivation.count, 1);

    int inherited = 3;
    void *inheritedArgs[] = { &inherited };
    // The notify signal belongs to a base class, so the emission is counted in the object and not
    // looked for in zvLastActivation.
    call(&w, ZvMetaObject::WriteProperty, 6, inheritedArgs);
    EXPECT_EQ(w.m_inherited, 3);
    EXPECT_EQ(w.baseChangedCount, 1);

    // The member-only flag property goes through ZvFlag both ways.
    int flags = 3;
    void *flagArgs[] = { &flags };
    call(&w, ZvMetaObject::WriteProperty, 4, flagArgs);
    EXPECT_EQ(w.m_options.value, 3);
    int flagsRead = 0;
    void *flagRead[] = { &flagsRead };
    call(&w, ZvMetaObject::ReadProperty, 4, flagRead);
    EXPECT_EQ(flagsRead, 3);

    // Set to the other value first, or the reset to On would not show.
    w.m_mode = app::Widget::Off;
    call(&w, ZvMetaObject::ResetProperty, 3, nullptr);
    EXPECT_EQ(w.m_mode, app::Widget::On);

    // A constant property has no write case.
    app::Widget *other = &w;
    void *constantArgs[] = { &other };
    // Nothing is expected after the call; it only has to return without writing through the slot
    // as if a case existed.
    call(&w, ZvMetaObject::WriteProperty, 5, constantArgs);

    app::Point p;
    p.m_x = 4;
    int px = 0;
    void *pointArgs[] = { &px };
    // app::Point is no ZvObject, hence the reinterpret_cast. The pointer is only carried in that
    // type: the generated function must turn it back before it reads m_x.
    app::Point::staticMetaObject.d.static_metacall(reinterpret_cast<ZvObject *>(&p), ZvMetaObject::ReadProperty, 0,
                                                   pointArgs);
    EXPECT_EQ(px, 4);
    int length = 0;
    void *lengthArgs[] = { &length };
    app::Point::staticMetaObject.d.static_metacall(reinterpret_cast<ZvObject *>(&p), ZvMetaObject::InvokeMetaMethod,
                                                   0, lengthArgs);
    EXPECT_EQ(length, 8);

    ZvObject *created = nullptr;
    ZvObject *parent = &w;
    // Slot 0 takes the address of the pointer to fill and slot 1 that of the parent argument.
    // `parent` is declared as ZvObject * because the slot must point at a variable of the
    // parameter's own type.
    void *createArgs[] = { &created, &parent };
    call(nullptr, ZvMetaObject::CreateInstance, 0, createArgs);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(static_cast<app::Widget *>(created)->m_parent, &w);
    // The new object was not handed to anyone else, so the test deletes it.
    delete created;
}

TEST(HarnessTest, SignalsAreFoundByMemberPointerAndRegisterTheirTypes)
{
    int result = -1;
    using ValueChanged = void (app::Widget::*)(int);
    ValueChanged pointer = &app::Widget::valueChanged;
    // Slot 1 points at the member pointer, not at the function. `result` is reused in the lookups
    // below, but each expects another index, so a value left from the one before would not pass.
    void *args[] = { &result, &pointer };
    call(nullptr, ZvMetaObject::IndexOfMethod, 0, args);
    EXPECT_EQ(result, 1);
    using Asked = bool (app::Widget::*)() const;
    Asked asked = &app::Widget::asked;
    void *askedArgs[] = { &result, &asked };
    call(nullptr, ZvMetaObject::IndexOfMethod, 0, askedArgs);
    EXPECT_EQ(result, 2);
    using Privately = void (app::Widget::*)(int, ZvPrivateSignal);
    Privately privately = &app::Widget::privately;
    void *privateArgs[] = { &result, &privately };
    call(nullptr, ZvMetaObject::IndexOfMethod, 0, privateArgs);
    EXPECT_EQ(result, 3);

    registeredTypes.clear();
    int id = 0;
    int argumentIndex = 1;
    void *registerArgs[] = { &id, &argumentIndex };
    // Method 8 is `take`, with arguments numbered from 0: index 1 is its last and gets an id,
    // while index 2 below lies past the end and gives -1.
    call(nullptr, ZvMetaObject::RegisterMethodArgumentMetaType, 8, registerArgs);
    EXPECT_GT(id, 1000);
    argumentIndex = 2;
    call(nullptr, ZvMetaObject::RegisterMethodArgumentMetaType, 8, registerArgs);
    EXPECT_EQ(id, -1);
    call(nullptr, ZvMetaObject::RegisterMethodArgumentMetaType, 0, registerArgs);
    EXPECT_EQ(id, -1);
    call(nullptr, ZvMetaObject::RegisterPropertyMetaType, 3, registerArgs);
    // `mode` has a type that needs registering; property 0 below is an int and gives -1.
    EXPECT_GT(id, 1000);
    call(nullptr, ZvMetaObject::RegisterPropertyMetaType, 0, registerArgs);
    EXPECT_EQ(id, -1);
}

TEST(HarnessTest, SignalsReachActivateWithTheirArguments)
{
    app::Widget w;
    // Cleared so that the count checked at the end covers just the five emissions of this test.
    zvLastActivation = {};
    w.valueChanged(7);
    EXPECT_EQ(zvLastActivation.sender, &w);
    EXPECT_EQ(zvLastActivation.metaObject, &app::Widget::staticMetaObject);
    EXPECT_EQ(zvLastActivation.index, 1);
    w.changed();
    EXPECT_EQ(zvLastActivation.index, 0);
    // A signal with neither arguments nor a result passes no array at all, which is why activate
    // tests argv for null.
    EXPECT_EQ(zvLastActivation.argv, nullptr);
    // The stub writes no result, so this is the value the signal's own result variable started
    // with.
    EXPECT_FALSE(w.asked());
    EXPECT_EQ(zvLastActivation.index, 2);
    w.privately(9, ZvPrivateSignal());
    EXPECT_EQ(zvLastActivation.index, 3);
    w.named("x");
    EXPECT_EQ(zvLastActivation.index, 4);
    EXPECT_EQ(zvLastActivation.count, 5);
}

TEST(HarnessTest, SignalArgumentAddresses)
{
    app::Widget w;
    w.valueChanged(11);
    EXPECT_EQ(signalArgument, 11);
    // A signal without a result still has slot 0, but it is null; `asked` below returns a bool and
    // passes the address of its result.
    EXPECT_EQ(signalResultSlot, nullptr);
    w.privately(12, ZvPrivateSignal());
    EXPECT_EQ(signalArgument, 12);
    w.named("text");
    EXPECT_EQ(signalText, "text");
    w.asked();
    EXPECT_NE(signalResultSlot, nullptr);
    // Invoked through the meta-call function the signal emits as well.
    int value = 13;
    void *args[] = { nullptr, &value };
    // Goes through the object's own metacall instead of the static function that call() uses; id 1
    // must still arrive at valueChanged.
    w.vela_metacall(ZvMetaObject::InvokeMetaMethod, 1, args);
    EXPECT_EQ(signalArgument, 13);
}

TEST(HarnessTest, CastsByNameAndInterfaceId)
{
    app::Widget w;
    EXPECT_EQ(w.vela_metacast("app::Widget"), static_cast<void *>(&w));
    // The expected pointer is converted to the base first, because a base part can lie at another
    // address than the object. A cast that returned the plain object address would be wrong for
    // such a base.
    EXPECT_EQ(w.vela_metacast("app::Helper"), static_cast<void *>(static_cast<app::Helper *>(&w)));
    EXPECT_EQ(w.vela_metacast("app::Secret"), nullptr);
    EXPECT_EQ(w.vela_metacast("org.vela.Printable"), static_cast<void *>(static_cast<app::Printable *>(&w)));
    EXPECT_EQ(w.vela_metacast("org.vela.Fancy"), static_cast<void *>(static_cast<app::Fancy *>(&w)));
    // The expected address is reached through app::Fancy, step by step, since Drawable is a base
    // of that interface.
    EXPECT_EQ(w.vela_metacast("org.vela.Drawable"),
              static_cast<void *>(static_cast<app::Drawable *>(static_cast<app::Fancy *>(&w))));
    EXPECT_EQ(w.vela_metacast(nullptr), nullptr);
    EXPECT_EQ(w.metaObject(), &app::Widget::staticMetaObject);
}

TEST(HarnessTest, MetaObjectsLinkBasesAndRelatedClasses)
{
    EXPECT_EQ(app::Widget::staticMetaObject.d.superdata.direct, &app::Notifier::staticMetaObject);
    ASSERT_NE(app::Widget::staticMetaObject.d.relatedMetaObjects, nullptr);
    EXPECT_EQ(app::Widget::staticMetaObject.d.relatedMetaObjects[0].direct, &app::Point::staticMetaObject);
    // A null entry ends the list of related classes, so this also checks that there is just one.
    EXPECT_EQ(app::Widget::staticMetaObject.d.relatedMetaObjects[1].direct, nullptr);
    EXPECT_EQ(app::Point::staticMetaObject.d.superdata.direct, &app::Origin::staticMetaObject);
    // Classes with nothing to call have no function here, so it has to be tested for null before
    // use.
    EXPECT_EQ(app::Colors::staticMetaObject.d.static_metacall, nullptr);
    EXPECT_EQ(app::Big::staticMetaObject.d.static_metacall, nullptr);

    app::Widget w;
    bool shown = false;
    void *query[] = { &shown };
    // The result is the id less the class's nine properties, so 1 gives -8: negative means that
    // this class has handled the query.
    EXPECT_EQ(w.vela_metacall(ZvMetaObject::QueryPropertyDesignable, 1, query), 1 - 9);
    EXPECT_TRUE(shown);
}

TEST(HarnessTest, PluginMetadataDecodesEqualToTheJson)
{
    ASSERT_NE(zvLastPluginExport.data, nullptr);
    EXPECT_STREQ(zvLastPluginExport.className, "Loader");
    // A writable array, because mkstemp replaces the X characters in place with the name it chose.
    char name[] = "/tmp/reflgen_plugin_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, zvLastPluginExport.data, zvLastPluginExport.size), ssize_t(zvLastPluginExport.size));
    // Closed before the script opens the file by its name.
    close(fd);
    const std::string command = "/usr/bin/python3 " + testpaths::shellWord(HARNESS_SOURCE_DIR "/check_cbor.py") + " "
        + testpaths::shellWord(name) + " " + testpaths::shellWord(HARNESS_FIXTURE_DIR "/plugin_expected.json");
    const int status = std::system(command.c_str());
    // Removed before the status is checked, so the file goes away whatever the script found.
    unlink(name);
    // Zero needs both that the script could be started and that it reported no difference.
    EXPECT_EQ(status, 0);
}

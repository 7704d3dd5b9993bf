/*
 * Checks Reflgen's class parsing on short source texts, at three levels: reading one class head,
 * warning about the bases of a record filled by hand, and running the whole declaration loop. The
 * head tests tokenize and place the index through load(), while the loop tests build a Parsed,
 * whose constructor preprocesses, parses and captures stderr in one go. Records are flattened into
 * strings, so that one comparison covers content and order. A parse that ends in an error leaves a
 * stop request outside the parser, so tests that provoke one clear it afterwards.
 */
#include "reflgen.h"
#include "reflgentestsupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ReflgenKinds;

namespace {

// Takes the stored size instead of stopping at the first zero byte, and gives the test macros a
// type they can compare and print.
std::string str(const ZvByteArray &a)
{
    return std::string(a.constData(), std::size_t(a.size()));
}

// A parser over text, standing just after its first symbol (the keyword).
void load(Reflgen &reflgen, const char *text)
{
    reflgen.symbols = ReflgenPreprocessor::tokenize(ZvByteArray(text), 1, ReflgenPreprocessor::CppText);
    // Drops the closing symbol that tokenize adds, so the list ends with the text itself. The
    // unfinished body "class A { int x ;" has six symbols, and its expected bodyEnd is 6.
    reflgen.symbols.dropLast();
    reflgen.includeStack.append(ZvByteArray("t.h"));
    // Symbol 0, the class or struct keyword, counts as read, which is the state readClassHead
    // starts from.
    reflgen.index = 1;
}

// Writes each base as name/access in source order. By the table below, 2 is public, 1 protected
// and 0 private; a base without a specifier is expected as 2 even in a class, as in "class A
// sealed : B".
std::string bases(const ClassRecord &def)
{
    std::string text;
    for (const SuperClassEntry &s : def.superClasses)
        text += str(s.name) + "/" + std::to_string(s.access) + ";";
    return text;
}

// The symbols in each text are set apart by spaces, so the expected indices can be counted by
// hand. Names and bases are compared for rejected heads too: "class A : public B" has no body, yet
// A and B/2 must have been recorded.
TEST(ClassHeadTest, Table)
{
    const struct
    {
        const char *text;
        bool isHead;
        // A lone unknown word before the name is taken as a macro, so "class A other { }" yields
        // other. A second one, as in "class DECL A other { }", makes the head fail with A already
        // stored.
        const char *className;
        const char *qualified;
        // A base followed by parentheses is left out: "Base ( 1 )" between two real bases leaves
        // no entry.
        const char *bases;
        // Index of the opening brace with the keyword as 0: in "class A { } ;" it is 2. It stays 0
        // when no body was found.
        int bodyBegin;
        // One past the closing brace, so 4 for "class A { } ;", where the brace itself is symbol
        // 3.
        int bodyEnd;
    } cases[] = {
        { "class A { } ;", true, "A", "A", "", 2, 4 },
        { "struct A { int x ; } ;", true, "A", "A", "", 2, 7 },
        { "class A ;", false, "", "", "", 0, 0 },
        { "class A * p ;", false, "", "", "", 0, 0 },
        { "class T > class X { } ;", false, "", "", "", 0, 0 },
        { "class EXPORT A { } ;", true, "A", "A", "", 3, 5 },
        { "class DECL ( x , y ) A : public B { } ;", true, "A", "A", "B/2;", 11, 13 },
        { "class A final { } ;", true, "A", "A", "", 3, 5 },
        { "class [[ deprecated ]] Old : public B { } ;", true, "Old", "Old", "B/2;", 10, 12 },
        { "class alignas ( 16 ) [[ nodiscard ]] A { } ;", true, "A", "A", "", 11, 13 },
        { "struct [[ deprecated ( \"x\" ) ]] [[ maybe_unused ]] A final { } ;", true, "A", "A", "", 16, 18 },
        { "class DECL ( x ) [[ deprecated ]] A { } ;", true, "A", "A", "", 11, 13 },
        { "class A sealed : B { } ;", true, "A", "A", "B/2;", 5, 7 },
        { "class ZV_DECL_FINAL A { } ;", true, "A", "A", "", 3, 5 },
        { "class DECL A final { } ;", true, "A", "A", "", 4, 6 },
        { "class A other { } ;", true, "other", "other", "", 3, 5 },
        { "class DECL A other { } ;", false, "A", "A", "", 0, 0 },
        { "class ns :: Inner :: A { } ;", true, "A", "ns::Inner::A", "", 6, 8 },
        { "class A : B , protected C , private virtual D , virtual public E { } ;", true, "A", "A",
          "B/2;C/1;D/0;E/2;", 15, 17 },
        { "struct A : ZvList < int > , Base ( 1 ) , ns :: Other { } ;", true, "A", "A", "ZvList<int>/2;ns::Other/2;",
          16, 18 },
        { "class A : public B", false, "A", "A", "B/2;", 0, 0 },
        { "class A { int x ;", false, "A", "A", "", 2, 6 },
        { "class { } ;", false, "", "", "", 0, 0 },
        { "class ( x ) { } ;", false, "", "", "", 0, 0 },
    };
    for (const auto &c : cases) {
        // A new parser for each row, so classes registered by one row can't affect the next.
        Reflgen reflgen;
        load(reflgen, c.text);
        ClassRecord def;
        EXPECT_EQ(reflgen.readClassHead(def), c.isHead) << c.text;
        EXPECT_EQ(str(def.className), c.className) << c.text;
        EXPECT_EQ(str(def.qualifiedClassName), c.qualified) << c.text;
        EXPECT_EQ(bases(def), c.bases) << c.text;
        EXPECT_EQ(def.bodyBegin, c.bodyBegin) << c.text;
        EXPECT_EQ(def.bodyEnd, c.bodyEnd) << c.text;
        // After a success the index stands just behind the opening brace, ready for the first
        // member. Where it stands after a failure is left open.
        if (c.isHead) {
            EXPECT_EQ(reflgen.index, c.bodyBegin + 1) << c.text;
        }
    }
}

// A class whose first base is a known gadget becomes a known gadget itself, even though its body
// holds no marker.
TEST(ClassHeadTest, GadgetBaseRegistersTheClass)
{
    Reflgen reflgen;
    // The key is the name as a base list may spell it, the value the qualified name. The new class
    // is expected under both its short and its qualified name, each leading to ns::Point3.
    reflgen.knownGadgetClasses.insert(ZvByteArray("Point"), ZvByteArray("geo::Point"));
    load(reflgen, "struct ns :: Point3 : Point , Other { } ;");
    ClassRecord def;
    EXPECT_TRUE(reflgen.readClassHead(def));
    EXPECT_EQ(str(reflgen.knownGadgetClasses.value(ZvByteArray("Point3"))), "ns::Point3");
    EXPECT_EQ(str(reflgen.knownGadgetClasses.value(ZvByteArray("ns::Point3"))), "ns::Point3");

    // Only the first base counts, and a head without a body still registers.
    Reflgen other;
    other.knownGadgetClasses.insert(ZvByteArray("Point"), ZvByteArray("Point"));
    load(other, "class Line : Other , Point ;");
    ClassRecord line;
    EXPECT_FALSE(other.readClassHead(line));
    EXPECT_FALSE(other.knownGadgetClasses.contains(ZvByteArray("Line")));
    // Loading again replaces the symbols and the index but keeps the registered classes, so Point
    // is still known here.
    load(other, "class Ray : Point ");
    ClassRecord ray;
    EXPECT_FALSE(other.readClassHead(ray));
    EXPECT_TRUE(other.knownGadgetClasses.contains(ZvByteArray("Ray")));
}

// Calls checkBaseClasses directly on a record built by hand, so no class text has to be parsed to
// reach the warnings.
TEST(ClassHeadTest, BaseClassWarnings)
{
    Reflgen reflgen;
    reflgen.includeStack.append(ZvByteArray("w.h"));
    reflgen.symbols = ReflgenPreprocessor::tokenize(ZvByteArray("\n\nx"), 1, ReflgenPreprocessor::CppText);
    reflgen.index = 1;
    reflgen.knownObjectClasses.insert(ZvByteArray("ZvObject"), ZvByteArray("ZvObject"));
    reflgen.knownObjectClasses.insert(ZvByteArray("ZvWidget"), ZvByteArray("ZvWidget"));
    reflgen.interfaceIds.insert(ZvByteArray("Plug"), ZvByteArray("vela.Plug"));
    reflgen.interfaceIds.insert(ZvByteArray("Listed"), ZvByteArray("vela.Listed"));

    ClassRecord def;
    def.className = "Both";
    def.superClasses.append({ ZvByteArray("ZvObject"), 2 });
    def.superClasses.append({ ZvByteArray("ZvWidget"), 2 });
    def.superClasses.append({ ZvByteArray("Plug"), 2 });
    def.superClasses.append({ ZvByteArray("Listed"), 2 });
    // One chain that names Listed. Both interfaces have a registered id and both are bases, so the
    // missing entry for Plug is what sets off the second warning.
    ZvList<InterfaceEntry> chain;
    chain.append({ ZvByteArray("Listed"), ZvByteArray("vela.Listed") });
    def.interfaces.append(chain);

    testing::internal::CaptureStderr();
    reflgen.checkBaseClasses(def);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "w.h:3: Warning: Class Both inherits from two ZvObject subclasses ZvObject and ZvWidget. This is not "
              "supported!\n"
              "w.h:3: Warning: Class Both implements the interface Plug but does not list it in ZV_INTERFACES. "
              "zvobject_cast to Plug will not work!\n");

    // A first base that is no object class: nothing is checked.
    def.superClasses[0].name = "Plain";
    testing::internal::CaptureStderr();
    reflgen.checkBaseClasses(def);
    // With the first base put back, the record is again one that gave two warnings, so silence now
    // comes from the switch. The single capture covers both calls.
    reflgen.showWarnings = false;
    def.superClasses[0].name = "ZvObject";
    reflgen.checkBaseClasses(def);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace

namespace {

// Parses main (with header's symbols between include markers in front).
struct Parsed
{
    // An empty header adds no include markers at all. All the work is done here, so a test just
    // reads the results from the members.
    explicit Parsed(const std::string &main, const std::string &header = std::string())
    {
        // Header and main text get a preprocessor each, so nothing the first one keeps reaches the
        // second.
        ReflgenPreprocessor pp;
        if (!header.empty()) {
            // The marker pair makes the parser treat what lies between as an included file, whose
            // classes are registered but get no record.
            reflgen.symbols.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("inc/h.h")));
            reflgen.symbols += reflgentest::preprocessText(pp, header);
            reflgen.symbols.append(ReflgenSymbol(0, IncludeEnd, ZvByteArray("inc/h.h")));
        }
        ReflgenPreprocessor mainPp;
        reflgen.symbols += reflgentest::preprocessText(mainPp, main);
        // The main file's name is at the bottom of the stack, and error messages are expected to
        // begin with it.
        reflgen.includeStack.append(ZvByteArray("t.h"));
        testing::internal::CaptureStderr();
        reflgen.parseDeclarations();
        err = testing::internal::GetCapturedStderr();
    }
    // Lists the records in the parser's order, such as "E=C::D::E/o;", with /o for an object, /g
    // for a gadget and /n for a namespace.
    std::string names() const
    {
        std::string text;
        for (const ClassRecord &c : reflgen.classes)
            text += str(c.className) + "=" + str(c.qualifiedClassName) + (c.isObject ? "/o" : "")
                    + (c.isGadget ? "/g" : "") + (c.isNamespace ? "/n" : "") + ";";
        return text;
    }
    // Members are constructed in the order of declaration, so the recorder is in place before the
    // constructor's body starts the parse.
    reflgentest::StopRecorder stop;
    Reflgen reflgen;
    std::string err;
};

TEST(DeclarationLoopTest, NamespacesAndClasses)
{
    Parsed p("namespace A::B { ZV_NAMESPACE struct Point { ZV_GADGET int x; }; }\n"
             "namespace { class Hidden : public ZvObject { ZV_OBJECT }; }\n"
             "namespace C { namespace D { class E : public ZvObject { ZV_OBJECT }; } }\n"
             "namespace alias = A::B; using namespace A::B; class Fwd; class Plain { int x; };\n");
    EXPECT_EQ(p.err, "");
    // The record of B comes last although its namespace opens first, so marked namespaces follow
    // the classes. An unnamed namespace adds nothing to the qualified name, and the alias, the
    // using directive, the forward declaration and the unmarked Plain leave no record.
    EXPECT_EQ(p.names(), "Point=A::B::Point/g;Hidden=Hidden/o;E=C::D::E/o;B=A::B/n;");
    EXPECT_EQ(str(p.reflgen.knownGadgetClasses.value(ZvByteArray("Point"))), "A::B::Point");
    EXPECT_EQ(str(p.reflgen.knownGadgetClasses.value(ZvByteArray("A::B"))), "A::B");
    // In "namespace A::B" the marker belongs to the innermost name, so A is not registered.
    EXPECT_FALSE(p.reflgen.knownGadgetClasses.contains(ZvByteArray("A")));
    EXPECT_EQ(str(p.reflgen.knownObjectClasses.value(ZvByteArray("C::D::E"))), "C::D::E");
}

TEST(DeclarationLoopTest, IncludedClassesAreOnlyRegistered)
{
    Parsed p("class Local : public Base { ZV_OBJECT };\n",
             "namespace ui { class Base : public ZvObject { ZV_OBJECT void f(); }; struct G { ZV_GADGET };"
             " namespace M { ZV_NAMESPACE } class Quiet { }; }\n");
    // Base in the header derives from a ZvObject that is declared nowhere in the texts, and that
    // alone is no error.
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.names(), "Local=Local/o;");
    EXPECT_EQ(str(p.reflgen.knownObjectClasses.value(ZvByteArray("Base"))), "ui::Base");
    EXPECT_EQ(str(p.reflgen.knownObjectClasses.value(ZvByteArray("ui::Base"))), "ui::Base");
    EXPECT_EQ(str(p.reflgen.knownGadgetClasses.value(ZvByteArray("ui::G"))), "ui::G");
    EXPECT_EQ(str(p.reflgen.knownGadgetClasses.value(ZvByteArray("ui::M"))), "ui::M");
    EXPECT_FALSE(p.reflgen.knownGadgetClasses.contains(ZvByteArray("Quiet")));
    // The include markers balance, so the main file's name is all that is left on the stack.
    EXPECT_EQ(p.reflgen.includeStack.size(), 1);
}

TEST(DeclarationLoopTest, ReopenedMarkedNamespaceIsOneRecord)
{
    Parsed p("namespace N { ZV_NAMESPACE }\nnamespace N { ZV_NAMESPACE_EXPORT(EXPORT) }\n");
    EXPECT_EQ(p.err, "");
    // The second opening joins the first record although it uses the export form of the marker; a
    // second record would show as "N=N/n;N=N/n;".
    EXPECT_EQ(p.names(), "N=N/n;");
}

TEST(DeclarationLoopTest, Errors)
{
    const struct
    {
        const char *text;
        const char *err;
    } cases[] = {
        { "namespace N {\nZV_ENUM(E) }", "t.h:2: Error: ZV_ENUM can't be used in a ZV_NAMESPACE, use ZV_ENUM_NS instead\n" },
        { "namespace N {\nZV_FLAG(E) }", "t.h:2: Error: ZV_FLAG can't be used in a ZV_NAMESPACE, use ZV_FLAG_NS instead\n" },
        { "class A : public B {\n class In { ZV_GADGET }; };",
          "t.h:2: Error: Meta object features not supported for nested classes\n" },
        { "class A : public B { ZV_OBJECT\npublic ZV_SIGNALS: void s(); };", "t.h:2: Error: Signals cannot have access specifier\n" },
        { "template <class T> class A : public B {\nZV_OBJECT };", "t.h:2: Error: Template classes not supported by ZV_OBJECT\n" },
        { "template <class T> struct A {\nZV_GADGET };", "t.h:2: Error: Template classes not supported by ZV_GADGET\n" },
        { "class A {\nZV_OBJECT };", "t.h:2: Error: Class contains ZV_OBJECT macro but does not inherit from ZvObject\n" },
        { "class A : public B { ZV_OBJECT\nZV_ENUM_NS(E) };",
          "t.h:2: Error: ZV_ENUM_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_ENUM instead\n" },
        { "class A : public B { ZV_OBJECT\nZV_FLAG_NS(E) };",
          "t.h:2: Error: ZV_FLAG_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_FLAG instead\n" },
        { "class A : public B { ZV_OBJECT\nZV_SLOTS: };", "t.h:2: Error: Missing access specifier for slots\n" },
        { "class A : public B { ZV_OBJECT public:\nZV_SLOTS: };", "t.h:2: Error: Missing access specifier for slots\n" },
        // A missing symbol: the error quotes the symbol read before it.
        { "namespace A::\n{ }", "t.h:1: Parse error at \"::\"\n" },
        { "namespace A\nint x;", "t.h:1: Parse error at \"A\"\n" },
        { "using namespace A\nint x;", "t.h:1: Parse error at \"A\"\n" },
    };
    for (const auto &c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(p.err, c.err) << c.text;
        EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.text;
        // Cleared before the next row, which would otherwise start its parse with the stop still
        // requested.
        reflgenClearStopRequest();
    }
    // A template class ends its flag at the next top-level semicolon.
    Parsed p("template <class T> class X;\nclass A : public B { ZV_OBJECT };");
    // If the forward declaration's template flag lasted past its semicolon, class A would be
    // refused as a template class.
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.names(), "A=A/o;");
}

TEST(DeclarationLoopTest, EnumFlagAndClassInfoDeclarations)
{
    Parsed p("namespace N { ZV_NAMESPACE ZV_CLASSINFO(\"a\", \"1\") ZV_ENUM_NS(Mode ns::Kind)"
             " ZV_FLAG_NS(Option) ZV_DECLARE_FLAGS(Options, Option) }\n"
             "namespace N { ZV_NAMESPACE ZV_CLASSINFO(\"b\", TR(\"2\")) ZV_ENUMS(Mode) }\n"
             "class G : public Base { ZV_GADGET ZV_SETS(Bits) ZV_ENUM(Color) ZV_FLAG(Bits) };\n");
    EXPECT_EQ(p.err, "");
    // Fatal on a mismatch, since the lookups by position below need both records. G comes first
    // because namespaces are listed after classes.
    ASSERT_EQ(p.names(), "G=G/g;N=N/n;");
    const ClassRecord &g = p.reflgen.classes.at(0);
    // The map holds true for names declared as flags or sets and false for plain enumerations.
    EXPECT_TRUE(g.declaredEnums.value(ZvByteArray("Bits")));
    // The fallback of true makes the check strict: a missing entry would give true and fail, so
    // passing means the name is there and holds false.
    EXPECT_FALSE(g.declaredEnums.value(ZvByteArray("Color"), true));
    const ClassRecord &n = p.reflgen.classes.at(1);
    // Both openings of N feed one record, and their class infos are kept in source order.
    ASSERT_EQ(n.classInfos.size(), 2);
    EXPECT_EQ(str(n.classInfos.at(0).name) + "=" + str(n.classInfos.at(0).value), "a=1");
    // The wrapper around the literal is dropped: TR("2") is stored as 2.
    EXPECT_EQ(str(n.classInfos.at(1).name) + "=" + str(n.classInfos.at(1).value), "b=2");
    // Mode, ns::Kind and Option. Mode is declared in both openings but counts once, and the flags
    // type Options is no entry of its own.
    EXPECT_EQ(n.declaredEnums.size(), 3);
    EXPECT_FALSE(n.declaredEnums.value(ZvByteArray("Mode"), true)); // the second opening's value
    EXPECT_FALSE(n.declaredEnums.value(ZvByteArray("ns::Kind"), true));
    EXPECT_TRUE(n.declaredEnums.value(ZvByteArray("Option")));
    // Keyed by the enumeration, the second argument of ZV_DECLARE_FLAGS, with the flags type as
    // the value.
    EXPECT_EQ(str(n.flagTypeNames.value(ZvByteArray("Option"))), "Options");
}

// The marker counts for one opening of a namespace: in the second row N was marked earlier, yet
// its unmarked reopening is refused. Names in ZV_ENUMS are separated by spaces, so the comma in
// "E, F" is a parse error that quotes the E before it.
TEST(DeclarationLoopTest, DeclarationErrors)
{
    const struct
    {
        const char *text;
        const char *err;
    } cases[] = {
        { "namespace N {\nZV_ENUM_NS(E) }", "t.h:2: Error: Namespace declaration lacks ZV_NAMESPACE macro.\n" },
        { "namespace N { ZV_NAMESPACE }\nnamespace N {\nZV_CLASSINFO(\"a\", \"b\") }",
          "t.h:3: Error: Namespace declaration lacks ZV_NAMESPACE macro.\n" },
        { "class A {\nZV_ENUMS(E) };", "t.h:2: Error: Class declaration lacks ZV_OBJECT macro.\n" },
        { "class A : public B { ZV_OBJECT\nZV_ENUMS(E, F) };", "t.h:2: Parse error at \"E\"\n" },
        { "class A : public B { ZV_OBJECT\nZV_CLASSINFO(x, \"b\") };", "t.h:2: Parse error at \"(\"\n" },
        { "class A : public B { ZV_OBJECT\nZV_DECLARE_FLAGS(F) };", "t.h:2: Parse error at \"F\"\n" },
    };
    for (const auto &c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(p.err, c.err) << c.text;
        EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.text;
        reflgenClearStopRequest();
    }
    // A class with only class infos is dropped without a word.
    Parsed quiet("class A { ZV_CLASSINFO(\"a\", \"b\") };");
    // Class infos alone don't call for a marker, unlike ZV_ENUMS in the table above, which is an
    // error in an unmarked class.
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.names(), "");
}

TEST(DeclarationLoopTest, InterfaceAndMetatypeDeclarations)
{
    // The header makes ZvObject a known object class; without it the first base of W would be
    // unknown and the interface check would not run. Its ZV_OBJECT without a base class is no
    // error in an included file.
    Parsed p("ZV_DECLARE_INTERFACE(ui::Plug, \"vela.Plug/1.0\")\nZV_DECLARE_EXTENSION_INTERFACE(Other, OTHER_ID)\n"
             "ZV_DECLARE_METATYPE(ZvMap<int, ZvString>)\nZV_DECLARE_METATYPE(const char *)\n"
             "class W : public ZvObject, public ui::Plug { ZV_OBJECT };\n",
             "class ZvObject { ZV_OBJECT };\n");
    EXPECT_EQ(p.err, "t.h:5: Warning: Class W implements the interface ui::Plug but does not list it in "
                     "ZV_INTERFACES. zvobject_cast to ui::Plug will not work!\n");
    // The id is kept as written, with the quotes for a literal and as a bare name for OTHER_ID.
    EXPECT_EQ(str(p.reflgen.interfaceIds.value(ZvByteArray("ui::Plug"))), "\"vela.Plug/1.0\"");
    EXPECT_EQ(str(p.reflgen.interfaceIds.value(ZvByteArray("Other"))), "OTHER_ID");
    ASSERT_EQ(p.reflgen.declaredMetaTypes.size(), 2);
    // Types are stored with needless spaces removed, and the comma inside the angle brackets does
    // not end the argument.
    EXPECT_EQ(str(p.reflgen.declaredMetaTypes.at(0)), "ZvMap<int,ZvString>");
    EXPECT_EQ(str(p.reflgen.declaredMetaTypes.at(1)), "const char*");

    Parsed bad("ZV_DECLARE_INTERFACE(a::\n, \"x\")");
    EXPECT_EQ(bad.err, "t.h:1: Parse error at \"::\"\n");
    // Leaves no stop request behind for a test that runs later in the same process.
    reflgenClearStopRequest();
}

} // namespace

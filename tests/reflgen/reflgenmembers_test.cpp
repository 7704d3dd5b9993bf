// The members of marked class bodies as the declaration parser records them:
// functions and their filing, sections, private slots, enum bodies,
// properties with their ties to accessors and signals, interface lists.
#include "reflgen.h"
#include "reflgentestsupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ReflgenKinds;

namespace {

std::string str(const ZvByteArray &a)
{
    return std::string(a.constData(), std::size_t(a.size()));
}

// Runs the parser once, in the constructor, and keeps what the tests look at: the records in
// reflgen and the captured standard error in err. The text constructor preprocesses first; the
// symbol constructor skips that step, so tests can build marker sequences by hand. Since run
// appends to the include stack, an object is meant for a single run.
struct Parsed
{
    explicit Parsed(const std::string &text) { parse(text); }
    explicit Parsed(const ReflgenSymbols &symbols)
    {
        reflgen.symbols = symbols;
        run();
    }
    void parse(const std::string &text)
    {
        ReflgenPreprocessor pp;
        reflgen.symbols = reflgentest::preprocessText(pp, text);
        run();
    }
    void run()
    {
        // Diagnostics take their file name from the include stack. This entry is why the expected
        // messages begin with t.h and why the stack has size 1 after a balanced parse.
        reflgen.includeStack.append(ZvByteArray("t.h"));
        // Googletest allows one capture of a stream at a time, so it is closed again right after
        // the parse, before a failing check can leave the test.
        testing::internal::CaptureStderr();
        reflgen.parseDeclarations();
        err = testing::internal::GetCapturedStderr();
    }
    const ClassRecord &first() const { return reflgen.classes.at(0); }
    // Members are constructed in this order and destroyed in reverse, so the recorder exists
    // before the parser and outlives it. Its lastStatus is static and is read through the class
    // name after the parse.
    reflgentest::StopRecorder stop;
    Reflgen reflgen;
    std::string err;
};

// name(type name=,...)->return, then the flags that are set.
std::string function(const FunctionRecord &f)
{
    // An argument without a name prints its type alone, and a default value prints only an equals
    // sign, so void b(int = 1) becomes b(int=)->void. The default's own text is not compared.
    std::string text = str(f.name) + "(";
    for (int i = 0; i < f.arguments.size(); ++i) {
        const ArgumentRecord &a = f.arguments.at(i);
        text += (i ? "," : "") + str(a.type) + (a.name.isEmpty() ? "" : " " + str(a.name)) + (a.hasDefault ? "=" : "");
    }
    text += ")->" + str(f.returnType);
    if (!f.tag.isEmpty())
        text += " tag=" + str(f.tag);
    if (!f.privateClass.isEmpty())
        text += " via=" + str(f.privateClass);
    // Access is a number: 0 for private, 1 for protected, 2 for public; signals come out as a2
    // too. A revision of 0 is not printed, so here it looks like none at all. The revisioned count
    // in members shows the difference.
    text += " a" + std::to_string(f.access);
    if (f.revision)
        text += " r" + std::to_string(f.revision);
    const std::pair<bool, const char *> flags[] = {
        { f.isConst, "const" },       { f.isVirtual, "virtual" },    { f.isStatic, "static" },
        { f.hasBody, "body" },        { f.isClone, "clone" },        { f.isCompatibility, "compat" },
        { f.isInvokable, "invokable" }, { f.isScriptable, "scriptable" }, { f.isSlot, "slot" },
        { f.isSignal, "signal" },     { f.privateSignal, "private" }, { f.hasEqualsSpecifier, "equals" },
    };
    for (const auto &[set, name] : flags) {
        if (set)
            text += std::string(" ") + name;
    }
    return text;
}

// An empty list gives no line, so an expected string names only the lists that hold something, and
// a function filed in the wrong list shows up as an extra line or entry.
std::string list(const char *label, const ZvVector<FunctionRecord> &functions)
{
    if (functions.isEmpty())
        return std::string();
    std::string text = std::string(label) + ":";
    for (const FunctionRecord &f : functions)
        text += " " + function(f) + ";";
    return text + "\n";
}

// A function filed in two lists is printed twice, as a public invokable one is under methods and
// again under public. The count of revisioned methods follows only when it is not zero.
std::string members(const ClassRecord &c)
{
    return list("ctor", c.constructors) + list("signals", c.signals) + list("slots", c.slots)
           + list("methods", c.methods) + list("public", c.publicFunctions)
           + (c.revisionedMethodCount ? "revisioned " + std::to_string(c.revisionedMethodCount) + "\n" : "");
}

std::string inObject(const std::string &body)
{
    return "class W : public ZvObject {\nZV_OBJECT\n" + body + "\n};\n";
}

TEST(FunctionTest, FilingTable)
{
    // Clones stand for calls that leave out trailing defaults: set(int v, bool b = true, int x =
    // 2) gives the full entry, then one without x, then one without x and b. All three carry r4,
    // yet revisioned says 1 because a declaration is counted once. Filing depends on section and
    // marker: an invokable private function appears only under methods, an invokable public one
    // under methods and public, and a constructor only under ctor, and only if it is both public
    // and invokable.
    const struct
    {
        const char *body;
        const char *members;
    } cases[] = {
        // Two trailing defaults: three entries, the revision counted once.
        { "public ZV_SLOTS: ZV_REVISION(4) void set(int v, bool b = true, int x = 2);",
          "slots: set(int v,bool b=,int x=)->void a2 r4; set(int v,bool b=)->void a2 r4 clone;"
          " set(int v)->void a2 r4 clone;\nrevisioned 1\n" },
        { "public: ZV_INVOKABLE W(ZvObject *parent = nullptr); W(int); ~W();"
          " protected: ZV_INVOKABLE W(bool);",
          "ctor: W(ZvObject* parent=)-> a2 invokable; W()-> a2 clone invokable;\n" },
        { "public: void plain(); private: ZV_INVOKABLE int hidden() const;",
          "methods: hidden()->int a0 const invokable;\npublic: plain()->void a2;\n" },
        // A single & reads as void; && and pointers stay.
        { "public: const ZvString &title() const; ZvString &&moved(); char *raw();",
          "public: title()->void a2 const; moved()->ZvString&& a2; raw()->char* a2;\n" },
        { "ZV_SIGNALS: void hidden(int a, ZvPrivateSignal);",
          "signals: hidden(int a)->void a2 private;\n" },
        { "public ZV_SLOTS: void a(void); void b(int); void c(int a[3], const char *b = 0);"
          " void d(int x[2][4] const, volatile int *v);",
          "slots: a()->void a2; b(int)->void a2; c(int[3] a,const char* b=)->void a2;"
          " c(int[3] a)->void a2 clone; d(const int[2][4] x,volatile int* v)->void a2;\n" },
        { "ZV_SIGNALS: ZV_REVISION(2) void a(); ZV_REVISION(5) void b(); public: void c();",
          "signals: a()->void a2 r2; b()->void a2 r5;\npublic: c()->void a2;\nrevisioned 2\n" },
        // A revision of 0 in front of a section still counts each declaration.
        { "ZV_SIGNALS ZV_REVISION(0): void a(); void b();", "signals: a()->void a2; b()->void a2;\nrevisioned 2\n" },
        { "ZV_SIGNALS ZV_REVISION(3): void a(); void b(int = 1); private ZV_SLOTS: void s();",
          "signals: a()->void a2 r3; b(int=)->void a2 r3; b()->void a2 r3 clone;\n"
          "slots: s()->void a0;\nrevisioned 2\n" },
        { "ZV_SIGNALS: friend class F; void a(); ; void v() const;",
          "signals: a()->void a2; v()->void a2 const;\n" },
        { "public ZV_SLOTS: auto f() -> int; static inline void g() { }",
          "slots: f()->int a2; g()->void a2 static body;\n" },
        { "public: virtual void f() = 0; ZV_SCRIPTABLE DEPRECATED ZV_SIGNAL TAGGED bool g() const override;"
          " VELA_REFLGEN_COMPAT void h(); ZV_SLOT void i(); ZV_SIGNAL void j();",
          "signals: g()->bool tag=DEPRECATED TAGGED a2 const invokable scriptable signal; j()->void a2 signal;\n"
          "slots: i()->void a2 slot;\n"
          "public: f()->void a2 virtual; g()->bool tag=DEPRECATED TAGGED a2 const invokable scriptable signal;"
          " h()->void a2 compat; i()->void a2 slot; j()->void a2 signal;\n" },
        // Markers seen again inside the tag loop set their flags.
        { "public: MY_TAG ZV_INVOKABLE int k(); [[nodiscard]] ZV_REVISION(7) ZV_INVOKABLE int m();",
          "methods: k()->int tag=MY_TAG a2 invokable; m()->int a2 r7 invokable;\n"
          "public: k()->int tag=MY_TAG a2 invokable; m()->int a2 r7 invokable;\nrevisioned 1\n" },
        { "private: ZV_PRIVATE_SLOT(d_func(), void _zv_done(int)) ZV_PRIVATE_SLOT(d, ZV_REVISION(2) void e())",
          "slots: _zv_done(int)->void via=d_func() a0; e()->void via=d a0 r2;\nrevisioned 1\n" },
        // Statements of inline bodies are offered one symbol after another.
        { "public: int v() const { return 1; }", "public: v()->int a2 const;\n" },
    };
    for (const auto &c : cases) {
        Parsed p(inObject(c.body));
        EXPECT_EQ(p.err, "") << c.body;
        ASSERT_EQ(p.reflgen.classes.size(), 1) << c.body;
        EXPECT_EQ(members(p.first()), c.members) << c.body;
    }
}

TEST(FunctionTest, ArgumentTypes)
{
    Parsed p(inObject("public ZV_SLOTS: void f(const ZvString &s, ZvList<int> &&l, unsigned u);"));
    ASSERT_EQ(p.reflgen.classes.size(), 1);
    const FunctionRecord &f = p.first().slots.at(0);
    ASSERT_EQ(f.arguments.size(), 3);
    // The parameter const ZvString &s is held in three forms: type drops const and the reference,
    // castType keeps const but puts a pointer in place of the reference, and the spelling stays as
    // the header has it.
    EXPECT_EQ(str(f.arguments.at(0).type), "ZvString");
    EXPECT_EQ(str(f.arguments.at(0).castType), "const ZvString(*)");
    EXPECT_EQ(str(f.arguments.at(0).typeInfo.spelling), "const ZvString &");
    // Unlike the const reference above, an rvalue reference stays in the type. castType still
    // loses it, because C++ has no pointer to a reference.
    EXPECT_EQ(str(f.arguments.at(1).type), "ZvList<int>&&");
    EXPECT_EQ(str(f.arguments.at(1).castType), "ZvList<int>(*)");
    EXPECT_EQ(str(f.arguments.at(2).type), "uint");
    // The return type's spelling survives the void rule.
    Parsed r(inObject("public: const ZvString &title() const;"));
    EXPECT_EQ(str(r.first().publicFunctions.at(0).returnTypeInfo.spelling), "const ZvString &");
    EXPECT_EQ(str(r.first().publicFunctions.at(0).returnTypeInfo.name), "void");
}

TEST(FunctionTest, Diagnostics)
{
    const struct
    {
        const char *body;
        const char *err;
    } cases[] = {
        { "public ZV_SLOTS:\ntemplate <class T> void f(T);", "t.h:3: Error: Template function as signal or slot\n" },
        { "public ZV_SLOTS:\nint x;", "t.h:4: Error: Not a signal or slot declaration\n" },
        { "public ZV_SLOTS:\nauto f();",
          "t.h:4: Error: Function declared with auto as return type but missing trailing return type. Return type "
          "deduction is not supported.\n" },
        { "public ZV_SLOTS:\nusing B::f;", "t.h:4: Error: 'using' directive not supported in 'slots' section\n" },
        { "ZV_SIGNALS:\nusing B::f;", "t.h:4: Error: 'using' directive not supported in 'signals' section\n" },
        { "ZV_SIGNALS:\nvoid s() { }", "t.h:4: Error: Not a signal declaration\n" },
        { "ZV_SIGNALS ZV_REVISION(-1):\nvoid s();", "t.h:3: Error: Invalid revision\n" },
        { "ZV_SIGNALS ZV_REVISION(x):\nvoid s();", "t.h:3: Error: Invalid revision\n" },
        { "public:\nZV_INVOKABLE ZV_REVISION(1+1) void f();", "t.h:4: Error: Invalid revision\n" },
        // Plain parse errors of the section readers and of ZV_PRIVATE_SLOT.
        { "public ZV_SLOTS:\nvoid f() throw\nint;", "t.h:4: Parse error at \"throw\"\n" },
        { "public ZV_SLOTS:\nvoid f() const\nint", "t.h:4: Parse error at \"const\"\n" },
        { "public ZV_SLOTS:\nvoid ZV_SLOTS int f();", "t.h:4: Parse error at \"int\"\n" },
        { "private:\nZV_PRIVATE_SLOT(d void f())", "t.h:4: Parse error at \"d\"\n" },
        { "private:\nZV_PRIVATE_SLOT(d, void f() x;)", "t.h:4: Parse error at \"x\"\n" },
        { "ZV_SIGNALS\nvoid s();", "t.h:3: Parse error at \"ZV_SIGNALS\"\n" },
    };
    for (const auto &c : cases) {
        Parsed p(inObject(c.body));
        EXPECT_EQ(p.err, c.err) << c.body;
        EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.body;
        // A class with an error in its body is not recorded at all, not even with the members read
        // before the error.
        EXPECT_TRUE(p.reflgen.classes.isEmpty()) << c.body;
        // The stop request is kept outside the Parsed object, so it is cleared here to keep it
        // from reaching the next row.
        reflgenClearStopRequest();
    }

    // Warnings keep the parse going.
    const struct
    {
        const char *body;
        const char *err;
        // An empty text means that the function was dropped with the warning while the class
        // itself was kept. The signal declared virtual is the opposite case: it is warned about
        // and still recorded.
        const char *members;
    } warnings[] = {
        { "ZV_SIGNALS:\nvirtual void s();", "t.h:4: Warning: Signals cannot be declared virtual\n",
          "signals: s()->void a2 virtual;\n" },
        { "public ZV_SLOTS:\nvoid W::f();",
          "t.h:4: Warning: Function declaration W::f contains extra qualification. Ignoring as signal or slot.\n", "" },
        { "public:\nZV_INVOKABLE void W::f();",
          "t.h:4: Warning: parsemaybe: Function declaration W::f contains extra qualification. Ignoring as signal or "
          "slot.\n",
          // Retried one symbol later, the declaration without its marker is an ordinary one.
          "public: W::f()->void a2;\n" },
        { "private:\nZV_PRIVATE_SLOT(d, void W::f())",
          "t.h:4: Warning: Function declaration W::f contains extra qualification. Ignoring as signal or slot.\n", "" },
    };
    for (const auto &w : warnings) {
        Parsed p(inObject(w.body));
        EXPECT_EQ(p.err, w.err) << w.body;
        ASSERT_EQ(p.reflgen.classes.size(), 1) << w.body;
        EXPECT_EQ(members(p.first()), w.members) << w.body;
    }
}

// Scoped enumerations get /c after the name. Underlying types and enumerator values are not
// printed, so only the names and their order are compared.
std::string enums(const ScopeRecord &scope)
{
    std::string text;
    for (const EnumRecord &e : scope.enums) {
        text += str(e.name) + (e.isClass ? "/c" : "") + ":";
        for (const ZvByteArray &v : e.values)
            text += " " + str(v);
        text += ";";
    }
    return text;
}

TEST(EnumTest, Definitions)
{
    // Initializers are read over: B = (1 << 2) | 1 leaves just B, and a comma after the last
    // enumerator adds nothing. An enum without a tag takes its name from the typedef, but a tag
    // wins, so Tagged with the alias Alias is recorded as Tagged. With neither name it is left
    // out, as are a declaration without a body and enum E used as a parameter type.
    const struct
    {
        const char *body;
        const char *enums;
    } cases[] = {
        { "enum E { A, B = 4, C };", "E: A B C;" },
        { "enum E { A, B = (1 << 2) | 1, C = sizeof(int), };", "E: A B C;" },
        { "enum class E : unsigned char { A, B };", "E/c: A B;" },
        { "enum struct E { A };", "E/c: A;" },
        { "typedef enum { X, Y } Named;", "Named: X Y;" },
        { "typedef enum Tagged { X } Alias;", "Tagged: X;" },
        { "enum { Anonymous };", "" },
        { "enum E { A [[deprecated]], B [[maybe_unused]] = 2 };", "E: A B;" },
        { "enum E : int; enum F { };", "F:;" },
        { "void f(enum E e);", "" },
    };
    for (const auto &c : cases) {
        Parsed p(inObject(c.body));
        EXPECT_EQ(p.err, "") << c.body;
        ASSERT_EQ(p.reflgen.classes.size(), 1) << c.body;
        EXPECT_EQ(enums(p.first()), c.enums) << c.body;
    }
    // In a namespace ZV_NAMESPACE is the marker, as ZV_OBJECT is in a class, and the namespace
    // lands in the same list of classes.
    Parsed ns("namespace N { ZV_NAMESPACE enum class Color { Red, Green }; typedef enum { One } Number; }");
    EXPECT_EQ(ns.err, "");
    ASSERT_EQ(ns.reflgen.classes.size(), 1);
    EXPECT_EQ(enums(ns.first()), "Color/c: Red Green;Number: One;");
}

TEST(EnumTest, BodyErrors)
{
    const struct
    {
        const char *body;
        const char *err;
    } cases[] = {
        { "enum E { A,\n1 };", "t.h:3: Parse error at \",\"\n" },
        { "enum E { A B };", "t.h:3: Parse error at \"A\"\n" },
    };
    for (const auto &c : cases) {
        Parsed p(inObject(c.body));
        EXPECT_EQ(p.err, c.err) << c.body;
        EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.body;
        reflgenClearStopRequest();
    }
    // The head finds no closing brace: the marked class is an error at its
    // name, never silently left out.
    Parsed open("class W : public ZvObject { ZV_OBJECT enum E { A, B");
    EXPECT_EQ(open.err, "t.h:1: Parse error at \"W\"\n");
    EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1);
    EXPECT_TRUE(open.reflgen.classes.isEmpty());
    reflgenClearStopRequest();
}

// Turns a fragment into symbols, with lines counted from 1 in each call, as in a file of its own.
// The tokenizer closes its output with an end symbol, and keepEnd decides whether it stays. It has
// to go where an included file begins in the middle of the text, and it has to stay where a file
// ends: before an IncludeEnd marker or at the very end of the stream.
ReflgenSymbols tokens(const char *text, bool keepEnd)
{
    ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(ZvByteArray(text), 1, ReflgenPreprocessor::CppText);
    if (!keepEnd)
        symbols.dropLast();
    return symbols;
}

TEST(EnumTest, EnumeratorsFromAnIncludedFile)
{
    // The preprocessor closes an included file with an end symbol and the
    // end marker.
    ReflgenSymbols symbols = tokens("class W : public ZvObject { ZV_OBJECT enum E { A,", false);
    symbols.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("inc/values.h")));
    symbols += tokens("B, C,", true);
    symbols.append(ReflgenSymbol(3, IncludeEnd, ZvByteArray("inc/values.h")));
    symbols += tokens("D }; };", true);
    Parsed p(symbols);
    EXPECT_EQ(p.err, "");
    ASSERT_EQ(p.reflgen.classes.size(), 1);
    EXPECT_EQ(enums(p.first()), "E: A B C D;");
    // Back at t.h alone: the begin marker put the included name on the stack and the end marker
    // took it off again.
    EXPECT_EQ(p.reflgen.includeStack.size(), 1);

    // Two headers one after the other, the second starting with a third
    // (and an empty one): every marker between two enumerators is taken.
    ReflgenSymbols row = tokens("class W : public ZvObject { ZV_OBJECT enum E { A,", false);
    row.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("one.h")));
    row += tokens("B,", true);
    row.append(ReflgenSymbol(1, IncludeEnd, ZvByteArray("one.h")));
    row.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("two.h")));
    row.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("three.h")));
    row += tokens("C,", true);
    row.append(ReflgenSymbol(1, IncludeEnd, ZvByteArray("three.h")));
    row.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("empty.h")));
    // An empty text leaves only the end symbol, so begin marker, end symbol and end marker follow
    // each other with no enumerator between them.
    row += tokens("", true);
    row.append(ReflgenSymbol(1, IncludeEnd, ZvByteArray("empty.h")));
    row += tokens("D", true);
    row.append(ReflgenSymbol(1, IncludeEnd, ZvByteArray("two.h")));
    row += tokens("}; };", true);
    Parsed several(row);
    EXPECT_EQ(several.err, "");
    ASSERT_EQ(several.reflgen.classes.size(), 1);
    EXPECT_EQ(enums(several.first()), "E: A B C D;");
    // Four headers were entered, two of them from inside two.h. One end marker missed on the way
    // would leave the stack larger than 1.
    EXPECT_EQ(several.reflgen.includeStack.size(), 1);

    // Inside the included part, diagnostics name the included file.
    ReflgenSymbols bad = tokens("class W : public ZvObject { ZV_OBJECT enum E { A,", false);
    bad.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("inc/values.h")));
    bad += tokens("B 1", true);
    bad.append(ReflgenSymbol(3, IncludeEnd, ZvByteArray("inc/values.h")));
    bad += tokens("}; };", true);
    Parsed q(bad);
    EXPECT_EQ(q.err, "inc/values.h:1: Parse error at \"B\"\n");
    reflgenClearStopRequest();

    // An end symbol that no end marker follows.
    ReflgenSymbols broken = tokens("class W : public ZvObject { ZV_OBJECT enum E { A,", false);
    broken.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("inc/values.h")));
    broken += tokens("B,", false);
    broken.append(ReflgenSymbol(2, NoToken));
    broken += tokens("C }; };", true);
    Parsed r(broken);
    EXPECT_EQ(r.err, "inc/values.h:2: Parse error at \"\"\n");
    reflgenClearStopRequest();
}

// Prints the type and the name, then only what differs from the default, so an attribute set by
// mistake appears as an additional word.
std::string property(const PropertyRecord &p)
{
    std::string text = str(p.type) + " " + str(p.name);
    const std::pair<const char *, const ZvByteArray *> texts[] = {
        { "member", &p.member },         { "read", &p.read },       { "write", &p.write },
        { "reset", &p.reset },           { "notify", &p.notify },   { "via", &p.privateClass },
        { "editable", &p.editable },
    };
    for (const auto &[label, value] : texts) {
        if (!value->isEmpty())
            text += std::string(" ") + label + "=" + str(*value);
    }
    // designable, scriptable and stored start as true and user as false, so a default written out
    // in the header leaves no trace: SCRIPTABLE true prints nothing, DESIGNABLE false does.
    // editable starts empty and is printed for either value.
    if (p.designable != "true")
        text += " designable=" + str(p.designable);
    if (p.scriptable != "true")
        text += " scriptable=" + str(p.scriptable);
    if (p.stored != "true")
        text += " stored=" + str(p.stored);
    if (p.user != "false")
        text += " user=" + str(p.user);
    if (p.revision)
        text += " r" + std::to_string(p.revision);
    if (p.constant)
        text += " constant";
    if (p.final)
        text += " final";
    if (p.required)
        text += " required";
    return text;
}

TEST(PropertyTest, Attributes)
{
    // Attribute values are brought into a common form. RESET reset gains parentheses and becomes
    // reset(), while clear(true) keeps its argument. REVISION(2) and REVISION 3 are both accepted,
    // and the parentheses in READ(getX) are dropped. A const before or after the type falls away,
    // and a bare ZvMap gets template arguments. CONSTANT beside WRITE or NOTIFY is taken back with
    // a warning, so constant is missing from those results.
    const struct
    {
        const char *body;
        const char *property;
        const char *err;
    } cases[] = {
        { "ZV_PROPERTY(int x READ x WRITE setX RESET reset NOTIFY xChanged)",
          "int x read=x write=setX reset=reset() notify=xChanged", "" },
        { "ZV_PROPERTY(int x READ(getX) MEMBER m_x REVISION(2) FINAL REQUIRED)",
          "int x member=m_x read=getX r2 final required", "" },
        { "ZV_PROPERTY(int x MEMBER m REVISION 3 CONSTANT)", "int x member=m r3 constant", "" },
        { "ZV_PROPERTY(int x READ x RESET clear(true) DESIGNABLE false SCRIPTABLE true STORED false USER true)",
          "int x read=x reset=clear(true) designable=false stored=false user=true", "" },
        { "ZV_PROPERTY(const ZvMap value READ value)", "ZvMap<ZvString,ZvVariant> value read=value", "" },
        { "ZV_PROPERTY(ZvValueList v READ v) ZV_PROPERTY(LongLong l READ l) ZV_PROPERTY(ULongLong u READ u)",
          "ZvValueList<ZvVariant> v read=v", "" },
        { "ZV_PROPERTY(ZvList<ZvPair<int, bool> > const pairs READ pairs)", "ZvList<ZvPair<int,bool> > pairs read=pairs",
          "" },
        { "ZV_PROPERTY(int x READ x\nDESIGNABLE isShown)", "int x read=x designable=isShown()",
          "t.h:4: Warning: Providing a function for DESIGNABLE in a property declaration is deprecated and will not "
          "be supported in Vela 6 anymore.\n" },
        { "ZV_PROPERTY(int x READ x\nSCRIPTABLE canScript(1))", "int x read=x scriptable=canScript(1)",
          "t.h:4: Warning: Providing a function for SCRIPTABLE in a property declaration is deprecated and will not "
          "be supported in Vela 6 anymore.\n" },
        { "ZV_PROPERTY(int x READ x\nEDITABLE true)", "int x read=x editable=true",
          "t.h:4: Warning: EDITABLE flag for property declaration is deprecated.\n" },
        { "ZV_PROPERTY(int x READ x\nEDITABLE isOpen)", "int x read=x editable=isOpen()",
          "t.h:4: Warning: EDITABLE flag for property declaration is deprecated.\n"
          "t.h:4: Warning: Providing a function for EDITABLE in a property declaration is deprecated and will not be "
          "supported in Vela 6 anymore.\n" },
        { "ZV_PROPERTY(int x\nWRITE setX)", "int x write=setX",
          "t.h:4: Warning: Property declaration x has no READ accessor function or associated MEMBER variable. The "
          "property will be invalid.\n" },
        { "ZV_PROPERTY(int x READ x\nWRITE setX CONSTANT)", "int x read=x write=setX",
          "t.h:4: Warning: Property declaration x is both WRITEable and CONSTANT. CONSTANT will be ignored.\n" },
        { "ZV_PROPERTY(int x READ x\nNOTIFY c CONSTANT)", "int x read=x notify=c",
          "t.h:4: Warning: Property declaration x is both NOTIFYable and CONSTANT. CONSTANT will be ignored.\n" },
        { "ZV_PRIVATE_PROPERTY(d_func(), int x READ x)", "int x read=x via=d_func()", "" },
        { "ZV_PRIVATE_PROPERTY(ns::d, int x READ x)", "int x read=x via=ns::d", "" },
    };
    for (const auto &c : cases) {
        Parsed p(inObject(c.body));
        EXPECT_EQ(p.err, c.err) << c.body;
        ASSERT_EQ(p.reflgen.classes.size(), 1) << c.body;
        ASSERT_FALSE(p.first().properties.isEmpty()) << c.body;
        EXPECT_EQ(property(p.first().properties.at(0)), c.property) << c.body;
    }
    // The table compares just the first property of a body, so the types of the second and third
    // one in this row are looked at here: both old names are replaced.
    Parsed old(inObject("ZV_PROPERTY(ZvValueList v READ v) ZV_PROPERTY(LongLong l READ l) ZV_PROPERTY(ULongLong u READ u)"));
    ASSERT_EQ(old.first().properties.size(), 3);
    EXPECT_EQ(str(old.first().properties.at(1).type), "zvlonglong");
    EXPECT_EQ(str(old.first().properties.at(2).type), "zvulonglong");
}

TEST(PropertyTest, Errors)
{
    const struct
    {
        const char *body;
        const char *err;
    } cases[] = {
        { "ZV_PROPERTY(\n)", "t.h:4: Parse error at \"(\"\n" },
        { "ZV_PROPERTY(int x\nREAD 2)", "t.h:5: Parse error at \"READ\"\n" },
        { "ZV_PROPERTY(int x READ x\nREVISION -1)", "t.h:5: Parse error at \"REVISION\"\n" },
        // errorAt counts back from the symbol just read.
        { "ZV_PROPERTY(int x READ x\nREVISION(two))", "t.h:5: Parse error at \"two\"\n" },
        { "ZV_PROPERTY(int x\nBOGUS y)", "t.h:4: Parse error at \"x\"\n" },
        { "ZV_PROPERTY(int x READ\n)", "t.h:4: Parse error at \"READ\"\n" },
        { "ZV_PROPERTY int x", "t.h:4: Parse error at \"ZV_PROPERTY\"\n" },
        { "ZV_PRIVATE_PROPERTY(d\nint x READ x)", "t.h:4: Parse error at \"d\"\n" },
        { "ZV_INTERFACES(Missing)", "t.h:4: Error: Undefined interface\n" },
        { "ZV_INTERFACES(Known:\n)", "t.h:4: Parse error at \":\"\n" },
        { "ZV_INTERFACES(Known::\n)", "t.h:4: Parse error at \"::\"\n" },
    };
    for (const auto &c : cases) {
        Parsed p("ZV_DECLARE_INTERFACE(Known, \"k\")\n" + inObject(c.body));
        EXPECT_EQ(p.err, c.err) << c.body;
        EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.body;
        EXPECT_TRUE(p.reflgen.classes.isEmpty()) << c.body;
        reflgenClearStopRequest();
    }
}

TEST(PropertyTest, AccessorsAndNotifySignals)
{
    Parsed p(inObject("ZV_PROPERTY(int x READ x NOTIFY xChanged)\n"
                      "ZV_PROPERTY(int y READ y NOTIFY outside)\n"
                      "ZV_PROPERTY(int z READ z NOTIFY elsewhere)\n"
                      "ZV_PROPERTY(int w READ w NOTIFY outside)\n"
                      "ZV_PROPERTY(int only WRITE setOnly NOTIFY xChanged)\n"
                      "ZV_PROPERTY(ZvString title READ title)\n"
                      "ZV_PROPERTY(ZvString name READ name)\n"
                      "ZV_PROPERTY(ZvString label READ label)\n"
                      "ZV_PROPERTY(int x READ x)\n"
                      "public:\n int x() const; ZvString *name() const; const ZvString &title() const;\n"
                      " ZvString label(int) const; ZvString label(); int y();\n"
                      "ZV_SIGNALS: void other(); void xChanged();"));
    ASSERT_EQ(p.reflgen.classes.size(), 1);
    EXPECT_EQ(p.err, "t.h:7: Warning: Property declaration only has no READ accessor function or associated MEMBER "
                     "variable. The property will be invalid.\n"
                     "t.h:16: Warning: The property 'x' is defined multiple times in class W.\n");
    const ClassRecord &c = p.first();
    const struct
    {
        // An index from 0 up is a position among the signals of the class: xChanged comes after
        // other, so it is 1. Signals not found there are numbered downwards from -2 in order of
        // first use, outside as -2 and elsewhere as -3, and the second use of outside gets -2
        // again. -1 stands for no index. The property only keeps -1 although it names xChanged; it
        // is the one with neither READ nor MEMBER.
        int notifyIndex;
        // ZvString *name() matches the property's type apart from the pointer and gives ByPointer.
        // For label one getter takes an argument and the other is not const, and the kind stays
        // ByValue.
        int readKind;
    } expected[] = {
        { 1, PropertyRecord::ByValue },  { -2, PropertyRecord::ByValue }, { -3, PropertyRecord::ByValue },
        { -2, PropertyRecord::ByValue }, { -1, PropertyRecord::ByValue },
        // A getter returning a reference is read as returning void, so it
        // does not match and the property is read by value.
        { -1, PropertyRecord::ByValue }, { -1, PropertyRecord::ByPointer }, { -1, PropertyRecord::ByValue },
        { -1, PropertyRecord::ByValue },
    };
    ASSERT_EQ(c.properties.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(c.properties.at(i).notifyIndex, expected[i].notifyIndex) << i;
        EXPECT_EQ(c.properties.at(i).readKind, expected[i].readKind) << i;
    }
    ASSERT_EQ(c.externalNotifySignals.size(), 2);
    EXPECT_EQ(str(c.externalNotifySignals.at(0)), "outside");
    EXPECT_EQ(str(c.externalNotifySignals.at(1)), "elsewhere");
    // Counts x, y, z, w and only: a property with a NOTIFY is included even when it was given no
    // index.
    EXPECT_EQ(c.notifiedPropertyCount, 5);
    EXPECT_EQ(c.revisionedPropertyCount, 0);
}

TEST(PropertyTest, ReadKindOfBuiltRecords)
{
    // A reference getter cannot come from a header; built by hand it gives
    // the reference kind.
    Reflgen reflgen;
    ClassRecord c;
    PropertyRecord p;
    p.name = "title";
    p.type = "ZvString";
    p.read = "title";
    c.properties.append(p);
    FunctionRecord getter;
    getter.name = "title";
    getter.isConst = true;
    getter.returnType = "const ZvString";
    getter.returnTypeInfo.name = "const ZvString &";
    c.publicFunctions.append(getter);
    // validateProperties is called directly because the parser would have turned this return type
    // into void. It writes the kind into the record passed to it.
    reflgen.validateProperties(c);
    EXPECT_EQ(c.properties.at(0).readKind, PropertyRecord::ByReference);
}

TEST(InterfaceTest, Lists)
{
    // The interfaces are declared ahead of the class, since ZV_INTERFACES rejects an unknown name.
    // A blank starts a new chain and a single colon extends the current one, so A B:C ns::D gives
    // three chains, the second with two entries; the double colon belongs to the name.
    Parsed p("ZV_DECLARE_INTERFACE(A, \"a\") ZV_DECLARE_INTERFACE(B, \"b\") ZV_DECLARE_INTERFACE(C, c_id)\n"
             "ZV_DECLARE_INTERFACE(ns::D, \"d\")\n"
             "class W : public ZvObject, public A { ZV_OBJECT ZV_INTERFACES(A B:C ns::D) };");
    EXPECT_EQ(p.err, "");
    ASSERT_EQ(p.reflgen.classes.size(), 1);
    std::string text;
    for (const ZvList<InterfaceEntry> &chain : p.first().interfaces) {
        text += "[";
        for (const InterfaceEntry &e : chain)
            text += str(e.className) + "=" + str(e.id) + ";";
        text += "]";
    }
    // An id is kept as the source has it: a string literal with its quotes, a name such as c_id
    // without any.
    EXPECT_EQ(text, "[A=\"a\";][B=\"b\";C=c_id;][ns::D=\"d\";]");
}

TEST(ClassBodyTest, MarkedContentNeedsTheMarker)
{
    const char *bodies[] = {
        "public: ZV_SIGNALS: void s();",
        "public ZV_SLOTS: void s();",
        "ZV_PROPERTY(int x READ x)",
    };
    for (const char *body : bodies) {
        Parsed p(std::string("class A {\n") + body + "\n};");
        EXPECT_EQ(p.err, "t.h:3: Error: Class declaration lacks ZV_OBJECT macro.\n") << body;
        reflgenClearStopRequest();
    }
    // Invokable methods and enums alone are no reason to generate anything.
    Parsed quiet("class A { public: ZV_INVOKABLE void f(); enum E { X }; };");
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(quiet.reflgen.classes.isEmpty());
}

} // namespace

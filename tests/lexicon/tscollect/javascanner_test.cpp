// The Java scanner on small sources: contexts, arguments, escapes, extra
// comments and every message.
#include "../shared/lexicontestutil.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One source text with the complete dump of its messages and the complete stderr output expected
// for it. The dump is a std::string because the Unicode escape row expects a NUL character, at
// which a plain C string would end.
struct JavaCase
{
    std::string source;
    std::string messages; // "context|source|comment|extra|line", "p|" before the line when plural
    std::string err;
};

TEST(JavaScanner, Table)
{
    const JavaCase cases[] = {
        { "package a.b;\nclass C { void f() { tr(\"x\"); } }", "a.b.C|x|||2\n", "" },
        { "package a.b;\nclass C { class Inner { void f() { tr(\"x\"); } } }", "a.b.C$Inner|x|||2\n", "" },
        { "class C { void f() { this.tr(\"x\"); C.tr(\"y\"); Object o = C.class; tr(\"z\"); } }",
          ".C|x|||1\n.C|y|||1\n.C|z|||1\n", "" },
        { "void f() { tr(\"x\"); }", "|x|||1\n", "" },
        { "class C { void f() { tr(\"a\", null); tr(\"b\", \"c\", n); tr(\"d\", v); } }",
          ".C|a|||1\n.C|b|c||p|1\n.C|d|||1\n", "" },
        { "class C { void f() { translate(\"K\", \"a\", \"c\", list.size()); translate(\"K\", \"b\", null, 3);\n"
          "translate(\"K\", \"e\"); translate(k, \"d\"); } }",
          "K|a|c||p|1\nK|b|||p|1\nK|e|||2\n", "" },
        { "class C { void f() { tr(\"a\" + \"b\"\n+ \"c\"); tr(\"x\" + 1); } }", ".C|abc|||2\n",
          "t.java:2: String used in translation can contain only literals concatenated with other literals, not "
          "expressions or numbers.\n" },
        { "class C { void f() { tr(\"\\u0041\\0\\q\\t\"); tr(\"\\u00g1\"); } }",
          std::string(".C|A0q\t|||1\n.C|").append(1, '\0').append("g1|||1\n"),
          "t.java:1: Invalid Unicode value.\n" },
        { "class C { void f() {\n//: note\ns = tr(\"a\") + tr(\"b\");\ntr(\"c\"); } }",
          ".C|a||note|3\n.C|b||note|3\n.C|c|||4\n", "" },
        { "class C { int a = 0x1F; long b = 99999999999999999999; }", "", "" },
        { "class C", "", "t.java:1: Unbalanced opening brace.\n" },
        { "package a.b", "", "" },
        // After "package" every name is a segment, also the names of the calls.
        { "package org.tr.text.translate;\nclass C { void f() { tr(\"x\"); } }", "org.tr.text.translate.C|x|||2\n",
          "" },
        { "package a+b;", "", "t.java:1: 'package' must be followed by package name.\n" },
        { "class { }", "", "t.java:1: 'class' must be followed by a class name.\n" },
        { "}\n", "", "t.java:1: Excess closing brace.\n" },
        { "class C { }\n)\n", "", "t.java:2: Unbalanced opening parenthesis.\n" },
        { "/* x", "", "t.java:1: Unterminated Java comment.\n" },
        { "class C { void f() { tr(\"a\n\"); } }", ".C|a|||2\n",
          "t.java:1: Unterminated string.\nt.java:2: Unterminated string.\nt.java:1: Unbalanced opening brace.\n" },
        { "class C { char q = '\\''; void f() { tr(\"a\"); } }", ".C|a|||1\n", "" },
    };
    for (const JavaCase &c : cases) {
        Catalog fetched;
        ConversionOptions options;
        const std::string &source = c.source;
        // The diagnostics go to stderr, so each row captures its own. Google Test allows one
        // stderr capture at a time, so it must be ended before the next row begins another.
        testing::internal::CaptureStderr();
        // The text is scanned from memory; "t.java" serves as the name that prefixes the
        // diagnostics.
        zvScanJavaText(fetched, ZvString::fromUtf8(source.c_str(), int(source.size())), ZvLatin1String("t.java"),
                       options);
        const std::string err = testing::internal::GetCapturedStderr();
        std::string dump;
        for (int i = 0; i < fetched.messageCount(); ++i) {
            const CatalogMessage &m = fetched.message(i);
            // The plural mark sits directly before the line number: tr("b", "c", n) becomes
            // ".C|b|c||p|1".
            dump += str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.comment()) + "|"
                + str(m.extraComment()) + "|" + (m.isPlural() ? "p|" : "") + std::to_string(m.lineNumber()) + "\n";
        }
        EXPECT_EQ(dump, c.messages) << c.source;
        // Compared in full, so a row with an empty err also proves that the scanner stayed silent.
        EXPECT_EQ(err, c.err) << c.source;
    }
}

} // namespace

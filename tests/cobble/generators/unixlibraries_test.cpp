// Library resolution and escaping: words in, words out, with and without
// merging and meta files; the Unix escaping read back by GNU make.
#include "unixtest.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

using generatortest::qs;
using generatortest::toStd;

class UnixLibraries : public unixtest::UnixTest
{
protected:
    // Resolves words as LIBS of a project with config.
    std::string resolve(const std::string &config, const std::string &words)
    {
        CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\nCOBBLE_EXTENSION_SHLIB = so\nCOBBLE_PREFIX_SHLIB = lib\n"
                                  "CONFIG -= link_prl\n" + config + "\n",
                                  [&](CobbleProject *q) {
                                      ProStringList list;
                                      for (const ZvString &word : qs(words).split(ZvChar(u' '), Vela::SkipEmptyParts))
                                          list.append(ProString(word));
                                      q->values(ProVarName("LIBS")) = list;
                                  });
        return vals(p, "LIBS");
    }
};

TEST_F(UnixLibraries, ResolutionAndMerge)
{
    const std::string noMerge = "CONFIG += no_lflags_merge";
    const std::string mac = "CONFIG += mac";
    const struct
    {
        const std::string *config;
        const char *in, *out;
    } cases[] = {
        { &noMerge, "-L/a -lfoo -L/a -lbar", "-L/a|-lfoo|-lbar" },
        { &noMerge, "-lA -lB -lA a.o a.o", "-lA|-lB|-lA|a.o|a.o" },
        { nullptr, "-lA -lB -lA", "-lB|-lA" },
        { nullptr, "-L/x -L/y -L/x", "-L/x|-L/y" },
        { nullptr, "a.o b.o a.o", "a.o|b.o" },
        { nullptr, "/p/libz.a /r/libz.a /p/libz.a", "/r/libz.a|/p/libz.a" },
        { nullptr, "/p/libz.so x.so .so /p/libz.so", "x.so|.so|/p/libz.so" },
        { nullptr, "-Wl,--as-needed -lx -Wl,--as-needed", "-Wl,--as-needed|-lx|-Wl,--as-needed" },
        { nullptr, "-pthread -lx -pthread", "-lx|-pthread" },
        // Outside macOS these are ordinary words.
        { nullptr, "-framework Foo -framework Foo -Xarch_x86_64 -lfoo", "-framework|Foo|-framework|-Xarch_x86_64|-lfoo" },
        { &mac, "-framework Foo -framework Bar -framework Foo", "-framework|Bar|-framework|Foo" },
        { &mac, "-force_load a.a -lz -force_load a.a", "-lz|-force_load|a.a" },
        { &mac, "-Xarch_x86_64 -lfoo -lbar -F/f -F/f", "-lbar|-F/f|-Xarch_x86_64|-lfoo" },
        // A last option word has no argument and stays as it is.
        { &mac, "-lx -framework", "-lx|-framework" },
        { &mac, "-lx -force_load", "-lx|-force_load" },
        { &mac, "-lx -Xarch_arm64", "-lx|-Xarch_arm64" },
        { &mac, "-framework -Xarch_arm64", "-framework|-Xarch_arm64" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(resolve(c.config ? *c.config : std::string(), c.in), c.out) << c.in;
    }
    // A default directory given again is kept, and searched first.
    EXPECT_EQ(resolve("COBBLE_DEFAULT_LIBDIRS = /usr/lib", "-L/usr/lib -lfoo -L/usr/lib"), "-L/usr/lib|-lfoo");
}

TEST_F(UnixLibraries, MetaFilesPullInTheirLibraries)
{
    for (const char *dir : { "d1", "d2", "lib" })
        std::filesystem::create_directories(at(dir));
    makeFile("d1/libfound.so", "");
    makeFile("d2/libfound.prl", "COBBLE_PRL_TARGET = libfound.so\nCOBBLE_PRL_LIBS = -lnotme\n");
    makeFile("d2/libfoo.prl", "COBBLE_PRL_TARGET = libfoo.so\nCOBBLE_PRL_LIBS = -L" + root + "/d1 -lbar -lfoo\n");
    makeFile("d2/libbar.prl", "COBBLE_PRL_TARGET = libbar.so\nCOBBLE_PRL_LIBS = -lfromBar\n");
    makeFile("lib/libnamed.so.prl", "COBBLE_PRL_TARGET = libnamed.so.2\nCOBBLE_PRL_LIBS = -lextra\n");
    const std::string dirs = "-L" + root + "/d1 -L" + root + "/d2 ";
    const std::string prl = "CONFIG += link_prl no_lflags_merge";
    // The first directory with the library decides; the listed words follow
    // their library and are not examined again.
    EXPECT_EQ(resolve(prl, dirs + "-lfound -lfoo -lz"),
              "-L" + root + "/d1|-L" + root + "/d2|-lfound|-lfoo|-L" + root + "/d1|-lbar|-lfoo|-lz");
    EXPECT_EQ(vals(projects.back().get(), "COBBLE_CURRENT_PRL_LIBS"), "");
    EXPECT_EQ(vals(projects.back().get(), "COBBLE_PRL_INTERNAL_FILES"), "d2/libfoo.prl");
    // A word naming a meta file becomes the library it declares; a path
    // whose meta file declares another name is left alone.
    EXPECT_EQ(resolve(prl, "lib/libnamed.so.prl lib/libnamed.so.2 lib/libnamed.so.3"),
              "lib/libnamed.so.2|-lextra|lib/libnamed.so.2|-lextra|lib/libnamed.so.3");
    // Merged, the first -L and the last -l win.
    EXPECT_EQ(resolve("CONFIG += link_prl", dirs + "-lfoo -lbar"),
              "-L" + root + "/d1|-L" + root + "/d2|-lfoo|-lbar|-lfromBar");
    // Without link_prl nothing is read.
    EXPECT_EQ(resolve("", dirs + "-lfoo"), "-L" + root + "/d1|-L" + root + "/d2|-lfoo");
}

TEST_F(UnixLibraries, FrameworkMetaFilesOnMacOS)
{
    std::filesystem::create_directories(at("F/Foo.framework/Resources"));
    makeFile("F/Foo.framework/Foo.prl", "COBBLE_PRL_TARGET = Foo\nCOBBLE_PRL_CONFIG = lib_bundle\nCOBBLE_PRL_LIBS = -lplain\n");
    const std::string words = "-F" + root + "/F -framework Foo,_debug -lz";
    const std::string config = "CONFIG += mac link_prl no_lflags_merge";
    EXPECT_EQ(resolve(config, words), "-F" + root + "/F|-framework|Foo,_debug|-lplain|-lz");
    // Resources/ with the suffixed name is tried first.
    makeFile("F/Foo.framework/Resources/Foo_debug.prl",
             "COBBLE_PRL_TARGET = Foo\nCOBBLE_PRL_CONFIG = lib_bundle\nCOBBLE_PRL_LIBS = -ldebug\n");
    EXPECT_EQ(resolve(config, words), "-F" + root + "/F|-framework|Foo,_debug|-ldebug|-lz");
    // Without link_prl the name word is passed over, never read as a word.
    EXPECT_EQ(resolve("CONFIG += mac no_lflags_merge", "-framework -L/x -L/x"), "-framework|-L/x|-L/x");
}

TEST_F(UnixLibraries, EscapedPathsReadBackThroughMake)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "no make";
    const char *paths[] = { "plain", "with blank", "two  blanks", "tab\there", "hash#inside", "equals=inside",
                            "/abs/dir with/x.o", " lead" };
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\n");
    (void)p;
    std::string makefile = "all:\n";
    std::string expected;
    for (const char *path : paths) {
        makefile += "\t@printf '[%s]\\n' " + toStd(last->escapeFilePath(qs(path))) + "\n";
        expected += std::string("[") + path + "]\n";
    }
    std::filesystem::create_directories(at("escape"));
    makeFile("escape/Makefile", makefile);
    const generatortest::ToolResult result = generatortest::runTool({ "make", "-s" }, at("escape"), root);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(toStd(last->escapeFilePath(qs(""))), "");
    EXPECT_EQ(toStd(last->escapeFilePath(qs("a\\b$c"))), "'a\\b$$c'");
    EXPECT_EQ(toStd(last->fixLibFlag(ProString("-L/my dir")).toString()), "-L/my\\ dir");
}

// Any other unit the shell acts on puts the name in single quotes, with "$"
// written "$$" for make; what make reads as its own stays outside them. sh
// reads each back as the one name it was.
TEST_F(UnixLibraries, EscapeFilePathQuotesForTheShell)
{
    attach("TEMPLATE = app\nTARGET = a\n");
    const struct
    {
        const char *given;
        const char *escaped;
    } cases[] = {
        { "plain/name-1.0+x,y:z=w@v%u^t#s~*", "plain/name-1.0+x,y:z=w@v%u^t#s~*" },
        { "a b", "a\\ b" },
        { "b `id>INJ` c.cpp", "'b `id>INJ` c.cpp'" },
        { "src&id>X&y/m.cpp", "'src&id>X&y/m.cpp'" },
        { "it's", "'it'\\''s'" },
        { "q\"uo\\te", "'q\"uo\\te'" },
        { "d$o(l)l;", "'d$$o(l)l;'" },
        { "$(INSTALL_ROOT)/usr/my dir;x", "$(INSTALL_ROOT)'/usr/my dir;x'" },
        { "$(INSTALL_ROOT)/usr/my dir", "$(INSTALL_ROOT)/usr/my\\ dir" },
        { "-R\\$$ORIGIN/lib", "-R\\$$ORIGIN/lib" },
        // sh would drop a lone backslash and keep the unit after it.
        { "src\\new/m.cpp", "'src\\new/m.cpp'" },
        { "a\\$b", "'a\\$$b'" },
        { "end\\", "'end\\'" },
        { "#lead.cpp", "'#lead.cpp'" },
        { "mid#dle.cpp", "mid#dle.cpp" },
        { "p|q.cpp", "'p|q.cpp'" },
        { "r<s.cpp", "'r<s.cpp'" },
        { "bell\x07\x7f.cpp", "'bell\x07\x7f.cpp'" },
        { "\u00e9t\u00e9 (1)", "'\u00e9t\u00e9 (1)'" },
    };
    for (const auto &c : cases) {
        const ZvString escaped = last->escapeFilePath(ZvString::fromUtf8(c.given));
        const std::string text(escaped.toUtf8().constData());
        EXPECT_EQ(text, c.escaped) << c.given;
        if (text.find("$(") != std::string::npos)
            continue;
        // What make hands the shell ("$$" as "$"), read back by sh.
        const auto unescaped = [](std::string s, const std::string &from, const std::string &to) {
            for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
                s.replace(at, from.size(), to);
            return s;
        };
        const std::string command = "printf '%s' " + unescaped(text, "$$", "$");
        std::string echoed;
        if (FILE *pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                echoed.append(buffer, n);
            ::pclose(pipe);
        }
        // "\\$$" asks for a literal "$" at run time; any other backslash is the name's own.
        EXPECT_EQ(echoed, unescaped(unescaped(c.given, "\\$$", "$$"), "$$", "$")) << command;
    }
}

// Names without a blank come back without the character loop: over random
// names of every length up to 40, with and without a blank or tab at each
// position, the result matches a character-by-character reference.
TEST_F(UnixLibraries, EscapeFilePathMatchesTheReference)
{
    attach("TEMPLATE = app\nTARGET = a\n");
    const auto reference = [](const std::u16string &in) {
        if (!in.empty() && in[0] == u'#')
            return u"'" + in + u"'";
        std::u16string out;
        for (char16_t c : in) {
            if (c == u' ' || c == u'\t')
                out += u'\\';
            out += c;
        }
        return out;
    };
    // With "I" and "`", 64 above tab and blank.
    const char16_t plain[] = u"ab/._-~:#=*?[]\u00e9\u4e2dI";
    const char16_t special[] = u" \t";
    std::mt19937 random(5);
    for (int length = 0; length <= 40; ++length) {
        for (int at = -1; at < length; ++at) {
            std::u16string text;
            for (int i = 0; i < length; ++i)
                text += plain[random() % (sizeof(plain) / sizeof(plain[0]) - 1)];
            if (at >= 0)
                text[size_t(at)] = special[random() % 2];
            // A second blank after the first, now and then.
            if (at >= 0 && at + 1 < length && random() % 2)
                text[size_t(at + 1 + int(random() % unsigned(length - at - 1)))] = u' ';
            const ZvString given(reinterpret_cast<const ZvChar *>(text.data()), int(text.size()));
            const ZvString escaped = last->escapeFilePath(given);
            ASSERT_EQ(std::u16string(reinterpret_cast<const char16_t *>(escaped.unicode()), size_t(escaped.length())),
                      reference(text))
                    << length << " " << at;
        }
    }
    Option::debugLevel = 2;
    testing::internal::CaptureStderr();
    last->escapeFilePath(qs("a/b"));
    last->escapeFilePath(qs("a b"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DEBUG 2: EscapeFilePath: a/b -> a/b\nDEBUG 2: EscapeFilePath: a b -> a\\ b\n");
    Option::debugLevel = 0;
}

TEST_F(UnixLibraries, VpathWildcardKeepsUnsafeNamesOutOfCommands)
{
    std::filesystem::create_directories(at("src"));
    for (const char *name : { "ok.cpp", "d$ollar.cpp", "semi;colon.cpp", "back`quote.cpp" })
        makeFile(std::string("src/") + name, "");
    CobbleProject *p = attach("TEMPLATE = app\nTARGET = a\n");
    (void)p;
    const ProStringList found = last->findInVpath(ProStringList({ ProString("src/*.cpp") }),
                                                  MakefileGenerator::VpathRemoveMissing, qs("VPATH_SOURCES"));
    for (const ProString &file : found) {
        const std::string text = toStd(file.toString());
        EXPECT_EQ(text.find_first_of("$;`"), std::string::npos) << text;
    }
}

} // namespace

// Extra targets and extra-compiler rules as the makefile carries them: the
// rule and dependency forms, the make-all and clean targets, combined
// entries, renamed custom variables and the packing of deletion commands.
#include "unixtest.h"

#include "serialization/zvtextstream.h"

namespace {

using generatortest::toStd;

// Runs the two makefile writers for extra targets and extra compilers into a string and compares
// the rules as text. Both helpers put the case's lines after a fixed aux project, attach it, and
// call the writer on the generator that attach leaves in last. The compiler helper also creates
// the input files first and turns disk access on, as inputs that do not exist are not taken. Most
// expectations are exact, so tabs, blanks before line ends and the order of the rules all count.
class ExtraRules : public unixtest::UnixTest
{
protected:
    std::string targets(const std::string &text)
    {
        attach("TEMPLATE = aux\nTARGET = t\n" + text);
        ZvString out;
        {
            // The inner scope ends the stream before the string is read, so no text can be left
            // waiting in the stream.
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            last->writeExtraTargets(t);
        }
        return toStd(out);
    }
    // Inputs must exist to be taken.
    std::string compilers(const std::string &text, const std::vector<std::string> &inputs = {})
    {
        for (const std::string &input : inputs)
            makeFile(input, "");
        attach("TEMPLATE = aux\nTARGET = t\n" + text);
        // The writer looks at the inputs on disk.
        last->setNoIO(false);
        ZvString out;
        {
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            last->writeExtraCompilerTargets(t);
        }
        return toStd(out);
    }
};

TEST_F(ExtraRules, ExtraTargets)
{
    const struct
    {
        const char *project;
        // A phony target is written with FORCE as its dependency. A name in depends that is itself
        // an extra target is replaced by that target's file: b depends on a, so its rule names
        // out/a.txt. A name that is no target, such as nothing, is kept as given.
        const char *rules;
    } cases[] = {
        { "COBBLE_EXTRA_TARGETS = bare\n", "bare:\n\n" },
        { "COBBLE_EXTRA_TARGETS = p\np.CONFIG = phony\n", "p: FORCE\n\n" },
        { "COBBLE_EXTRA_TARGETS = a b\na.target = out/a.txt\na.commands = echo a > $@\n"
          "b.depends = a nothing\nb.commands = cat out/a.txt\n",
          "out/a.txt:\n\techo a > $@\n\nb: out/a.txt nothing\n\tcat out/a.txt\n\n" },
        // Several commands are one line; a blank in the name is escaped, the command is not.
        { "COBBLE_EXTRA_TARGETS = s\ns.target = \"with blank\"\ns.commands = one two\n", "with\\ blank:\n\tone two\n\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(targets(c.project), c.rules) << c.project;
}

TEST_F(ExtraRules, PerInputRules)
{
    // Listing OPTS in c.variables renames only the $(OPTS) form, to $(COBBLE_COMP_OPTS); ${OPTS}
    // and $OPTS pass through unchanged. The entry none has an output but no commands, and it
    // leaves no trace in the result, not even in compiler_clean.
    const std::string out = compilers(
            "IN = one.x two.x\nc.input = IN\nc.output = ${COBBLE_FILE_IN_BASE}.y\n"
            "c.commands = conv $(OPTS) ${OPTS} $OPTS ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\nc.variables = OPTS\n"
            "c.depends = common.h\nnone.input = IN\nnone.output = never\nCOBBLE_EXTRA_COMPILERS = c none\n",
            { "one.x", "two.x" });
    EXPECT_EQ(out, "compiler_c_make_all: one.y two.y\n"
                   "compiler_c_clean:\n\t-$(DEL_FILE) one.y two.y\n"
                   "one.y: one.x \\\n\t\tcommon.h\n\tconv $(COBBLE_COMP_OPTS) ${OPTS} $OPTS one.x one.y\n\n"
                   "two.y: two.x \\\n\t\tcommon.h\n\tconv $(COBBLE_COMP_OPTS) ${OPTS} $OPTS two.x two.y\n\n"
                   "compiler_clean: compiler_c_clean \n\n");
}

TEST_F(ExtraRules, CombinedEntries)
{
    // The output among the inputs is dropped; with nothing left, no rule.
    EXPECT_EQ(compilers("IN = all.txt a.txt\nc.input = IN\nc.output = all.txt\nc.CONFIG = combine\n"
                        "c.commands = cat ${COBBLE_FILE_IN} > ${COBBLE_FILE_OUT}\nCOBBLE_EXTRA_COMPILERS = c\n",
                        { "all.txt", "a.txt" }),
              "compiler_c_make_all: all.txt\ncompiler_c_clean:\n\t-$(DEL_FILE) all.txt\n"
              "all.txt: a.txt \n\tcat a.txt > all.txt\n\ncompiler_clean: compiler_c_clean \n\n");
    // Here the output is the only input. The rule for all.txt goes, but the make-all and clean
    // targets still name the file.
    EXPECT_EQ(compilers("IN = all.txt\nc.input = IN\nc.output = all.txt\nc.CONFIG = combine\nc.commands = x\n"
                        "COBBLE_EXTRA_COMPILERS = c\n",
                        { "all.txt" }),
              "compiler_c_make_all: all.txt\ncompiler_c_clean:\n\t-$(DEL_FILE) all.txt\n"
              "compiler_clean: compiler_c_clean \n\n");
    testing::internal::CaptureStderr();
    const std::string varying = compilers("IN = a.txt\nc.input = IN\nc.output = ${COBBLE_FILE_IN_BASE}.all\n"
                                          "c.CONFIG = combine\nc.commands = x\nCOBBLE_EXTRA_COMPILERS = c\n",
                                          { "a.txt" });
    // An output built from the input's name would differ for each input, while a combined entry
    // has one output for all of them. The entry is warned about and gets no a.all rule, though its
    // make-all target is still written first.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: COBBLE_EXTRA_COMPILERS(c) with combine has variable output.\n");
    EXPECT_EQ(varying.find("a.all:"), std::string::npos) << varying;
    // A search backwards from position 0 can only match at the start, so this checks what the text
    // begins with.
    EXPECT_EQ(varying.rfind("compiler_c_make_all:", 0), 0u) << varying;
}

TEST_F(ExtraRules, DeletionCommandsPacked)
{
    // 60 items of 41 characters: 48 fill a line up to 2047 with the
    // command, the rest go on a second one.
    std::string list = "IN =";
    std::vector<std::string> inputs;
    // Counting from 10 to 69 gives each number two digits, so all names have the same length and
    // the sums below hold.
    for (int i = 10; i < 70; ++i) {
        inputs.push_back("input_with_a_long_name_for_packing_" + std::to_string(i) + ".in");
        list += " " + inputs.back();
    }
    const std::string entry = list + "\nc.input = IN\nc.output = ${COBBLE_FILE_IN_BASE}.out\nc.commands = x\n"
                                     "COBBLE_EXTRA_COMPILERS = c\n";
    // Cuts out the clean target, up to the first rule for an input. Such a rule starts a line with
    // the file name, whereas the names in a deletion command follow a blank. The newline before
    // the rule is cut off too, so the newlines left equal the number of commands.
    auto cleanLines = [](const std::string &out) {
        const std::string clean = out.substr(out.find("compiler_c_clean:"));
        return clean.substr(0, clean.find("\ninput_with"));
    };
    const std::string packed = cleanLines(compilers(entry, inputs));
    EXPECT_EQ(std::count(packed.begin(), packed.end(), '\n'), 2) << packed;
    size_t longest = 0;
    for (size_t at = 0, next; at < packed.size(); at = next + 1) {
        next = packed.find('\n', at);
        // The last line has no newline after the cut, so its end is the end of the text; the next
        // start then lies past it and the loop stops.
        if (next == std::string::npos)
            next = packed.size();
        longest = std::max(longest, next - at);
    }
    EXPECT_LE(longest, 2047u + 1);
    // Tab and command take 13 characters and each item 42 with its blank, so 48 items make 2029
    // and a 49th would make 2071. The lower bound catches a split that comes too early: 30 and 30
    // items would also be two lines, but only 1273 long.
    EXPECT_GT(longest, 1900u);
    const std::string single = cleanLines(compilers(entry + "CONFIG += no_delete_multiple_files\n", inputs));
    EXPECT_EQ(std::count(single.begin(), single.end(), '\n'), 60) << single;
    // A clean list without placeholders is one command, whatever the inputs.
    const std::string plain = compilers("IN = a b c\nc.input = IN\nc.output = ${COBBLE_FILE_IN_BASE}.o2\n"
                                        "c.clean = *.o2\nc.commands = x\nCOBBLE_EXTRA_COMPILERS = c\n",
                                        { "a", "b", "c" });
    // The first rule follows the command directly, which shows that three inputs did not lead to
    // three commands.
    EXPECT_NE(plain.find("compiler_c_clean:\n\t-$(DEL_FILE) *.o2\na.o2:"), std::string::npos) << plain;
}

} // namespace

/*
 * Runs the tool from its command line to its files. Options fill a preprocessor and a Reflgen
 * object, the input becomes one list of symbols, and that list is either printed as preprocessed
 * text or parsed into classes and generated code. Results are held in memory until all of them
 * exist. Output files then go through refusal checks, prepare, sync and commit in that order, so
 * problems found before the commits leave the old files as they were. Collecting JSON is a
 * separate path that leaves right after option parsing.
 */
#include "reflgendriver.h"

#include "reflgen.h"
#include "reflgencollector.h"
#include "reflgendepfile.h"
#include "reflgengenerator.h"
#include "reflgenpreprocessor.h"

#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvcoreapplication.h"
#include "tools/zvcommandlineoption.h"
#include "tools/zvcommandlineparser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ReflgenKinds;

namespace {

const int outputRevision = 67;
const char velaVersion[] = "5.15.8";

ZvString text(const char *s)
{
    return ZvString(ZvLatin1String(s));
}

struct OptionEntry
{
    const char *name;
    const char *valueName; // null: no value
    // The value may be glued to the name, as in -Idir or -DNAME=1.
    bool attached;
    const char *description;
};

const OptionEntry optionEntries[] = {
    { "o", "file", true, "Write output to file rather than stdout." },
    { "I", "dir", true, "Add dir to the include path for header files." },
    { "F", "framework", true, "Add Mac framework to the include path for header files." },
    { "E", nullptr, false, "Preprocess only; do not generate meta object code." },
    { "D", "macro[=def]", true, "Define macro, with optional definition." },
    { "U", "macro", true, "Undefine macro." },
    { "M", "key=value", true, "Add key/value pair to plugin meta data" },
    { "compiler-flavor", "flavor", false, "Set the compiler flavor: either \"msvc\" or \"unix\"." },
    { "i", nullptr, false, "Do not generate an #include statement." },
    { "p", "path", true, "Path prefix for included file." },
    { "f", "file", true, "Force #include <file> (overwrite default)." },
    { "b", "file", true, "Prepend #include <file> (preserve default include)." },
    { "include", "file", false, "Parse <file> as an #include before the main source(s)." },
    { "n", "which", true, "Do not display notes (-nn) or warnings (-nw). Compatibility option." },
    { "no-notes", nullptr, false, "Do not display notes." },
    { "no-warnings", nullptr, false, "Do not display warnings (implies --no-notes)." },
    { "ignore-option-clashes", nullptr, false,
      "Ignore all options that conflict with compilers, like -pthread conflicting with reflgen's -p option." },
    { "output-json", nullptr, false,
      "In addition to generating C++ code, create a machine-readable JSON file in a file that matches the output "
      "file and an extra .json extension." },
    { "collect-json", nullptr, false,
      "Instead of processing C++ code, collect previously generated JSON output into a single file." },
    { "output-dep-file", nullptr, false, "Output a Make-style dep file for build system consumption." },
    { "dep-file-path", "file", false, "Path where to write the dep file." },
    { "dep-file-rule-name", "rule name", false, "The rule name (first line) of the dep file." },
};

// The body stays empty, so a use of the macro expands to nothing. The variadic form also takes an
// argument list of any length, which is how __attribute__((x)) and __declspec(x) vanish before
// parsing.
ReflgenMacro emptyMacro(bool variadic)
{
    ReflgenMacro macro;
    if (variadic) {
        macro.functionLike = true;
        macro.variadic = true;
        macro.parameters.append(ReflgenSymbol(0, Identifier, ZvByteArrayLiteral("__VA_ARGS__")));
    }
    return macro;
}

// Splits at colons and keeps the order: "/a:/b" appends /a, then /b. The false marks a plain
// directory, where -F passes true for a framework directory.
void addIncludePathsFromEnvironment(ReflgenPreprocessor &pp, const char *variable)
{
    for (const ZvByteArray &part : zvgetenv(variable).split(':'))
        pp.includePaths.append(IncludeDirectory { part, false });
}

// Gives a file its new contents, or writes standard output (empty name);
// false after the message.
bool writeOutput(const ZvString &fileName, const ZvByteArray &contents)
{
    if (fileName.isEmpty()) {
        ZvFile out;
        // A short write counts as a failure, and the flush brings out errors that buffering would
        // otherwise hold back until after success was reported.
        if (out.open(stdout, ZvIODevice::WriteOnly) && out.write(contents) == contents.size() && out.flush())
            return true;
        std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", "standard output",
                     out.errorString().toLocal8Bit().constData());
        return false;
    }
    ZvReplacingWriter writer(fileName);
    if (writer.write(contents))
        return true;
    std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", fileName.toLocal8Bit().constData(),
                 writer.errorString().toLocal8Bit().constData());
    return false;
}

// Why an output named name could not be written, before anything is:
// a directory, a path through a file, a file or directory that refuses
// writing (an errno value), or 0. The writer finds these only when it
// gives the file its bytes in place, after other outputs have changed.
int outputRefusal(const ZvString &name)
{
    const ZvByteArray path = name.toLocal8Bit();
    // Reached for a dependency file that was given no path: the run then fails here with a message
    // instead of trying to write a file without a name.
    if (path.isEmpty())
        return ENOENT;
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        // Write permission is asked of regular files only; devices, pipes and the like are left to
        // the write itself.
        if (S_ISREG(st.st_mode) && ::access(path.constData(), W_OK) != 0)
            return errno;
        return 0;
    }
    // Errors other than a missing name, such as ENOTDIR for a path through a file, are final. With
    // ENOENT the file may still be creatable, which the rest decides.
    if (errno != ENOENT)
        return errno;
    // stat follows links and lstat does not, so success here after ENOENT above means that the
    // name is a link whose target is missing.
    if (::lstat(path.constData(), &st) == 0)
        return 0; // a link to nothing: writing creates what it names
    const int slash = path.lastIndexOf('/');
    // The directory that would receive the new entry: "out.cpp" gives ".", "/out.cpp" gives "/"
    // and "gen/out.cpp" gives "gen".
    const ZvByteArray directory = slash < 0 ? ZvByteArray(".") : slash == 0 ? ZvByteArray("/") : path.left(slash);
    if (::stat(directory.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Creating an entry needs both write and search permission on the directory.
    return ::access(directory.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

ZvByteArray errorText(int error)
{
    return ZvByteArray(std::strerror(error));
}

// A name the #include line carries as it stands: nothing that ends the
// line, and no double quote but the pair around a name given in quotes.
bool includeLineCanCarry(const ZvByteArray &name, bool mayBeQuoted)
{
    // The size test keeps a lone double quote from counting as both the opening and the closing
    // one.
    const bool quoted = mayBeQuoted && name.size() >= 2 && name.startsWith('"') && name.endsWith('"');
    for (int i = 0; i < name.size(); ++i) {
        const char c = name.at(i);
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
        if (c == '"' && !(quoted && (i == 0 || i == name.size() - 1)))
            return false;
    }
    return true;
}

} // namespace

// Splits each value at its first "=", so "k=a=b" has the key k and the data "a=b". A bad value is
// reported and skipped while the others are still taken; the run's exit status does not change for
// it.
void takeMetadataArguments(const ZvStringList &values, ZvMap<ZvString, ZvJsonArray> &arguments)
{
    for (const ZvString &value : values) {
        const int equals = value.indexOf(ZvChar('='));
        const ZvString key = equals < 0 ? ZvString() : value.left(equals);
        const ZvString data = equals < 0 ? ZvString() : value.mid(equals + 1);
        if (key.isEmpty() || data.isEmpty()) {
            reportError("missing key or value for option '-M'");
            continue;
        }
        if (key.contains(ZvChar('.'))) {
            reportError("A key cannot contain the letter '.' for option '-M'");
            continue;
        }
        // A key given again adds to its array: k=1 and k=2 leave k with ["1", "2"]. The array is
        // taken out, extended and put back under the same key.
        ZvJsonArray array = arguments.value(key);
        array.append(ZvJsonValue(data));
        arguments.insert(key, array);
    }
}

void reportError(const char *message)
{
    if (message)
        std::fprintf(stderr, "reflgen: %s\n", message);
}

// Replaces each @file argument by the lines of that file, in place. A line is one argument, blanks
// inside it included, so an option and its separate value need two lines. Lines are not expanded
// again, even when they start with "@". An empty list means failure: the program name comes first
// in the arguments, so success leaves at least that.
ZvStringList expandOptionFiles(const ZvStringList &arguments)
{
    ZvStringList result;
    for (const ZvString &argument : arguments) {
        if (!argument.startsWith(ZvLatin1String("@"))) {
            result.append(argument);
            continue;
        }
        const ZvString optionsFile = argument.mid(1);
        if (optionsFile.isEmpty()) {
            reportError("The @ option requires an input file");
            return ZvStringList();
        }
        ZvFile f(optionsFile);
        if (!f.open(ZvIODevice::ReadOnly | ZvIODevice::Text)) {
            reportError("Cannot open options file specified with @");
            return ZvStringList();
        }
        while (!f.atEnd()) {
            // Trimming drops the line end and outer blanks, and lines left empty add no argument.
            const ZvString line = ZvString::fromLocal8Bit(f.readLine().trimmed());
            if (!line.isEmpty())
                result.append(line);
        }
    }
    return result;
}

// Resolves both names against the current directory, then expresses the input as seen from the
// output's directory: src/a.h with output gen/r.cpp gives "../src/a.h". Passing the input as both
// arguments gives just its file name.
ZvByteArray relativeIncludePath(const ZvString &inputFile, const ZvString &outputFile)
{
    const ZvDir current(ZvDir::currentPath());
    const ZvFileInfo input(current, inputFile);
    const ZvFileInfo output(current, outputFile);
    return output.dir().relativeFilePath(input.filePath()).toLocal8Bit();
}

namespace {

bool isPpNumberChar(char c)
{
    return isIdentifierChar(c) || c == '.';
}

// Whether the text a followed directly by the text b would be read as other
// tokens than a and b: an identifier, number or literal running on, a
// number taking a sign or a dot, or a punctuator growing (comments too).
bool lexesTogether(const char *a, int aLength, const char *b, int bLength)
{
    if (aLength <= 0 || bLength <= 0)
        return false;
    const char last = a[aLength - 1];
    const char first = b[0];
    // A lone "." is a punctuator, while ".5" is a number.
    const bool number = (a[0] >= '0' && a[0] <= '9') || (a[0] == '.' && aLength > 1);
    if (isIdentifierChar(last) || last == '"' || last == '\'') {
        // A name or number runs on; a name before a literal is its prefix;
        // a literal before a name takes it as its suffix.
        if (isIdentifierChar(first) || (isIdentifierChar(last) && (first == '"' || first == '\'')))
            return true;
        // Identifier characters have returned above, so what this still catches is a dot: "1"
        // followed by ".".
        if (number && isPpNumberChar(first))
            return true;
        // A sign belongs to the number after an exponent letter, so "1e" followed by "-" would be
        // read as one token, while "1" followed by "-" stays two.
        return number && (first == '+' || first == '-')
            && (last == 'e' || last == 'E' || last == 'p' || last == 'P');
    }
    if (last == '.' && aLength == 1 && first >= '0' && first <= '9')
        return true;
    static const char *const punctuators[] = { ">>=", "<<=", "...", "->*", "<=>", "%:%:", "::", "->", "++", "--",
                                               "<<",  ">>",  "<=",  ">=",  "==",  "!=",   "&&", "||", "+=", "-=",
                                               "*=",  "/=",  "%=",  "^=",  "&=",  "|=",   "##", ".*", "<:", ":>",
                                               "<%",  "%>",  "%:",  "//",  "/*" };
    // a is one token: the text grows towards a longer punctuator from a's
    // start ("." and "." already, as the third may follow).
    if (aLength > 3)
        return false;
    char joined[8];
    int n = 0;
    for (int i = 0; i < aLength; ++i)
        joined[n++] = a[i];
    // Seven characters are more than the longest entry needs, so cutting b short cannot change the
    // answer.
    for (int i = 0; i < bLength && n < 7; ++i)
        joined[n++] = b[i];
    for (const char *p : punctuators) {
        const int length = int(std::strlen(p));
        const int compared = length < n ? length : n;
        // The match has to reach past a, or a would match by itself. "<" and "<=" join to "<<=",
        // which is listed, so they need a blank; "+" and "-" join to "+-", which starts no entry,
        // so they do not.
        if (length > aLength && compared > aLength && std::memcmp(joined, p, size_t(compared)) == 0)
            return true;
    }
    return false;
}

// b stood right after a in the same text: they were read apart from it.
bool followsInItsSource(const ReflgenSymbol &a, const ReflgenSymbol &b)
{
    // The same buffer with no gap: a symbol at offset 10 with length 2 is followed by one at
    // offset 12. Such a pair needs no blank, even where its text alone would seem to grow into
    // another token.
    return a.length >= 0 && b.length >= 0 && b.source.isSharedWith(a.source) && b.offset == a.offset + a.length;
}

} // namespace

// Writes the symbols back as source text in which each token keeps its line where possible:
// missing lines are filled with line breaks and runs of whitespace shrink to one blank.
// Neighbouring string literals are merged into one. The caller adds the final line break.
ZvByteArray preprocessedText(const ReflgenSymbols &symbols)
{
    ZvByteArray out;
    // The line, in the file being written out, that the end of out stands on.
    int lastLine = 1;
    ReflgenToken lastKind = NoToken; // of the last written symbol
    // The kind before lastKind. With it a literal can tell that only one blank separates it from
    // the literal before.
    ReflgenToken kindBefore = NoToken;
    bool anyWritten = false;
    const ReflgenSymbol *last = nullptr; // the last written symbol
    // The run of adjacent literals being written, from runStart on; -1 when
    // the last literal written joins none.
    ReflgenLiteralJoiner run;
    int runStart = -1;
    auto remember = [&](ReflgenToken kind) {
        kindBefore = anyWritten ? lastKind : NoToken;
        lastKind = kind;
        anyWritten = true;
    };
    for (const ReflgenSymbol &s : symbols) {
        switch (s.token) {
        case IncludeBegin:
            lastLine = 0;
            continue;
        case IncludeEnd:
            // Back in the including file, counting resumes from the line stored with the end
            // marker.
            lastLine = s.line;
            continue;
        case Newline:
        case Whitespace:
            // Line breaks are treated like blanks here; real ones are produced below from the line
            // numbers of the symbols.
            if (!anyWritten || lastKind != Whitespace) {
                out.append(' ');
                remember(Whitespace);
            }
            continue;
        case StringLiteral: {
            const bool joins = runStart >= 0 && run.accepts(s.textData(), s.textLength());
            // A join needs the previous literal to be the last thing written, with at most one
            // blank after it. Any other token in between has reset runStart.
            if (joins && anyWritten && (lastKind == StringLiteral || (lastKind == Whitespace && kindBefore == StringLiteral))) {
                // The closing quote (and the blank) go; the value is joined on.
                out.chop(lastKind == StringLiteral ? 1 : 2);
                const bool hadPrefix = !run.prefix().isEmpty();
                out += run.add(s.textData(), s.textLength());
                out.append('"');
                // A later literal can bring the first prefix of the run, which must stand before
                // the opening quote already written. Its characters go in from last to first, as
                // each insertion at runStart pushes the earlier ones right: for u8, first "8",
                // then "u".
                if (!hadPrefix && !run.prefix().isEmpty()) {
                    const ZvByteArray &prefix = run.prefix();
                    for (int k = prefix.size() - 1; k >= 0; --k)
                        out.insert(runStart, prefix.at(k));
                }
                lastKind = StringLiteral;
                kindBefore = NoToken;
                // No line breaks are written for a joined literal from a later line; the next
                // symbol makes up for them, since lastLine has not moved.
                continue;
            }
            break;
        }
        default:
            break;
        }
        if (s.line > lastLine) {
            out.append(ZvByteArray(s.line - lastLine, '\n'));
            lastLine = s.line;
        } else if (last && lastKind != Whitespace && !followsInItsSource(*last, s)
                   && lexesTogether(last->textData(), last->textLength(), s.textData(), s.textLength())) {
            // Tokens of different origin: one blank keeps them apart.
            out.append(' ');
        }
        // Any symbol written in full ends the run; a joinable literal then opens a new one.
        runStart = -1;
        if (isJoinableStringLiteral(s)) {
            // Taken before the literal is appended, so it marks the place where a prefix would be
            // inserted.
            runStart = out.size();
            run = ReflgenLiteralJoiner();
            run.add(s.textData(), s.textLength());
        }
        out.append(s.textData(), s.textLength());
        // A literal over several lines (a raw string) ends on a later line.
        for (int k = 0; k < s.textLength(); ++k) {
            // Without this count the symbol after a raw string would be given line breaks that the
            // string already contains.
            if (s.textData()[k] == '\n')
                ++lastLine;
        }
        remember(s.token);
        last = &s;
    }
    return out;
}

// Returns 0 on success and 1 on failure. The predefined macros go in first, so that -D and -U,
// applied later, can replace or remove them.
int runReflgen(int argc, char **argv)
{
    ReflgenPreprocessor pp;
    Reflgen reflgen;
    pp.defineMacro(ZvByteArrayLiteral("ZV_REFLGEN_RUN"), emptyMacro(false));
    // The standard the reflection code is written for and checked under;
    // -D__cplusplus=... names another.
    ReflgenMacro standard;
    standard.body = ReflgenPreprocessor::tokenize(ZvByteArrayLiteral("201703L"), 1, ReflgenPreprocessor::DefineBody);
    // Tokenizing ends the list with a symbol that is not part of the macro's body; it must go
    // before the macro is used.
    standard.body.dropLast();
    pp.defineMacro(ZvByteArrayLiteral("__cplusplus"), standard);
    pp.defineMacro(ZvByteArrayLiteral("__attribute__"), emptyMacro(true));
    pp.defineMacro(ZvByteArrayLiteral("__declspec"), emptyMacro(true));

    ZvCoreApplication app(argc, argv, 0x50F08);
    ZvCoreApplication::setApplicationVersion(text(velaVersion));

    ZvCommandLineParser parser;
    parser.setApplicationDescription(text("Vela Reflgen version ") + ZvString::number(outputRevision) + text(" (Vela ")
                                     + text(velaVersion) + text(")"));
    parser.addHelpOption();
    parser.addVersionOption();
    // Lets names of several letters follow a single dash, so -no-notes is one option and not a row
    // of letters.
    parser.setSingleDashWordOptionMode(ZvCommandLineParser::SingleDashAsLongOption);
    for (const OptionEntry &entry : optionEntries) {
        ZvCommandLineOption option(text(entry.name));
        option.setDescription(text(entry.description));
        if (entry.valueName)
            option.setValueName(text(entry.valueName));
        if (entry.attached)
            option.setFlags(ZvCommandLineOption::AttachedShortValue);
        parser.addOption(option);
    }
    parser.addPositionalArgument(text("[header-file]"), text("Header file to read from, otherwise stdin."), ZvString());
    parser.addPositionalArgument(text("[@option-file]"), text("Read additional options from option-file."), ZvString());
    parser.addPositionalArgument(text("[REFLGEN generated json file]"), text("REFLGEN generated json output"),
                                 ZvString());

    const ZvStringList arguments = expandOptionFiles(ZvCoreApplication::arguments());
    // The expansion has already printed what went wrong.
    if (arguments.isEmpty())
        return 1;
    parser.process(arguments);

    const ZvStringList files = parser.positionalArguments();
    const ZvString output = parser.value(text("o"));
    // Has to come before the check for too many files, as collecting takes any number of them.
    if (parser.isSet(text("collect-json")))
        return mergeJsonDescriptions(files, output);

    if (files.size() > 1) {
        const ZvString message = text("Too many input files specified: '") + files.join(text("' '")) + text("'");
        reportError(message.toLocal8Bit().constData());
        parser.showHelp(1);
    }
    const ZvString inputFile = files.isEmpty() ? ZvString() : files.first();

    const bool ignoreClashes = parser.isSet(text("ignore-option-clashes"));
    // A static member, so it is shared by all preprocessors; it has to be set before any file is
    // preprocessed.
    ReflgenPreprocessor::onlyPreprocess = parser.isSet(text("E"));
    bool autoInclude = true;
    bool defaultInclude = true;
    // Both -i and -f switch off the guess made from the file suffix. When both are given, -f wins
    // and the #include lines are written.
    if (parser.isSet(text("i"))) {
        reflgen.omitInclude = true;
        autoInclude = false;
    }
    // With clashes ignored, -f, -b and -p have no effect: a compiler's -pthread would otherwise be
    // read as -p with the value "thread".
    if (!ignoreClashes) {
        if (parser.isSet(text("f"))) {
            reflgen.omitInclude = false;
            autoInclude = false;
            const ZvStringList forced = parser.values(text("f"));
            for (const ZvString &include : forced)
                reflgen.outputIncludes.append(include.toLocal8Bit());
            // The forced names stand in for the input's own #include line, while -b below leaves
            // that line in place.
            if (!forced.isEmpty())
                defaultInclude = false;
        }
        // Each name goes to the front, so -b one.h -b two.h puts two.h before one.h, and both
        // before the -f names.
        for (const ZvString &include : parser.values(text("b")))
            reflgen.outputIncludes.prepend(include.toLocal8Bit());
        if (parser.isSet(text("p")))
            reflgen.includePrefix = parser.value(text("p")).toLocal8Bit();
    }
    // The include path is filled in the order -I, environment, -F, whatever the order on the
    // command line.
    for (const ZvString &path : parser.values(text("I")))
        pp.includePaths.append(IncludeDirectory { path.toLocal8Bit(), false });

    const ZvString flavor = parser.value(text("compiler-flavor"));
    // No flavor given means unix.
    if (flavor.isEmpty() || flavor == ZvLatin1String("unix")) {
        addIncludePathsFromEnvironment(pp, "CPATH");
        addIncludePathsFromEnvironment(pp, "CPLUS_INCLUDE_PATH");
    } else if (flavor == ZvLatin1String("msvc")) {
        addIncludePathsFromEnvironment(pp, "INCLUDE");
    } else {
        const ZvString message = text("Unknown compiler flavor '") + flavor + text("'; valid values are: msvc, unix.");
        reportError(message.toLocal8Bit().constData());
        parser.showHelp(1);
    }
    for (const ZvString &path : parser.values(text("F")))
        pp.includePaths.append(IncludeDirectory { path.toLocal8Bit(), true });

    for (const ZvString &definition : parser.values(text("D"))) {
        const ZvByteArray value = definition.toLocal8Bit();
        const int equals = value.indexOf('=');
        const ZvByteArray name = equals < 0 ? value : value.left(equals);
        // -DX defines X as 1, -DX= gives it empty text, and -DA=b=c gives A the text "b=c", as
        // only the first "=" splits.
        const ZvByteArray body = equals < 0 ? ZvByteArrayLiteral("1") : value.mid(equals + 1);
        if (name.isEmpty()) {
            reportError("Missing macro name");
            parser.showHelp(1);
        }
        ReflgenMacro macro;
        macro.body = ReflgenPreprocessor::tokenize(body, 1, ReflgenPreprocessor::DefineBody);
        macro.body.dropLast();
        pp.defineMacro(name, macro);
    }
    // Runs after all definitions, so -UX removes X even when -DX stands later on the command line.
    for (const ZvString &undefinition : parser.values(text("U"))) {
        const ZvByteArray name = undefinition.toLocal8Bit();
        if (name.isEmpty()) {
            reportError("Missing macro name");
            parser.showHelp(1);
        }
        pp.undefineMacro(name);
    }

    // The values of -n are the letters after it: -nn yields "n" and -nw yields "w". Hiding
    // warnings hides notes too.
    const ZvStringList hidden = parser.values(text("n"));
    if (parser.isSet(text("no-notes")) || hidden.contains(text("n")))
        reflgen.showNotes = pp.showNotes = false;
    if (parser.isSet(text("no-warnings")) || hidden.contains(text("w")))
        reflgen.showWarnings = reflgen.showNotes = pp.showWarnings = pp.showNotes = false;

    if (autoInclude) {
        const int slash = inputFile.lastIndexOf(ZvChar('/'));
        const int dot = inputFile.lastIndexOf(ZvChar('.'));
        // The #include is left out when the suffix does not begin with h: a.cpp and "a." omit it,
        // while a.h, a.H and a name without a suffix keep it. Comparing with the slash stops the
        // dot in "dir.d/name" from counting. For standard input both positions are -1, so nothing
        // is omitted.
        reflgen.omitInclude = dot > slash
            && (dot + 1 >= inputFile.size() || inputFile.at(dot + 1).toLower() != ZvChar('h'));
    }
    if (defaultInclude) {
        // With a prefix only the file name is added, as the prefix supplies the directory.
        // Otherwise the path is relative to the output file, or as typed when the code goes to
        // standard output. Standard input without a prefix adds no line.
        if (!reflgen.includePrefix.isEmpty())
            reflgen.outputIncludes.append(relativeIncludePath(inputFile, inputFile));
        else if (!inputFile.isEmpty())
            reflgen.outputIncludes.append(output.isEmpty() ? inputFile.toLocal8Bit()
                                                           : relativeIncludePath(inputFile, output));
    }

    if (!reflgen.omitInclude && !ReflgenPreprocessor::onlyPreprocess) {
        // The prefix goes inside the quotes of the names it leads.
        ZvList<ZvByteArray> names = reflgen.outputIncludes;
        // The prefix becomes entry 0 of this copy and is held to the stricter rule: it may not
        // bring quotes of its own, while the names from entry 1 on may be quoted.
        names.prepend(reflgen.includePrefix);
        for (int i = 0; i < names.size(); ++i) {
            const ZvByteArray &name = names.at(i);
            if (!includeLineCanCarry(name, i > 0)) {
                std::fprintf(stderr,
                             "reflgen: Error: An #include line cannot carry a name holding a line break, a carriage "
                             "return, a NUL or a double quote: %s\n",
                             name.constData());
                return 1;
            }
        }
    }

    ZvFile input;
    // The name used for the include stack and the preprocessor. It is never empty, unlike
    // reflgen.inputFileName, which is set only for a named file.
    ZvByteArray inputName;
    if (!inputFile.isEmpty()) {
        input.setFileName(inputFile);
        if (!input.open(ZvIODevice::ReadOnly)) {
            std::fprintf(stderr, "reflgen: %s: No such file\n", inputFile.toLocal8Bit().constData());
            return 1;
        }
        reflgen.inputFileName = inputFile.toLocal8Bit();
        inputName = reflgen.inputFileName;
    } else {
        inputName = ZvByteArrayLiteral("standard input");
        input.open(stdin, ZvIODevice::ReadOnly);
    }

    takeMetadataArguments(parser.values(text("M")), reflgen.metadataArguments);

    reflgen.includeStack.append(inputName);
    // Copied only now, when -I, the environment and -F have all added their directories.
    reflgen.includePaths = pp.includePaths;

    // The headers are preprocessed ahead of the main input by the same preprocessor, so macros
    // they define can reach it. One that cannot be found or opened costs a warning, which the
    // no-warnings option does not silence, and the run goes on.
    for (const ZvString &include : parser.values(text("include"))) {
        const ZvByteArray resolved = pp.findIncludeFile(include.toLocal8Bit(), reflgen.inputFileName);
        const ZvByteArray includer = reflgen.inputFileName.isEmpty() ? ZvByteArrayLiteral("<standard input>")
                                                                     : reflgen.inputFileName;
        if (resolved.isEmpty()) {
            std::fprintf(stderr, "Warning: Failed to resolve include \"%s\" for reflgen file %s\n",
                         include.toLocal8Bit().constData(), includer.constData());
            continue;
        }
        ZvFile header(ZvString::fromLocal8Bit(resolved));
        if (!header.open(ZvIODevice::ReadOnly)) {
            std::fprintf(stderr, "Warning: Cannot open %s included by reflgen file %s: %s\n", resolved.constData(),
                         includer.constData(), header.errorString().toLocal8Bit().constData());
            continue;
        }
        reflgen.symbols.append(ReflgenSymbol(0, IncludeBegin, resolved));
        reflgen.symbols += pp.preprocessFile(resolved, &header);
        reflgen.symbols.append(ReflgenSymbol(0, IncludeEnd, resolved));
    }
    reflgen.symbols += pp.preprocessFile(inputName, &input);

    ZvByteArray contents;
    ZvByteArray json;
    // The JSON file takes its name from the output file, so without -o the option has no effect.
    const bool wantsJson = !output.isEmpty() && parser.isSet(text("output-json"));
    if (ReflgenPreprocessor::onlyPreprocess) {
        contents = preprocessedText(reflgen.symbols);
        contents.append('\n');
    } else {
        reflgen.parseDeclarations();
        // Without classes contents stays empty, yet a named output file is still written, as an
        // empty file.
        if (!reflgen.classes.isEmpty()) {
            ReflgenOutputSources sources;
            sources.inputFileName = reflgen.inputFileName;
            sources.omitInclude = reflgen.omitInclude;
            sources.includePrefix = reflgen.includePrefix;
            sources.outputIncludes = reflgen.outputIncludes;
            sources.hasPluginMetadata = reflgen.hasPluginMetadata;
            sources.declaredMetaTypes = reflgen.declaredMetaTypes;
            sources.knownObjectClasses = reflgen.knownObjectClasses;
            sources.knownGadgetClasses = reflgen.knownGadgetClasses;
            writeReflectionFile(sources, reflgen.classes, contents, wantsJson ? &json : nullptr);
            reflgen.includePrefix = sources.includePrefix;
        } else {
            reflgen.note("No relevant classes found. No output generated.");
            // The description still names its input, so tools can read it.
            if (wantsJson)
                json = reflgen.jsonDescription();
        }
    }

    // Every output is complete before any of them changes: each file's
    // temporary is written and synced first, then all are renamed.
    std::unique_ptr<ZvReplacingWriter> codeWriter;
    std::unique_ptr<ZvReplacingWriter> jsonWriter;
    std::unique_ptr<ZvReplacingWriter> depWriter;
    // Covers everything up to the sync: once false, later steps are skipped and the run returns 1
    // with nothing committed. Failures from the commits on go into status instead.
    bool prepared = true;
    int status = 0;
    const ZvString jsonName = output + text(".json");
    if (!output.isEmpty()) {
        if (const int refusal = outputRefusal(output)) {
            std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", output.toLocal8Bit().constData(),
                         errorText(refusal).constData());
            return 1;
        }
        if (wantsJson) {
            // Checked before the code's temporary is prepared, so a JSON name that cannot be
            // written stops the run early.
            if (const int refusal = outputRefusal(jsonName)) {
                std::fprintf(stderr, "reflgen: Cannot create JSON output file %s. %s\n",
                             jsonName.toLocal8Bit().constData(), errorText(refusal).constData());
                return 1;
            }
        }
        codeWriter.reset(new ZvReplacingWriter(output));
        // Keeps prepare from syncing on its own; the loop below does it for all writers together.
        codeWriter->setSyncLater(true);
        if (!codeWriter->prepare(contents)) {
            std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", output.toLocal8Bit().constData(),
                         codeWriter->errorString().toLocal8Bit().constData());
            prepared = false;
        }
    }
    if (prepared && wantsJson) {
        jsonWriter.reset(new ZvReplacingWriter(jsonName));
        jsonWriter->setSyncLater(true);
        if (!jsonWriter->prepare(json)) {
            std::fprintf(stderr, "reflgen: Cannot create JSON output file %s. %s\n", jsonName.toLocal8Bit().constData(),
                         jsonWriter->errorString().toLocal8Bit().constData());
            prepared = false;
        }
    }
    ZvString depPath;
    if (prepared && parser.isSet(text("output-dep-file"))) {
        // The rule is named after the output file unless a name is given.
        const ZvString ruleName =
            parser.isSet(text("dep-file-rule-name")) ? parser.value(text("dep-file-rule-name")) : output;
        if (parser.isSet(text("dep-file-path"))) {
            depPath = parser.value(text("dep-file-path"));
        } else if (!output.isEmpty()) {
            depPath = output + text(".d");
        } else {
            // Only a message at this point: depPath stays empty, outputRefusal rejects it further
            // down, and the run ends with 1 before any output changes.
            std::fprintf(stderr, "reflgen: Writing to stdout, but no depfile path specified.\n");
        }
        ZvList<ZvByteArray> headers;
        for (const ZvByteArray &header : pp.includedHeaders)
            headers.append(header);
        // Standard input is no file make could build: it is left out.
        const ZvStringList includes = parser.values(text("include"));
        ZvString refused;
        // Checked before the text is built, as escaping could not rescue such a name. Returning
        // here also leaves the code and JSON files uncommitted.
        if (!makeCanCarryDependencies(ruleName, inputFile, includes, reflgen.pluginMetadataFiles, headers, &refused)) {
            std::fprintf(stderr, "reflgen: Error: A path with a character make cannot read cannot go into depfile %s: %s\n",
                         depPath.toLocal8Bit().constData(), refused.toLocal8Bit().constData());
            return 1;
        }
        const ZvByteArray depText =
            dependencyFileText(ruleName, inputFile, includes, reflgen.pluginMetadataFiles, headers);
        depWriter.reset(new ZvReplacingWriter(depPath));
        depWriter->setSyncLater(true);
        const int refusal = outputRefusal(depPath);
        // A refusal skips prepare, and it also decides which of the two error texts is printed.
        if (refusal || !depWriter->prepare(depText)) {
            std::fprintf(stderr, "reflgen: Cannot create dep output file '%s'. %s\n", depPath.toLocal8Bit().constData(),
                         refusal ? errorText(refusal).constData() : depWriter->errorString().toLocal8Bit().constData());
            depWriter.reset();
            prepared = false;
        }
    }
    // The syncs after all writes: one flush of the journal serves them all.
    for (ZvReplacingWriter *writer : { codeWriter.get(), jsonWriter.get(), depWriter.get() }) {
        // The first failed sync clears prepared, so the remaining writers are not synced and
        // nothing is committed.
        if (prepared && writer && !writer->sync()) {
            const ZvString name = writer == codeWriter.get() ? output : writer == jsonWriter.get() ? jsonName : depPath;
            std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", name.toLocal8Bit().constData(),
                         writer->errorString().toLocal8Bit().constData());
            prepared = false;
        }
    }
    if (!prepared)
        return 1;

    // The outputs written in place (a device, a file with several names, a
    // link to nothing) are the ones whose writing can still fail: they go
    // first, and the first failure keeps every output not yet changed.
    auto commit = [&](ZvReplacingWriter *writer) {
        // Does nothing for an absent writer or once an earlier step has failed, so callers can
        // pass any entry of writers without checks.
        if (!writer || status != 0 || writer->commit())
            return;
        if (writer == codeWriter.get())
            std::fprintf(stderr, "reflgen: Cannot write %s. %s\n", output.toLocal8Bit().constData(),
                         writer->errorString().toLocal8Bit().constData());
        else if (writer == jsonWriter.get())
            std::fprintf(stderr, "reflgen: Cannot create JSON output file %s. %s\n", jsonName.toLocal8Bit().constData(),
                         writer->errorString().toLocal8Bit().constData());
        else
            std::fprintf(stderr, "reflgen: Cannot create dep output file '%s'. %s\n", depPath.toLocal8Bit().constData(),
                         writer->errorString().toLocal8Bit().constData());
        status = 1;
    };
    ZvReplacingWriter *const writers[] = { codeWriter.get(), jsonWriter.get(), depWriter.get() };
    bool inPlace[3];
    // Asked of all writers before the first commit, so that both loops below work from the same
    // answers and each writer falls into exactly one of them.
    for (int i = 0; i < 3; ++i)
        inPlace[i] = writers[i] && writers[i]->writesInPlace();
    for (int i = 0; i < 3; ++i) {
        if (inPlace[i])
            commit(writers[i]);
    }
    // Standard output can fail as well and cannot be taken back, so it comes after the in-place
    // files and before the renames: if it fails, a dependency file waiting to be renamed keeps its
    // old contents.
    if (output.isEmpty() && status == 0 && !writeOutput(ZvString(), contents))
        status = 1;
    // The renames come last. Absent writers have false in inPlace and reach commit as null, where
    // they are skipped.
    for (int i = 0; i < 3; ++i) {
        if (!inPlace[i])
            commit(writers[i]);
    }
    return status;
}

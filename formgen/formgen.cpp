/*
 * Runs one formgen invocation from the argument vector to the exit status. The parsed command line
 * fills the options of a single Driver, and the target language is set globally before those
 * options are checked, because the check asks for it. From there the run either lists dependencies
 * or compiles: the output path is probed, the code is built in memory, and only a complete result
 * goes to the file or to standard output. Whatever fails has printed its message before the status
 * 1 is returned.
 */
#include "formgen.h"

#include "driver.h"
#include "formtextcheck.h"
#include "language.h"
#include "messages.h"

#include "codecs/zvtextcodec.h"
#include "io/zvoutputfile.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvcoreapplication.h"
#include "serialization/zvtextstream.h"
#include "tools/zvcommandlineparser.h"
#include "tools/zvhash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names are one comma-separated list, so "d,dependencies" makes a single option that answers
// to both the short and the long name. Leaving valueName out passes an empty value name, which is
// how the plain switches are declared.
ZvCommandLineOption option(const char *names, const char *description, const char *valueName = nullptr)
{
    ZvStringList list;
    for (const ZvString &name : ZvString::fromLatin1(names).split(ZvChar(u',')))
        list.append(name);
    return ZvCommandLineOption(list, ZvString::fromLatin1(description),
                               valueName ? ZvString::fromLatin1(valueName) : ZvString());
}

// Opens the output for writing without truncating it, as the check that the
// file can be written before anything is compiled. Refuses the input itself,
// which the failure path would delete. The reason of a refusal goes to
// reason.
bool checkOutputFile(const ZvString &outputFile, const ZvString &inputFile, ZvString *reason)
{
    const ZvByteArray path = outputFile.toLocal8Bit();
    // A FIFO is only checked: an open and a close would hand its reader an
    // end of file before the form comes.
    struct stat existing;
    if (::stat(path.constData(), &existing) == 0 && S_ISFIFO(existing.st_mode)) {
        if (::access(path.constData(), W_OK) == 0)
            return true;
        *reason = ZvString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Not blocking on a pipe that has no reader yet: that is no refusal.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    // On success a missing file now exists, empty, through O_CREAT, so a later failure has to
    // remove it. ENXIO is what a pipe without a reader gives, and it counts as writable.
    if (fd < 0) {
        if (errno == ENXIO)
            return true;
        *reason = ZvString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat output;
    const bool statted = ::fstat(fd, &output) == 0;
    // Saved at once, since the close below may overwrite errno before the message is made.
    const int statError = errno;
    ::close(fd);
    struct stat input;
    if (!statted) {
        *reason = ZvString::fromLocal8Bit(std::strerror(statError));
        return false;
    }
    // Device and inode identify the file itself, so "a.ui", "./a.ui" and a link to it compare
    // equal where their paths would not. Input from standard input has no name and skips the test.
    if (!inputFile.isEmpty() && ::stat(inputFile.toLocal8Bit().constData(), &input) == 0
        && input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
        *reason = ZvString::fromLatin1("it is the input file");
        return false;
    }
    return true;
}

// The values of the command line that go into the code as they stand, held
// to what the form's own values of those places must be; false after the
// message for the first that is not.
bool checkOptionValues(const CompilerOptions &options)
{
    // Relies on language::setTargetLanguage having been called, so runFormgen sets the language
    // before it calls this function.
    const bool python = language::targetLanguage() == TargetLanguage::Python;
    // Prints and returns false in one step, so that a check below can return its result directly.
    auto refuse = [](const char *what, const ZvString &value, const char *reason) {
        printFormgenError(formgenMessage("formgen: Invalid %1 '%2': %3\n",
                                         { ZvString::fromLatin1(what), value, ZvString::fromLatin1(reason) }));
        return false;
    };
    // A scoped name is judged word by word: "a::b" is looked up as "a" and then as "b", and one
    // reserved part is enough to refuse the whole.
    auto reservedPart = [](const ZvString &name) {
        for (const ZvString &part : name.split(ZvLatin1String("::"))) {
            if (language::isReservedWord(part))
                return true;
        }
        return false;
    };
    const ZvString &function = options.translateFunction;
    if (!function.isEmpty()) {
        if (!isFormQualifiedName(function))
            return refuse("translate function", function, "it is no name");
        if (reservedPart(function))
            return refuse("translate function", function, "it holds a reserved word");
        // Python has no scope operator: the name is written with dots there.
        if (python && function.startsWith(ZvLatin1String("::")))
            return refuse("translate function", function, "Python has no global scope");
    }
    // The postfix continues the form's class name.
    const ZvString &postfix = options.postfix;
    // The letter A is put in front so that the postfix is judged as a continuation: "2" is no name
    // alone, but "A2" is. A leading "::" needs its own test, because "A::X" would pass as a
    // qualified name.
    if (!postfix.isEmpty()) {
        if (postfix.startsWith(ZvLatin1String("::")) || !isFormQualifiedName(ZvLatin1String("A") + postfix))
            return refuse("postfix", postfix, "it does not continue a class name");
        if (reservedPart(ZvLatin1String("A") + postfix))
            return refuse("postfix", postfix, "it holds a reserved word");
    }
    // Written between angle brackets.
    for (const ZvChar c : options.includeFile) {
        // A control character would break the directive's line and a closing bracket would end the
        // name early. Blanks and quotes are let through.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == ZvChar(u'>'))
            return refuse("include", options.includeFile, "it is no header name");
    }
    return true;
}

bool writeStandardOutput(const ZvByteArray &bytes)
{
    // Cleared first so that a value left by an earlier call is not reported as the cause; if the
    // failure sets none, EIO is used.
    errno = 0;
    // The flush belongs to the test: fwrite can accept bytes into its buffer that fail only when
    // they are passed on, as on a full disk.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0)
        return true;
    const int error = errno ? errno : EIO;
    printFormgenError(formgenMessage("formgen: Could not write to standard output: %1\n",
                                     { ZvString::fromLocal8Bit(std::strerror(error)) }));
    return false;
}

} // namespace

int runFormgen(int argc, char **argv)
{
    // A fixed seed, set before the application and the driver exist, keeps hash order from varying
    // between runs and the output from varying with it.
    zvSetGlobalZvHashSeed(0);
    ZvCoreApplication app(argc, argv);
    ZvCoreApplication::setApplicationVersion(ZvString::fromLatin1("5.15.8"));
    ZvTextCodec::installLocaleCodec();
    Driver driver;

    ZvCommandLineParser parser;
    // Makes "-tr" one option named tr instead of the letters t and r; "-postfix" and "-idbased"
    // need the same mode.
    parser.setSingleDashWordOptionMode(ZvCommandLineParser::SingleDashAsLongOption);
    parser.setApplicationDescription(ZvString::fromLatin1("Vela User Interface Compiler version %1").arg(ZvString::fromLatin1("5.15.8")));
    parser.addHelpOption();
    parser.addVersionOption();
    const ZvCommandLineOption dependencies = option("d,dependencies", "Display the dependencies.");
    const ZvCommandLineOption outputOption = option("o,output", "Place the output into <file>", "file");
    const ZvCommandLineOption noAutoConnection =
        option("a,no-autoconnection", "Do not generate a call to ZvObject::connectSlotsByName().");
    const ZvCommandLineOption noProtection = option("p,no-protection", "Disable header protection.");
    const ZvCommandLineOption noImplicitIncludes =
        option("n,no-implicit-includes", "Disable generation of #include-directives.");
    const ZvCommandLineOption noStringLiteral =
        option("s,no-stringliteral", "Deprecated. The use of this option won't take any effect.");
    const ZvCommandLineOption postfix = option("postfix", "Postfix to add to all generated classnames.", "postfix");
    const ZvCommandLineOption translate = option("tr,translate", "Use <function> for i18n.", "function");
    const ZvCommandLineOption include = option("include", "Add #include <include-file> to <file>.", "include-file");
    const ZvCommandLineOption generator = option("g,generator", "Select generator.", "python|cpp");
    const ZvCommandLineOption idBased = option("idbased", "Use id based function for i18n");
    const ZvCommandLineOption fromImports = option("from-imports", "Python: generate imports relative to '.'");
    for (const ZvCommandLineOption *each : { &dependencies, &outputOption, &noAutoConnection, &noProtection,
                                             &noImplicitIncludes, &noStringLiteral, &postfix, &translate, &include,
                                             &generator, &idBased, &fromImports })
        parser.addOption(*each);
    parser.addPositionalArgument(ZvString::fromLatin1("[uifile]"),
                                 ZvString::fromLatin1("Input file (*.ui), otherwise stdin."), ZvString());
    parser.process(app);

    CompilerOptions &options = driver.options;
    options.dependencies = parser.isSet(dependencies);
    options.outputFile = parser.value(outputOption);
    options.autoConnection = !parser.isSet(noAutoConnection);
    options.headerProtection = !parser.isSet(noProtection);
    options.implicitIncludes = !parser.isSet(noImplicitIncludes);
    options.idBased = parser.isSet(idBased);
    options.fromImports = parser.isSet(fromImports);
    options.postfix = parser.value(postfix);
    options.translateFunction = parser.value(translate);
    options.includeFile = parser.value(include);

    // Only the exact word "python" selects Python; another value, or no generator option, gives
    // C++.
    const bool python = parser.isSet(generator) && parser.value(generator) == ZvLatin1String("python");
    language::setTargetLanguage(python ? TargetLanguage::Python : TargetLanguage::Cpp);

    if (parser.isSet(noStringLiteral))
        std::fputs("The -s, --no-stringliteral option is deprecated and it won't take any effect.\n", stderr);

    ZvString inputFile;
    const ZvStringList positional = parser.positionalArguments();
    // Only the first positional argument is used. Without one the form comes from standard input,
    // and header protection is turned off whatever the option says.
    if (!positional.isEmpty())
        inputFile = positional.first();
    else
        options.headerProtection = false;

    if (!checkOptionValues(options))
        return 1;

    // This mode ends here with its own status: the output option is not looked at and no file is
    // created.
    if (options.dependencies) {
        if (driver.listDependencies(inputFile))
            return 0;
        const ZvByteArray name = inputFile.isEmpty() ? ZvByteArray("<stdin>") : inputFile.toLocal8Bit();
        std::fprintf(stderr, "File '%s' is not valid\n", name.constData());
        return 1;
    }

    // The order of the next steps matters: outputTaken is determined before checkOutputFile, which
    // creates a missing file and would make it look as if it had been there all along.
    const bool toFile = !options.outputFile.isEmpty();
    // Whether this run makes the output: only then does a failure remove it.
    const bool outputTaken = toFile && zvOutputNameTaken(options.outputFile);
    ZvString reason;
    if (toFile && !checkOutputFile(options.outputFile, inputFile, &reason)) {
        printFormgenError(formgenMessage("Could not create output file '%1': %2\n", { options.outputFile, reason }));
        return 1;
    }
    // The code is made in memory and written once it is complete, so that a
    // failed run never leaves half a header.
    ZvString text;
    bool compiled;
    {
        // The stream may still hold text in its buffer, so it is flushed, and destroyed at the end
        // of this block, before the text is converted.
        ZvTextStream stream(&text, ZvIODevice::WriteOnly);
        compiled = driver.compileFile(inputFile, &stream);
        stream.flush();
    }
    // UTF-8 whatever the locale: the code keeps non-ASCII identifiers.
    const ZvByteArray code = text.toUtf8();
    text.clear();
    bool written = false;
    // A form that did not compile writes nothing, so a file that was there before keeps its
    // contents.
    if (compiled) {
        if (toFile) {
            ZvReplacingWriter writer(options.outputFile);
            written = writer.write(code);
            if (!written) {
                printFormgenError(formgenMessage("formgen: Could not write output file '%1': %2\n",
                                                 { options.outputFile, writer.errorString() }));
            }
        } else {
            written = writeStandardOutput(code);
        }
    }
    if (compiled && written)
        return 0;
    // What lies there may be just the empty file made by the check; outputTaken tells the removal
    // whether the name was in use before this run.
    if (toFile)
        zvRemoveFailedOutput(options.outputFile, outputTaken);
    // A failed write has reported itself above, so this message is for the form alone.
    if (!compiled) {
        const ZvByteArray name = inputFile.isEmpty() ? ZvByteArray("<stdin>") : inputFile.toLocal8Bit();
        std::fprintf(stderr, "File '%s' is not valid\n", name.constData());
    }
    return 1;
}

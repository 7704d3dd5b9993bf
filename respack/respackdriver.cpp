/*
 * Turns the command line into one run of the resource compiler and gives back the exit status.
 * Options are parsed and copied into a ResourceCompiler, the inputs are read, the output is
 * opened, and then either a listing is written or resource code is generated, with a depfile first
 * if one was asked for. Mistakes in option values are held in one string and reported before the
 * inputs are read, while later failures print a message and return 1. Whether the output's name
 * was already taken is asked before the output is opened, because removeFailedOutput needs that
 * answer when a later step fails.
 */
#include "respackdriver.h"

#include "resourcecompiler.h"
#include "respacklisting.h"

#include "global/zvlogging.h"
#include "io/zvdir.h"
#include "io/zvbuffer.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvoutputfile.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvcoreapplication.h"
#include "tools/zvcommandlineoption.h"
#include "tools/zvcommandlineparser.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Decodes one character per byte, which suits the ASCII literals in this code but not file names
// in the local encoding.
ZvString text(const char *s)
{
    return ZvString(ZvLatin1String(s));
}

// The names are alternative spellings of one option, such as "o" and "output".
ZvCommandLineOption option(std::initializer_list<const char *> names, const char *description,
                           const char *valueName = nullptr)
{
    ZvStringList list;
    for (const char *name : names)
        list.append(text(name));
    // The value name decides the kind of option: with one, as in "file", the option expects a
    // value; with a null pointer it is a plain switch.
    return valueName ? ZvCommandLineOption(list, text(description), text(valueName))
                     : ZvCommandLineOption(list, text(description));
}

// Gives the output its contents: a named file through the replacing writer,
// standard output checked and flushed.
bool writeWhole(ZvFile &outFile, const ZvString &outName, const ZvByteArray &contents, ResourceCompiler &library)
{
    // An empty name stands for standard output. With a name, the data goes through the writer and
    // outFile itself is not written to here.
    if (!outName.isEmpty()) {
        ZvReplacingWriter writer(outName);
        if (writer.write(contents))
            return true;
        library.message(zvFormatMessage("RESPACK: Error: Could not write %1: %2\n", { outName, writer.errorString() }));
        return false;
    }
    // A short write counts as a failure. The flush is part of the test because buffered data may
    // meet an error, such as a full disk, only when it is pushed out.
    if (outFile.write(contents) == contents.size() && outFile.flush())
        return true;
    library.message(zvFormatMessage("RESPACK: Error: Could not write %1: %2\n",
                                    { ZvString(ZvLatin1String("standard output")), outFile.errorString() }));
    return false;
}

// After a failed run the output goes again where the run made it (see
// zvRemoveFailedOutput). Standard output has no name; removing it only warns
// about that.
void removeFailedOutput(ZvFile &outFile, bool takenBefore)
{
    const ZvString name = outFile.fileName();
    if (name.isEmpty()) {
        outFile.remove();
        return;
    }
    // Closed first, so this run no longer holds the file open when it is dealt with by name.
    outFile.close();
    zvRemoveFailedOutput(name, takenBefore);
}

// The temporary file that pass 2 reads and the output it writes are one
// file: the same inode, or, when either does not exist, the same path.
bool isSameFile(const ZvString &first, const ZvString &second)
{
    // Comparing inodes finds two different paths that reach one file through a hard or symbolic
    // link. The device is compared too, because inode numbers are unique only within one file
    // system.
    struct stat a, b;
    if (::stat(first.toLocal8Bit().constData(), &a) == 0
        && ::stat(second.toLocal8Bit().constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Without two inodes to compare, the spelling decides: "./out.o" and "sub/../out.o" both
    // become the same absolute path. Links are not resolved here.
    return ZvDir::cleanPath(ZvFileInfo(first).absoluteFilePath())
           == ZvDir::cleanPath(ZvFileInfo(second).absoluteFilePath());
}

} // namespace

int runResourceCompiler(int argc, char **argv)
{
    // argc may be 0, and then argv[0] is no usable string for the messages below.
    const char *argv0 = argc > 0 ? argv[0] : "respack";
    ZvCoreApplication app(argc, argv, 0x50F08);
    ZvCoreApplication::setApplicationVersion(text("5.15.8"));

    ZvCommandLineParser parser;
    // Lets -name or -root, written with a single dash, be read as a long option instead of a row
    // of one-letter ones.
    parser.setSingleDashWordOptionMode(ZvCommandLineParser::SingleDashAsLongOption);
    parser.setApplicationDescription(text("Vela Resource Compiler version 5.15.8"));
    parser.addHelpOption();
    parser.addVersionOption();

    const ZvCommandLineOption outputOption = option({ "o", "output" }, "Write output to <file> rather than stdout.", "file");
    const ZvCommandLineOption tempOption = option({ "t", "temp" }, "Use temporary <file> for big resources.", "file");
    const ZvCommandLineOption initNameOption = option({ "name" }, "Create an external initialization function with <name>.", "name");
    const ZvCommandLineOption rootOption = option({ "root" }, "Prefix resource access path with root path.", "path");
    const ZvCommandLineOption compressionAlgorithmOption = option({ "compress-algo" }, "Compress input files using algorithm <algo> ([zstd], zlib, none).", "algo");
    const ZvCommandLineOption compressOption = option({ "compress" }, "Compress input files by <level>.", "level");
    const ZvCommandLineOption nocompressOption = option({ "no-compress" }, "Disable all compression. Same as --compress-algo=none.");
    const ZvCommandLineOption thresholdOption = option({ "threshold" }, "Threshold to consider compressing files.", "level");
    const ZvCommandLineOption binaryOption = option({ "binary" }, "Output a binary file for use as a dynamic resource.");
    const ZvCommandLineOption generatorOption = option({ "g", "generator" }, "Select generator.", "cpp|python|python2");
    const ZvCommandLineOption passOption = option({ "pass" }, "Pass number for big resources", "number");
    const ZvCommandLineOption namespaceOption = option({ "namespace" }, "Turn off namespace macros.");
    const ZvCommandLineOption verboseOption = option({ "verbose" }, "Enable verbose mode.");
    const ZvCommandLineOption listOption = option({ "list" }, "Only list .zvrc file entries, do not generate code.");
    const ZvCommandLineOption mapOption = option({ "list-mapping" }, "Only output a mapping of resource paths to file system paths defined in the .zvrc file, do not generate code.");
    const ZvCommandLineOption depFileOption = option({ "d", "depfile" }, "Write a depfile with the .zvrc dependencies to <file>.", "file");
    const ZvCommandLineOption projectOption = option({ "project" }, "Output a resource file containing all files from the current directory.");
    const ZvCommandLineOption formatVersionOption = option({ "format-version" }, "The RESPACK format version to write", "number");

    // An option declared above but left out of this list stays unknown to the parser, so a new
    // option has to be added in both places.
    for (const ZvCommandLineOption *o : { &outputOption, &tempOption, &initNameOption, &rootOption,
                                          &compressionAlgorithmOption, &compressOption, &nocompressOption,
                                          &thresholdOption, &binaryOption, &generatorOption, &passOption,
                                          &namespaceOption, &verboseOption, &listOption, &mapOption,
                                          &depFileOption, &projectOption, &formatVersionOption })
        parser.addOption(*o);
    parser.addPositionalArgument(text("inputs"), text("Input files (*.zvrc)."));

    // Has to follow the registrations above and come before the isSet and value calls below, which
    // read its result.
    parser.process(app);

    // A later check that fails replaces the message of an earlier one.
    ZvString errorMsg;

    // Versions 1 to 3 are accepted. For "x" or "4" a message is stored and the 3 stays, so the
    // compiler object can still be built and the remaining options checked before the run is
    // refused.
    uint8_t formatVersion = 3;
    if (parser.isSet(formatVersionOption)) {
        bool ok = false;
        const uint value = parser.value(formatVersionOption).toUInt(&ok);
        if (!ok)
            errorMsg = text("Invalid format version specified");
        else if (value < 1 || value > 3)
            errorMsg = text("Unsupported format version specified");
        else
            formatVersion = uint8_t(value);
    }

    ResourceCompiler library(formatVersion);
    if (parser.isSet(initNameOption))
        library.setInitName(parser.value(initNameOption));
    if (parser.isSet(rootOption)) {
        // The path is cleaned before it is tested, so "/a/../b" is taken as "/b", while "res" is
        // refused for lacking the slash. The empty test comes first because at(0) needs at least
        // one character.
        const ZvString root = ZvDir::cleanPath(parser.value(rootOption));
        library.setResourceRoot(root);
        if (root.isEmpty() || root.at(0) != ZvChar('/'))
            errorMsg = text("Root must start with a /");
    }
    if (parser.isSet(compressionAlgorithmOption)) {
        const ZvString name = parser.value(compressionAlgorithmOption);
        library.setCompressionAlgorithm(ResourceCompiler::compressionAlgorithmFromName(ZvStringView(name), &errorMsg));
    }
    // Looks at the algorithm in force at this point, before --no-compress sets None. So
    // --format-version 2 with --compress-algo zstd is refused even when --no-compress is also
    // given.
    if (formatVersion < 3 && library.compressionAlgorithm() == ResourceCompiler::Zstd)
        errorMsg = text("Zstandard compression requires format version 3 or higher");
    if (parser.isSet(nocompressOption))
        library.setCompressionAlgorithm(ResourceCompiler::None);
    // The level is read against the chosen algorithm, so this must come after the options that
    // choose it. With an error already pending it is skipped, which also keeps the earlier message
    // from being replaced by one about the level.
    if (parser.isSet(compressOption) && errorMsg.isEmpty()) {
        const int level = ResourceCompiler::compressionLevelFromText(library.compressionAlgorithm(),
                                                                     parser.value(compressOption), &errorMsg);
        library.setCompressionLevel(level);
    }
    if (parser.isSet(thresholdOption))
        library.setCompressionThreshold(parser.value(thresholdOption).toInt());
    // This option, --generator and --pass all set the same format, and the last one applied wins
    // whatever their order on the command line: --pass 2 --binary ends as Pass2.
    if (parser.isSet(binaryOption))
        library.setFormat(ResourceCompiler::Binary);
    if (parser.isSet(generatorOption)) {
        const ZvString value = parser.value(generatorOption);
        if (value == ZvLatin1String("cpp"))
            library.setFormat(ResourceCompiler::CppSource);
        else if (value == ZvLatin1String("python"))
            library.setFormat(ResourceCompiler::Python3Source);
        else if (value == ZvLatin1String("python2"))
            library.setFormat(ResourceCompiler::Python2Source);
        else
            errorMsg = text("Invalid generator: ") + value;
    }
    if (parser.isSet(passOption)) {
        const ZvString pass = parser.value(passOption);
        if (pass == ZvLatin1String("1"))
            library.setFormat(ResourceCompiler::Pass1);
        else if (pass == ZvLatin1String("2"))
            library.setFormat(ResourceCompiler::Pass2);
        else
            errorMsg = text("Pass number must be 1 or 2");
    }
    if (parser.isSet(namespaceOption))
        library.setUseNamespaceMacros(false);
    if (parser.isSet(verboseOption))
        library.setVerbose(true);

    const bool list = parser.isSet(listOption);
    const bool map = parser.isSet(mapOption);
    const bool projectRequested = parser.isSet(projectOption);

    const ZvStringList filenamesIn = parser.positionalArguments();
    // Runs before the stored option error is reported, so a missing input is what the user hears
    // about first. The name "-" is not looked up on disk.
    for (const ZvString &file : filenamesIn) {
        if (file == ZvLatin1String("-"))
            continue;
        if (!ZvFile::exists(file)) {
            zvWarning("%s: File does not exist '%s'", argv0, file.toLocal8Bit().constData());
            return 1;
        }
    }

    const ZvString outFilename = parser.value(outputOption);
    const ZvString tempFilename = parser.value(tempOption);
    const ZvString depFilename = parser.value(depFileOption);

    ZvFile errorDevice;
    errorDevice.open(stderr, ZvIODevice::WriteOnly | ZvIODevice::Text);

    // Project mode needs no input files, so it leaves before the test for them.
    if (projectRequested)
        return writeProjectFile(outFilename);

    if (filenamesIn.isEmpty())
        errorMsg = text("No input files specified.");

    // Nothing below looks at errorMsg again, so the code relies on showHelp ending the process
    // with status 1.
    if (!errorMsg.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv0, errorMsg.toLocal8Bit().constData());
        parser.showHelp(1);
    }

    const bool toStdout = outFilename.isEmpty() || outFilename == ZvLatin1String("-");
    // Opening the output would cut short the object that pass 2 is about
    // to read from the same file.
    if (!list && !map && !toStdout && !tempFilename.isEmpty() && isSameFile(tempFilename, outFilename)) {
        errorDevice.write(zvFormatMessage("RESPACK: Error: The temporary file and the output file are the same: %1\n",
                                          { outFilename }).toUtf8());
        return 1;
    }

    if (library.verboseMode())
        errorDevice.write("Vela resource compiler\n");

    library.setInputFiles(filenamesIn);
    // The listings, the depfile and the generated output all draw on what is read here. Reading
    // before the output is opened means that a failure at this point leaves an existing output
    // file as it was.
    if (!library.readCollections(list || map, errorDevice))
        return 1;

    const ResourceCompiler::OutputFormat format = library.format();
    ZvIODevice::OpenMode mode = ZvIODevice::WriteOnly;
    // Text mode may translate line ends, which would damage the bytes of these two formats.
    if (format != ResourceCompiler::Binary && format != ResourceCompiler::Pass2)
        mode |= ZvIODevice::Text;
    ZvFile outFile;
    // Whether anything stood at the output's name before this run.
    bool outputTaken = true;
    // For standard output outputTaken keeps its initial value, which goes unused because
    // removeFailedOutput returns early on an empty name.
    if (toStdout) {
        outFile.open(stdout, mode);
    } else {
        // Pass 2 writes straight to the file. Every other output is opened
        // without truncating: the replacing writer gives the file its new
        // contents in one piece, so a failed run never leaves them half written.
        outFile.setFileName(outFilename);
        // Must be asked before the open below, since opening creates a missing file and the name
        // would then look taken in every case.
        outputTaken = zvOutputNameTaken(outFilename);
        // The condition groups as (not Pass2, or list, or map). So --pass 2 alone gets the plain
        // open, while --pass 2 --list gets zvOpenOutputFile, because a listing is written by
        // writeWhole and not by the pass.
        const bool opened = format != ResourceCompiler::Pass2 || list || map ? zvOpenOutputFile(outFile, mode)
                                                                              : outFile.open(mode);
        if (!opened) {
            library.message(zvFormatMessage("Unable to open %1 for writing: %2\n", { outFilename, outFile.errorString() }));
            return 1;
        }
        library.setOutputFileName(outFilename);
    }
    // Folds "-" into the empty name, so writeWhole does not create a file called "-".
    const ZvString namedOutput = toStdout ? ZvString() : outFilename;

    if (list || map) {
        // This variable hides the helper function text() until the end of the block, so the helper
        // cannot be called in here.
        ZvByteArray text;
        // When both listing options are given, --list wins and no mapping is written.
        if (list) {
            for (const ZvString &file : library.listDataFiles()) {
                text += ZvDir::cleanPath(file).toLocal8Bit();
                text += '\n';
            }
        } else {
            // Lines come out in the hash's own iteration order, so they are not sorted. Each holds
            // the resource path, a tab and the cleaned file path, in which "img/./a.png" becomes
            // "img/a.png".
            const ZvHash<ZvString, ZvString> mapping = library.resourcePathMap();
            for (auto it = mapping.constBegin(); it != mapping.constEnd(); ++it) {
                text += it.key().toLocal8Bit();
                text += '\t';
                text += ZvDir::cleanPath(it.value()).toLocal8Bit();
                text += '\n';
            }
        }
        return writeWhole(outFile, namedOutput, text, library) ? 0 : 1;
    }

    if (!depFilename.isEmpty()) {
        // The dependency rule is written for the output's file name, and standard output has none
        // to offer.
        if (toStdout) {
            library.message(ZvString(ZvLatin1String("Unable to write depfile when outputting to stdout!\n")));
            return 1;
        }
        ZvByteArray contents;
        // The rule is built in memory first, so a refused path ends the run before the depfile
        // itself is touched.
        ZvBuffer buffer(&contents);
        buffer.open(ZvIODevice::WriteOnly | ZvIODevice::Text);
        ZvString refused;
        if (!writeDependencyFile(buffer, library.listDataFiles(), outFilename, &refused)) {
            library.message(zvFormatMessage(
                "RESPACK: Error: A path with a character make cannot read cannot go into depfile %1: %2\n",
                { depFilename, refused }));
            // The output was opened above and may have been created by that, so a failure from
            // here on has to put it back as well as return 1.
            removeFailedOutput(outFile, outputTaken);
            return 1;
        }
        ZvReplacingWriter writer(depFilename);
        if (!writer.write(contents)) {
            library.message(zvFormatMessage("Unable to open depfile %1 for writing: %2\n",
                                            { depFilename, writer.errorString() }));
            removeFailedOutput(outFile, outputTaken);
            return 1;
        }
    }

    // Without --temp this object stays unnamed and unopened, and is still handed to writeOutput.
    ZvFile tempFile;
    if (!tempFilename.isEmpty()) {
        tempFile.setFileName(tempFilename);
        // Opened for reading only, so the file has to exist already, and without Text so that its
        // bytes arrive unchanged. By now a Pass2 output has been truncated, which is why
        // isSameFile was consulted before the output was opened.
        if (!tempFile.open(ZvIODevice::ReadOnly)) {
            library.message(zvFormatMessage("Unable to open temporary file %1 for reading: %2\n",
                                            { tempFilename, tempFile.errorString() }));
            removeFailedOutput(outFile, outputTaken);
            return 1;
        }
    }

    // A false result is treated like the failures above: the output is dealt with by name and the
    // run returns 1.
    if (!library.writeOutput(outFile, tempFile, errorDevice)) {
        removeFailedOutput(outFile, outputTaken);
        return 1;
    }
    return 0;
}

// tscollect's run: the command line read from left to right, then the
// hand-over of project files to tscollect-pro, the projects of a JSON
// description, or the scan of the named sources and the update of the
// named catalogs.
#include "tscollect.h"

#include "catalogupdate.h"
#include "extractor.h"
#include "projectprocessing.h"
#include "scanners.h"
#include "trfunctions.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "pluralrules.h"
#include "projectdescription.h"
#include "resourcelist.h"
#include "siblingtool.h"
#include "tooltranslators.h"

#include "codecs/zvtextcodec.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"
#include "text/zvascii_p.h"
#include "tools/zvhash.h"

// Filled at the start of runTsCollect, before the usage text or a request needs it.
ZvString defaultSourceExtensions;

void printUsage()
{
    const ZvString usage = zvCollectTr(
        "Usage:\n"
        "    tscollect [options] [project-file]...\n"
        "    tscollect [options] [source-file|path|@lst-file]... -ts ts-files|@lst-file\n"
        "\n"
        "tscollect is part of Vela's Lexicon tool chain. It extracts translatable\n"
        "messages from Vela UI files, C++, Java and JavaScript/VelaScript source code.\n"
        "Extracted messages are stored in textual translation source files (typically\n"
        "Vela TS XML). New and modified messages can be merged into existing TS files.\n"
        "\n"
        "Passing .pro files to tscollect is deprecated.\n"
        "Please use the tscollect-pro tool instead.\n"
        "\n"
        "Options:\n"
        "    -help  Display this information and exit.\n"
        "    -no-obsolete\n"
        "           Drop all obsolete and vanished strings.\n"
        "    -extensions <ext>[,<ext>]...\n"
        "           Process files with the given extensions only.\n"
        "           The extension list must be separated with commas, not with whitespace.\n"
        "           Default: '%1'.\n"
        "    -pluralonly\n"
        "           Only include plural form messages.\n"
        "    -silent\n"
        "           Do not explain what is being done.\n"
        "    -no-sort\n"
        "           Do not sort contexts in TS files.\n"
        "    -no-recursive\n"
        "           Do not recursively scan directories.\n"
        "    -recursive\n"
        "           Recursively scan directories (default).\n"
        "    -I <includepath> or -I<includepath>\n"
        "           Additional location to look for include files.\n"
        "           May be specified multiple times.\n"
        "    -locations {absolute|relative|none}\n"
        "           Specify/override how source code references are saved in TS files.\n"
        "           Guessed from existing TS files if not specified.\n"
        "           Default is absolute for new files.\n"
        "    -no-ui-lines\n"
        "           Do not record line numbers in references to UI files.\n"
        "    -disable-heuristic {sametext|similartext|number}\n"
        "           Disable the named merge heuristic. Can be specified multiple times.\n"
        "    -project <filename>\n"
        "           Name of a file containing the project's description in JSON format.\n"
        "           Such a file may be generated from a .pro file using the specwalker tool.\n"
        "    -pro <filename>\n"
        "           Name of a .pro file. Useful for files with .pro file syntax but\n"
        "           different file suffix. Projects are recursed into and merged.\n"
        "           This option is deprecated. Use the tscollect-pro tool instead.\n"
        "    -pro-out <directory>\n"
        "           Virtual output directory for processing subsequent .pro files.\n"
        "    -pro-debug\n"
        "           Trace processing .pro files. Specify twice for more verbosity.\n"
        "    -source-language <language>[_<region>]\n"
        "           Specify the language of the source strings for new files.\n"
        "           Defaults to POSIX if not specified.\n"
        "    -target-language <language>[_<region>]\n"
        "           Specify the language of the translations for new files.\n"
        "           Guessed from the file name if not specified.\n"
        "    -tr-function-alias <function>{+=,=}<alias>[,<function>{+=,=}<alias>]...\n"
        "           With +=, recognize <alias> as an alternative spelling of <function>.\n"
        "           With  =, recognize <alias> as the only spelling of <function>.\n"
        "           Available <function>s (with their currently defined aliases) are:\n"
        "             %2\n"
        "    -ts <ts-file>...\n"
        "           Specify the output file(s). This will override the TRANSLATIONS.\n"
        "    -version\n"
        "           Display the version of tscollect and exit.\n"
        "    @lst-file\n"
        "           Read additional file names (one per line) or includepaths (one per\n"
        "           line, and prefixed with -I) from lst-file.\n");
    // The separator repeats the indentation in front of %2, so that the listed functions line up.
    // The listing shows the table as it is now, so aliases given before -help appear in it.
    printToStdout(zvCollectArg(usage, defaultSourceExtensions,
                               trFunctionAliases.listing().join(ZvLatin1String("\n             "))));
}

namespace {

// The mode says what a plain file argument means. It starts with sources, and -ts and -xts change
// it; no option leads back, so sources have to come before the first of these.
enum ArgumentMode { SourceArguments, TargetCatalogArguments, SupplementaryCatalogArguments };

bool is(const ZvString &argument, const char *option)
{
    return argument == ZvLatin1String(option);
}

ZvString cleanAbsolutePath(const ZvString &name)
{
    return ZvDir::cleanPath(ZvFileInfo(name).absoluteFilePath());
}

bool hasSuffix(const ZvString &name, const char *suffix, Vela::CaseSensitivity cs = Vela::CaseInsensitive)
{
    return name.endsWith(ZvLatin1String(suffix), cs);
}

// The names given (arguments, list file lines) whose bytes are not text in
// the local encoding, by the text they were read as: such a file cannot be
// opened by that text, and is not missing either.
ZvHash<ZvString, ZvByteArray> &undecodableNames()
{
    // Being local to the function, the table is created at its first use and then lasts for the
    // whole run. readName fills it and addSourceEntry looks names up in it.
    static ZvHash<ZvString, ZvByteArray> names;
    return names;
}

ZvString readName(const ZvByteArray &bytes)
{
    const ZvString name = ZvString::fromLocal8Bit(bytes.constData(), bytes.size());
    // Decoding and encoding again must give the same bytes. If it does not, the text cannot name
    // the file, and the original bytes are kept for the message.
    if (name.toLocal8Bit() != bytes)
        undecodableNames().insert(name, bytes);
    return name;
}

// What the command line gathers before the work starts.
struct ZvCollectRequest
{
    ExtractorFlags flags = zvDefaultExtractorFlags;
    ZvStringList targetFiles;
    ZvStringList supplementaryFiles;
    ZvStringList projectFiles;
    ZvString projectDescriptionFile;
    // Kept apart from the file name, because the name given may be an empty text and must still
    // count as a description.
    bool hasProjectDescription = false;
    ZvStringList sourceFiles;
    ZvStringList resourceFiles;
    ZvStringList includePath;
    ZvString targetLanguage;
    ZvString sourceLanguage;
    // The raw list from the command line or the default; addDirectory turns it into the set below
    // when the first directory is met.
    ZvString extensionText;
    ZvSet<ZvString> extensions;
    bool recursive = true;
    // Directories with a trailing slash, one for each directory walked or file named; they go into
    // the conversion options.
    ZvSet<ZvString> projectRoots;
    ZvMultiHash<ZvString, ZvString> sourcesByName;
    ArgumentMode mode = SourceArguments;
    // Counts the arguments that give the run something to do. At zero, collect prints the usage
    // text instead; options such as -silent and files after -xts do not count.
    int workCount = 0;
};

// Printed, then the run ends with status 1.
constexpr int CommandLineError = 1;

// The entries of one file argument: itself, or the lines of a list file.
// Answers false (after the message) when the run must end.
bool fileArgumentEntries(const ZvString &argument, ZvCollectRequest &request, ZvStringList *entries)
{
    // A plain argument is its own single entry and was already passed through readName at the
    // start of the run; lines of a list file are read through it below.
    if (!argument.startsWith(ZvChar('@'))) {
        entries->append(argument);
        return true;
    }
    const ZvString listFile = argument.mid(1);
    ZvFile file(listFile);
    if (!file.open(ZvIODevice::ReadOnly)) {
        printToStderr(zvCollectTr("tscollect error: List file '%1' is not readable.\n").arg(listFile));
        return false;
    }
    while (!file.atEnd()) {
        ZvByteArray bytes = file.readLine().trimmed();
        const int nul = bytes.indexOf('\0');
        // The name ends at the first NUL byte, as a name from the command line would.
        if (nul >= 0)
            bytes.truncate(nul);
        const ZvString line = readName(bytes);
        // Include paths are accepted in a list file in any argument mode and go straight to the
        // request, not to the entries. The path must follow on the same line, since each line
        // stands alone.
        if (line.startsWith(ZvLatin1String("-I"))) {
            if (line.size() == 2) {
                printToStderr(zvCollectTr("The -I option should be followed by a path.\n"));
                return false;
            }
            request.includePath.append(line.mid(2));
            continue;
        }
        entries->append(line);
    }
    return true;
}

bool hasCatalogExtension(const ZvString &name)
{
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        if (name.endsWith(ZvChar('.') + format.extension, Vela::CaseInsensitive))
            return true;
    }
    return false;
}

void addDirectory(const ZvString &directory, ZvCollectRequest &request)
{
    if (request.flags & FlagVerbose)
        printToStdout(zvCollectTr("Scanning directory '%1'...\n").arg(directory));
    const ZvString absolute = ZvDir::cleanPath(ZvFileInfo(directory).absoluteFilePath());
    request.projectRoots.insert(absolute + ZvChar('/'));
    // The set is built once, so -extensions has to come before the first directory; given later,
    // it changes nothing for the directories.
    if (request.extensions.isEmpty())
        request.extensions = zvSourceExtensionSet(request.extensionText);
    // Without AllDirs the listing holds no directories, so collectFilesRecursively stays at one
    // level. As arguments are handled from left to right, -no-recursive and -recursive affect just
    // the directories named after them.
    ZvFlags<ZvDir::Filter> filter = ZvFlags<ZvDir::Filter>(ZvDir::Files) | ZvDir::NoSymLinks;
    if (request.recursive)
        filter |= ZvFlags<ZvDir::Filter>(ZvDir::AllDirs) | ZvDir::NoDot | ZvDir::NoDotDot;
    // The length has no trailing slash, so it is the position of the slash that follows the
    // directory in the paths found, which is where zvAddSourceNames stops.
    const int base = absolute.size();
    for (const ZvFileInfo &found : collectFilesRecursively(ZvDir(absolute), request.extensions, filter)) {
        const ZvString path = ZvDir::cleanPath(found.absoluteFilePath());
        // Resource lists are not scanned themselves: addResourceListFiles later replaces them with
        // the files they name.
        if (hasSuffix(path, ".zvrc")) {
            request.resourceFiles.append(path);
            continue;
        }
        request.sourceFiles.append(path);
        // These kinds have scanners of their own in scanSourceFiles and stay out of the name
        // index; they are still added to the sources above.
        static const char *const notIndexed[] = { ".java", ".jui", ".ui", ".js", ".zvs", ".zvml" };
        bool indexed = true;
        for (const char *suffix : notIndexed) {
            if (hasSuffix(path, suffix, Vela::CaseSensitive))
                indexed = false;
        }
        if (indexed)
            zvAddSourceNames(request.sourcesByName, path, base);
    }
}

// One entry in source mode; false (after the message) ends the run.
bool addSourceEntry(const ZvString &entry, ZvCollectRequest &request)
{
    const ZvFileInfo info(entry);
    if (!info.exists()) {
        // A name that failed the encoding check cannot be found by its text even if the file is
        // there, so it gets its own message, showing the original bytes in escaped form.
        const auto undecodable = undecodableNames().constFind(entry);
        if (undecodable != undecodableNames().constEnd()) {
            printToStderr(zvCollectTr("tscollect error: File '%1' cannot be read: its name is not valid in the "
                                      "local encoding.\n")
                              .arg(ZvString::fromLatin1(VelaPrivate::escapedNonAscii(undecodable.value()))));
            return false;
        }
        printToStderr(zvCollectTr("tscollect error: File '%1' does not exist.\n").arg(entry));
        return false;
    }
    // The suffix is tested before the kind of entry, so even a directory whose name ends in ".pro"
    // is taken as a project file.
    if (hasSuffix(entry, ".pro") || hasSuffix(entry, ".pri")) {
        request.projectFiles.append(cleanAbsolutePath(entry));
    } else if (info.isDir()) {
        addDirectory(entry, request);
    } else {
        const ZvString path = cleanAbsolutePath(entry);
        if (hasSuffix(path, ".zvrc"))
            request.resourceFiles.append(path);
        else
            request.sourceFiles.append(path);
        // A file named by itself makes its own directory a root, but is not entered in the name
        // index, which only directory walks fill.
        ZvString root = info.absolutePath();
        root += ZvChar('/');
        request.projectRoots.insert(root);
    }
    return true;
}

// A list file is read completely before any of its entries is handled, and its entries all fall
// under the mode in force at that point. Entries handled before a failing one stay in the request,
// but a false answer ends the run.
bool addFileArgument(const ZvString &argument, ZvCollectRequest &request)
{
    ZvStringList entries;
    if (!fileArgumentEntries(argument, request, &entries))
        return false;
    switch (request.mode) {
    case TargetCatalogArguments:
        ++request.workCount;
        for (const ZvString &entry : entries) {
            if (!hasCatalogExtension(entry)) {
                printToStderr(zvCollectTr("tscollect error: File '%1' has no recognized extension.\n").arg(entry));
                return false;
            }
            const ZvFileInfo info(entry);
            // A catalog that does not exist yet is accepted, since the update can create it. One
            // that exists but cannot be written is left out with a warning, and the run goes on
            // with the others.
            if (!info.exists() || info.isWritable()) {
                request.targetFiles.append(info.absoluteFilePath());
            } else {
                printToStderr(zvCollectTr("tscollect warning: For some reason, '%1' is not writable.\n").arg(entry));
            }
        }
        return true;
    case SupplementaryCatalogArguments:
        // Supplementary catalogs are taken as given, with no check of extension or existence here,
        // and do not count as work.
        request.supplementaryFiles += entries;
        return true;
    case SourceArguments:
        ++request.workCount;
        for (const ZvString &entry : entries) {
            if (!addSourceEntry(entry, request))
                return false;
        }
        return true;
    }
    return true;
}

// Reads the resource lists into the source files.
void addResourceListFiles(ZvCollectRequest &request)
{
    for (const ZvString &fileName : request.resourceFiles) {
        // A list that does not exist is skipped without a message; one that exists but cannot be
        // opened is reported, and the next one is tried.
        if (!ZvFileInfo(fileName).exists())
            continue;
        ZvFile file(fileName);
        if (!file.open(ZvIODevice::ReadOnly)) {
            printToStderr(zvCollectArg(zvCollectTr("tscollect error: Can not read %1: %2\n"), fileName,
                                       file.errorString()));
            continue;
        }
        const ZvByteArray bytes = file.readAll();
        // Only the bytes up to the first NUL are decoded, because the data is passed without its
        // length.
        const ResourceListResult result = readResourceListFile(fileName, ZvString::fromLocal8Bit(bytes.constData()));
        if (!result.errorText.isEmpty()) {
            printToStderr(zvCollectArg(zvCollectTr("tscollect error: %1:%2: %3\n"), fileName,
                                       ZvString::number(result.line), result.errorText));
        }
        // Files found are added even when the list had an error. Neither kind of problem here
        // changes the exit status.
        request.sourceFiles += result.files;
    }
}

// The part of the run after the command line: its exit status.
int collect(ZvCollectRequest &request, const ZvStringList &args)
{
    // The order of the checks matters: nothing to do comes first, then the hand-over of project
    // files, which wins over both a JSON description and plain sources.
    if (request.workCount == 0) {
        printUsage();
        return 1;
    }
    if (!request.targetLanguage.isEmpty() && request.targetFiles.size() != 1) {
        printToStderr(zvCollectTr("tscollect warning: -target-language usually only makes sense with exactly one TS "
                                  "file.\n"));
    }
    if (!request.projectFiles.isEmpty()) {
        // The other tool gets the whole command line except the program name, so it reads every
        // option again itself. What was gathered here is not used, and the status returned after
        // the call is 0.
        runSiblingTool(ZvString(ZvLatin1String("tscollect-pro")), args.mid(1));
        return 0;
    }

    bool failed = false;
    if (!request.hasProjectDescription) {
        // An empty target list is no error: the sources are still scanned, so their problems get
        // reported.
        if (request.targetFiles.isEmpty())
            printToStderr(zvCollectTr("tscollect warning: no TS files specified. Only diagnostics will be "
                                      "produced.\n"));
        Catalog fetched;
        ConversionOptions options;
        options.sourceIsUtf16 = false;
        options.noUiLines = request.flags & FlagNoUiLines;
        options.projectRoots = request.projectRoots;
        options.includePath = request.includePath;
        options.sourcesByName = request.sourcesByName;
        // This must come before the scan, because it appends to the source files that the scan is
        // given.
        addResourceListFiles(request);
        scanSourceFiles(fetched, request.sourceFiles, options);
        updateCatalogFiles(fetched, request.targetFiles, request.supplementaryFiles, request.sourceLanguage,
                           request.targetLanguage, request.flags, failed);
        return failed ? 1 : 0;
    }

    ZvString errorText;
    const ProjectDescriptions projects = readProjectDescription(request.projectDescriptionFile, errorText);
    // An error text and an empty list of projects are separate cases: the description could not be
    // used, or it was read but holds no project.
    if (!errorText.isEmpty()) {
        printToStderr(zvCollectTr("tscollect error: %1\n").arg(errorText));
        return 1;
    }
    if (projects.isEmpty()) {
        printToStderr(zvCollectTr("tscollect error: Could not find project descriptions in %1.\n")
                          .arg(request.projectDescriptionFile));
        return 1;
    }
    // A description brings its own sources and include paths, so any from the command line are
    // refused instead of being merged or ignored.
    if (!request.sourceFiles.isEmpty() || !request.resourceFiles.isEmpty() || !request.includePath.isEmpty()) {
        printToStderr(zvCollectTr("tscollect error: Both project and source files / include paths specified.\n"));
        return 1;
    }
    const RequestedLanguages languages{ request.sourceLanguage, request.targetLanguage };
    // Without targets from the command line there is no parent catalog, and each project goes by
    // its own translations. The failure flag is shared, so one failed update makes the whole run
    // fail while the later projects are still handled.
    if (request.targetFiles.isEmpty()) {
        for (const ProjectDescription &project : projects)
            processProjectDescriptions(languages, request.flags, project, true, false, nullptr, failed);
    } else {
        // With targets named, all projects collect into this one catalog. The complaint is on, so
        // a sub-project with its own translations is left out with a warning, and the named
        // catalogs are updated once, after the last project.
        Catalog fetched;
        for (const ProjectDescription &project : projects)
            processProjectDescriptions(languages, request.flags, project, true, true, &fetched, failed);
        if (!failed) {
            updateCatalogFiles(fetched, request.targetFiles, request.supplementaryFiles, request.sourceLanguage,
                               request.targetLanguage, request.flags, failed);
        }
    }
    return failed ? 1 : 0;
}

// Reads the command line; -1 when the work is to go on, else the exit status.
int readArguments(const ZvStringList &args, ZvCollectRequest &request)
{
    // Options take effect as they are met, so their place matters: an error or -help ends the
    // reading at once, and what stands after it is never looked at. The first argument is the
    // program name and is skipped.
    for (int i = 1; i < args.size(); ++i) {
        const ZvString &arg = args.at(i);
        const bool hasParameter = i + 1 < args.size();
        // The option's parameter, or its message and the end of the run.
        auto parameter = [&](const char *missing, ZvString *value) {
            // The next argument is taken whatever it looks like: "-project -silent" reads
            // "-silent" as the file name. Advancing the loop's own index keeps the parameter from
            // being read again as an argument.
            if (!hasParameter) {
                printToStderr(zvCollectTr(missing));
                return false;
            }
            *value = args.at(++i);
            return true;
        };
        ZvString value;
        if (is(arg, "-help") || is(arg, "--help") || is(arg, "-h")) {
            printUsage();
            return 0;
        } else if (is(arg, "-list-languages")) {
            printToStdout(pluralRulesListing());
            return 0;
        } else if (is(arg, "-pluralonly")) {
            request.flags |= FlagPluralOnly;
        } else if (is(arg, "-noobsolete") || is(arg, "-no-obsolete")) {
            request.flags |= FlagNoObsolete;
        } else if (is(arg, "-silent")) {
            // The complement is taken of the flags type, so that just this bit is cleared; a later
            // -verbose sets it again.
            request.flags &= ~ExtractorFlags(FlagVerbose);
        } else if (is(arg, "-pro-debug")) {
        } else if (is(arg, "-project")) {
            if (!parameter("The option -project requires a parameter.\n", &value))
                return CommandLineError;
            // A second -project is refused, whereas a repeated language option simply replaces the
            // earlier value.
            if (request.hasProjectDescription) {
                printToStderr(zvCollectTr("The option -project must appear only once.\n"));
                return CommandLineError;
            }
            request.hasProjectDescription = true;
            request.projectDescriptionFile = value;
            ++request.workCount;
        } else if (is(arg, "-target-language")) {
            if (!parameter("The option -target-language requires a parameter.\n", &request.targetLanguage))
                return CommandLineError;
        } else if (is(arg, "-source-language")) {
            if (!parameter("The option -source-language requires a parameter.\n", &request.sourceLanguage))
                return CommandLineError;
        } else if (is(arg, "-disable-heuristic")) {
            if (!parameter("The option -disable-heuristic requires a parameter.\n", &value))
                return CommandLineError;
            // Heuristics start as the default flags set them, and each use of this option clears
            // one bit, so several can be turned off by repeating it.
            if (is(value, "sametext")) {
                request.flags &= ~ExtractorFlags(FlagSameTextHeuristic);
            } else if (is(value, "similartext")) {
                request.flags &= ~ExtractorFlags(FlagSimilarTextHeuristic);
            } else if (is(value, "number")) {
                request.flags &= ~ExtractorFlags(FlagNumberHeuristic);
            } else {
                printToStderr(zvCollectTr("Invalid heuristic name passed to -disable-heuristic.\n"));
                return CommandLineError;
            }
        } else if (is(arg, "-locations")) {
            if (!parameter("The option -locations requires a parameter.\n", &value))
                return CommandLineError;
            if (is(value, "none")) {
                request.flags |= FlagNoLocations;
            } else if (is(value, "relative")) {
                request.flags |= FlagRelativeLocations;
            } else if (is(value, "absolute")) {
                request.flags |= FlagAbsoluteLocations;
            } else {
                printToStderr(zvCollectTr("Invalid parameter passed to -locations.\n"));
                return CommandLineError;
            }
        } else if (is(arg, "-no-ui-lines")) {
            request.flags |= FlagNoUiLines;
        } else if (is(arg, "-verbose")) {
            request.flags |= FlagVerbose;
        } else if (is(arg, "-no-recursive")) {
            request.recursive = false;
        } else if (is(arg, "-recursive")) {
            request.recursive = true;
        } else if (is(arg, "-no-sort") || is(arg, "-nosort")) {
            request.flags |= FlagNoSort;
        } else if (is(arg, "-version")) {
            printToStdout(zvCollectTr("tscollect version %1\n").arg(ZvLatin1String("5.15.8")));
            return 0;
        } else if (is(arg, "-ts")) {
            request.mode = TargetCatalogArguments;
        } else if (is(arg, "-xts")) {
            request.mode = SupplementaryCatalogArguments;
        } else if (is(arg, "-extensions")) {
            if (!parameter("The -extensions option should be followed by an extension list.\n",
                           &request.extensionText))
                return CommandLineError;
        } else if (is(arg, "-tr-function-alias")) {
            if (!parameter("The -tr-function-alias option should be followed by a list of function=alias "
                           "mappings.\n",
                           &value))
                return CommandLineError;
            // The change goes into the process-wide table at once, so mappings from several uses
            // of the option add up in their order. The message has already been printed on
            // failure.
            if (!parseTrFunctionAliasOption(value))
                return CommandLineError;
        } else if (is(arg, "-pro")) {
            if (!parameter("The -pro option should be followed by a filename of .pro file.\n", &value))
                return CommandLineError;
            // Unlike a ".pro" file named as a plain argument, this one is not checked for
            // existence or suffix; having it in the list is enough for the hand-over in collect.
            request.projectFiles.append(cleanAbsolutePath(value));
            ++request.workCount;
        } else if (is(arg, "-pro-out")) {
            // The directory is consumed so that it is not taken for a source, but it is not
            // stored: it matters to tscollect-pro, which receives the full arguments.
            if (!parameter("The -pro-out option should be followed by a directory name.\n", &value))
                return CommandLineError;
        } else if (arg.startsWith(ZvLatin1String("-I"))) {
            // Both "-I path" and "-Ipath" are accepted; exactly two characters mean that the path
            // is the next argument.
            if (arg.size() == 2) {
                if (!parameter("The -I option should be followed by a path.\n", &value))
                    return CommandLineError;
                request.includePath.append(value);
            } else {
                request.includePath.append(arg.mid(2));
            }
        } else if (arg.startsWith(ZvChar('-')) && arg.size() > 1) {
            // A single "-" is not an option: it fails the length test and is handled as a file
            // argument.
            printToStderr(zvCollectTr("Unrecognized option '%1'.\n").arg(arg));
            return CommandLineError;
        } else if (!addFileArgument(arg, request)) {
            return CommandLineError;
        }
    }
    return -1;
}

} // namespace

// Sets up the process in a fixed order, reads the arguments and, unless they already settle the
// exit status, does the work.
int runTsCollect(int argc, char **argv)
{
    // The codec has to be in place before the first native name is decoded, which happens for the
    // arguments below.
    ZvTextCodec::installLocaleCodec();
    // A fixed seed keeps the order of hashed containers the same from run to run; it is set before
    // the application object and the request create any.
    zvSetGlobalZvHashSeed(0);
    ZvCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        readName(ZvByteArray(argv[i]));
    // Both translators are locals of this function, so they stay alive for every message printed
    // until it returns.
    ZvTranslator lexiconTranslator;
    ZvTranslator velaTranslator;
    zvInstallToolTranslators(lexiconTranslator, velaTranslator);

    defaultSourceExtensions = ZvString(ZvLatin1String("java,jui,ui,c,c++,cc,cpp,cxx,ch,h,h++,hh,hpp,hxx,js,zvs,"
                                                      "zvml,zvrc"));
    // This status stands when no argument was given: the usage text is then printed as for -help,
    // but the run counts as failed.
    int status = 1;
    const ZvStringList args = ZvCoreApplication::arguments();
    if (args.size() < 2) {
        printUsage();
    } else {
        ZvCollectRequest request;
        request.extensionText = defaultSourceExtensions;
        status = readArguments(args, request);
        // A negative status from readArguments means that nothing has ended the run yet; 0 and
        // above are final and skip the work.
        if (status < 0)
            status = collect(request, args);
    }
    // Output that did not reach standard output is a failed run.
    if (!zvFlushCollectOutput() && status == 0)
        status = 1;
    return status;
}

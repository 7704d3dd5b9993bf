// tscompile's run: options, the hand-over of project files to tscompile-pro,
// project descriptions, and one compact catalog per input or one for all.
#include "tscompile.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "siblingtool.h"
#include "tooltranslators.h"

#include "codecs/zvtextcodec.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvoutputfile.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"
#include "tools/zvhash.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Looks the text up under the context "TsCompile", which translation catalogs for this tool must
// use too. Translated results need the translators that runTsCompile installs first.
ZvString tr(const char *sourceText)
{
    return ZvCoreApplication::translate("TsCompile", sourceText);
}

// Converts to the locale's encoding and takes the length from the converted bytes, since that can
// differ from the number of characters. The flush keeps normal output and errors in the order they
// were written when both go to one terminal.
void write(std::FILE *stream, const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void printOut(const ZvString &text)
{
    write(stdout, text);
}

void printErr(const ZvString &text)
{
    write(stderr, text);
}

void printUsage()
{
    printOut(tr("Usage:\n"
                "    tscompile [options] -project project-file\n"
                "    tscompile [options] ts-files [-zvm zvm-file]\n\n")
             + tr("tscompile is part of Vela's Lexicon tool chain. It can be used as a\n"
                  "stand-alone tool to convert XML-based translations files in the TS\n"
                  "format into the 'compiled' ZVM format used by ZvTranslator objects.\n\n"
                  "Passing .pro files to tscompile is deprecated.\n"
                  "Please use the tscompile-pro tool instead, or use cobble's tscompile.prf\n"
                  "feature.\n\n")
             + tr("Options:\n"
                  "    -help  Display this information and exit\n"
                  "    -idbased\n"
                  "           Use IDs instead of source strings for message keying\n"
                  "    -compress\n"
                  "           Compress the ZVM files\n"
                  "    -nounfinished\n"
                  "           Do not include unfinished translations\n"
                  "    -removeidentical\n"
                  "           If the translated text is the same as\n"
                  "           the source text, do not include the message\n")
             + tr("    -markuntranslated <prefix>\n"
                  "           If a message has no real translation, use the source text\n"
                  "           prefixed with the given string instead\n"
                  "    -project <filename>\n"
                  "           Name of a file containing the project's description in JSON format.\n"
                  "           Such a file may be generated from a .pro file using the specwalker tool.\n"
                  "    -silent\n"
                  "           Do not explain what is being done\n"
                  "    -version\n"
                  "           Display the version of tscompile and exit\n"));
}

bool isOption(const ZvString &argument, const char *option)
{
    return argument == ZvLatin1String(option);
}

} // namespace

// Only the end of the name counts, in any case: "APP.PRO" is a project file, "app.pro.ts" is not.
// Included project files (.pri) are treated alike.
bool isProjectFileName(const ZvString &fileName)
{
    return fileName.endsWith(ZvLatin1String(".pro"), Vela::CaseInsensitive)
        || fileName.endsWith(ZvLatin1String(".pri"), Vela::CaseInsensitive);
}

// Splits the list in two and keeps the order in both: from "a.ts", "b.pro", "c.ts" it returns
// "b.pro" and leaves "a.ts", "c.ts" in *fileNames.
ZvStringList extractProjectFileArguments(ZvStringList *fileNames)
{
    ZvStringList projectFiles;
    ZvStringList others;
    for (const ZvString &fileName : *fileNames) {
        if (isProjectFileName(fileName))
            projectFiles.append(fileName);
        else
            others.append(fileName);
    }
    *fileNames = others;
    return projectFiles;
}

// Swaps the extension of a registered catalog format for ".zvm"; with "ts" registered, "app_de.ts"
// becomes "app_de.zvm". A name with no registered extension keeps all of its text and gets ".zvm"
// added.
ZvString compiledFileName(const ZvString &inputName)
{
    ZvString name = inputName;
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        const ZvString suffix = ZvChar('.') + format.extension;
        if (name.endsWith(suffix)) {
            name.chop(suffix.size());
            // One suffix at most is removed; going on could strip a second one from what is left
            // of the name.
            break;
        }
    }
    return name + ZvLatin1String(".zvm");
}

// Walks the project tree depth first, listing a project's own files before those of its
// sub-projects. Files named more than once stay in the list as often as they are named.
ZvStringList collectProjectTranslationFiles(const ProjectDescriptions &projects, bool topLevel)
{
    ZvStringList result;
    for (const ProjectDescription &project : projects) {
        // A project without a translations entry counts the same as one with an empty list.
        ZvStringList files = project.translations ? *project.translations : ZvStringList();
        files += collectProjectTranslationFiles(project.subProjects, false);
        // Sub-projects are visited with topLevel false, so the warning comes once for a top-level
        // project, and only when its whole tree names no file.
        if (topLevel && files.isEmpty()) {
            printErr(tr("tscompile warning: Met no 'TRANSLATIONS' entry in project file '%1'\n")
                         .arg(project.filePath));
        }
        result += files;
    }
    return result;
}

// Loads into the catalog it is given, which may already hold messages: runTsCompile calls it
// repeatedly on one catalog when all inputs go into one output. Options are local, so messages
// about one file never show up again with the next.
bool loadCatalogFile(Catalog &catalog, const ZvString &fileName)
{
    ConversionOptions options;
    const bool ok = catalog.load(fileName, options, ZvString(ZvLatin1String("auto")));
    if (ok) {
        // Errors noted during a load that succeeded are only warnings and go to standard output; a
        // failed load reports on standard error.
        if (!options.errors.isEmpty())
            printOut(options.errorText());
    } else {
        printErr(tr("tscompile error: %1").arg(options.errorText()));
    }
    return ok;
}

// Takes the catalog through duplicates, optional removal, normalizing and compiling, then replaces
// the output file. The catalog is used up, so a caller must not read it afterwards. False means
// that the reason has been printed already.
bool compileCatalogToFile(Catalog &&catalog, const ZvString &outputName, ConversionOptions &options,
                          bool removeIdentical)
{
    // Duplicates are settled before messages equal to their source are removed, so the removal
    // sees only what this step leaves.
    catalog.reportDuplicates(catalog.resolveDuplicates(), outputName, options.verbose);

    if (options.verbose)
        printOut(tr("Updating '%1'...\n").arg(outputName));

    if (removeIdentical) {
        if (options.verbose)
            printOut(tr("Removing translations equal to source text in '%1'...\n").arg(outputName));
        catalog.stripIdenticalSourceTranslations();
    }

    // Opening for appending meets the refusals of opening for writing but
    // truncates nothing: the old file stays until the new one replaces it.
    const bool existed = zvOutputNameTaken(outputName);
    {
        // Whether the name was taken is recorded before this, because the probe itself may create
        // the file. The enclosing block ends the probe's life before the writer opens the same
        // name.
        ZvFile probe(outputName);
        if (!zvOpenOutputFile(probe, ZvIODevice::WriteOnly)) {
            printErr(catalogArg2(tr("tscompile error: cannot create '%1': %2\n"), outputName,
                                 probe.errorString()));
            return false;
        }
    }

    catalog.normalizeTranslations(options, outputName);
    // What the writer's warnings call the file.
    options.targetFileName = outputName;
    // The catalog is not used again: its messages go as the releaser takes
    // them, and the file's blocks are written as they are, never joined.
    ZvList<ZvByteArray> parts;
    bool ok = compileZvm(std::move(catalog), options, &parts);

    ZvString failure;
    if (ok) {
        // The writer takes an array of blocks, so the list is copied into a vector, whose elements
        // lie side by side; the list is then emptied as it has no further use.
        const std::vector<ZvByteArray> pieces(parts.cbegin(), parts.cend());
        parts = ZvList<ZvByteArray>();
        ZvReplacingWriter writer(outputName);
        if (!writer.write(pieces.data(), int(pieces.size()))) {
            ok = false;
            failure = writer.errorString();
            // The message below ends in %2 without a line end, so the writer's error brings its
            // own; the text from options is used as it is.
            failure += ZvChar('\n');
        }
    } else {
        failure = options.errorText();
    }

    if (ok) {
        if (!options.errors.isEmpty())
            printOut(options.errorText());
    } else {
        printErr(catalogArg2(tr("tscompile error: cannot save '%1': %2"), outputName, failure));
        // The empty file of the probe goes again when nothing came of it.
        zvRemoveFailedOutput(outputName, existed);
    }
    // The same options serve every output of a run. Without this, the messages of one file would
    // be printed again after the next.
    options.clearErrors();
    return ok;
}

// Reads the options, then takes one of three ways: hand over to tscompile-pro, compile each input
// to a file of its own, or merge all inputs into the one named by -zvm. Returns 0 on success and 1
// on wrong usage or a failed load or save.
int runTsCompile(int argc, char **argv)
{
    ZvTextCodec::installLocaleCodec();
    // A fixed seed keeps the iteration order of hashes from changing between runs, so equal input
    // can give equal output.
    zvSetGlobalZvHashSeed(0);
    ZvCoreApplication app(argc, argv);
    // Declared after the application object, so both translators are destroyed before it, and they
    // live until the run ends.
    ZvTranslator lexiconTranslator;
    ZvTranslator velaTranslator;
    zvInstallToolTranslators(lexiconTranslator, velaTranslator);

    ConversionOptions options;
    options.verbose = true;
    ZvStringList inputFiles;
    ZvString outputFile;
    ZvString projectDescriptionFile;
    bool removeIdentical = false;
    Catalog shared;

    const ZvStringList args = ZvCoreApplication::arguments();
    // The first argument is the program's name, so a size of 1 means that nothing was given. This
    // counts as wrong usage and returns 1, while -help prints the same text and returns 0.
    if (args.size() <= 1) {
        printUsage();
        return 1;
    }

    // Arguments take effect from left to right: of -compress and -nocompress, or -silent and
    // -verbose, the last one wins, and -help or -version ends the run before later arguments are
    // looked at.
    for (int i = 1; i < args.size(); ++i) {
        const ZvString &argument = args.at(i);
        // False for the last argument. Options with a value check this before they step i forward,
        // which keeps args.at(++i) inside the list.
        const bool hasValue = i + 1 < args.size();
        if (isOption(argument, "-compress")) {
            options.saveMode = 1;
        } else if (isOption(argument, "-idbased")) {
            options.idBased = true;
        } else if (isOption(argument, "-nocompress")) {
            options.saveMode = 0;
        } else if (isOption(argument, "-removeidentical")) {
            removeIdentical = true;
        } else if (isOption(argument, "-nounfinished")) {
            options.ignoreUnfinished = true;
        } else if (isOption(argument, "-markuntranslated")) {
            if (!hasValue) {
                printUsage();
                return 1;
            }
            // The next argument is taken whatever it looks like, so a prefix may begin with "-".
            options.untranslatedPrefix = args.at(++i);
        } else if (isOption(argument, "-project")) {
            if (!hasValue) {
                printErr(tr("The option -project requires a parameter.\n"));
                return 1;
            }
            if (!projectDescriptionFile.isEmpty()) {
                printErr(tr("The option -project must appear only once.\n"));
                return 1;
            }
            projectDescriptionFile = args.at(++i);
        } else if (isOption(argument, "-silent")) {
            options.verbose = false;
        } else if (isOption(argument, "-verbose")) {
            options.verbose = true;
        } else if (isOption(argument, "-version")) {
            printOut(tr("tscompile version %1\n").arg(ZvLatin1String("5.15.8")));
            return 0;
        } else if (isOption(argument, "-zvm")) {
            if (!hasValue) {
                printUsage();
                return 1;
            }
            outputFile = args.at(++i);
        } else if (isOption(argument, "-help")) {
            printUsage();
            // Comes after all known options: anything else with a leading dash is refused instead
            // of being taken for an input file.
            return 0;
        } else if (argument.startsWith(ZvChar('-'))) {
            printUsage();
            return 1;
        } else {
            inputFiles.append(argument);
        }
    }

    if (inputFiles.isEmpty() && projectDescriptionFile.isEmpty()) {
        printUsage();
        return 1;
    }

    // A single project file among the inputs sends the whole command line over, before -project is
    // considered. The original arguments are passed on, since the call has just removed the
    // project files from inputFiles.
    if (!extractProjectFileArguments(&inputFiles).isEmpty()) {
        runSiblingTool(ZvString(ZvLatin1String("tscompile-pro")), args.mid(1));
        return 0;
    }

    if (!projectDescriptionFile.isEmpty()) {
        if (!inputFiles.isEmpty()) {
            printErr(tr("tscompile error: Do not specify TS files if -project is given.\n"));
            return 1;
        }
        ZvString errorText;
        const ProjectDescriptions projects = readProjectDescription(projectDescriptionFile, errorText);
        // The error text, not the returned list, tells whether reading failed; a description
        // without projects is no error.
        if (!errorText.isEmpty()) {
            printErr(tr("tscompile error: %1\n").arg(errorText));
            return 1;
        }
        // The list may be empty. Without -zvm the loop below then has nothing to do and the run
        // returns 0.
        inputFiles = collectProjectTranslationFiles(projects, true);
    }

    // Each input gets a catalog of its own and an output named after it. The first failure ends
    // the run; files written before it stay.
    if (outputFile.isEmpty()) {
        for (const ZvString &inputFile : inputFiles) {
            Catalog catalog;
            if (!loadCatalogFile(catalog, inputFile))
                return 1;
            if (!compileCatalogToFile(std::move(catalog), compiledFileName(inputFile), options, removeIdentical))
                return 1;
        }
        return 0;
    }

    for (const ZvString &inputFile : inputFiles) {
        // The index of the first message this file will add. If the first file leaves 10 messages
        // in the catalog, the second starts at 10, and the plural step below is told to begin
        // there.
        const int first = shared.messageCount();
        if (!loadCatalogFile(shared, inputFile))
            return 1;
        // Each file's plural forms follow its own rule: they are put in
        // the table's order before the next file brings another.
        ConversionOptions placing;
        placing.targetFileName = outputFile;
        shared.adoptTablePluralForms(placing, first);
        if (!placing.errors.isEmpty())
            printOut(placing.errorText());
    }
    // Duplicates between the inputs are resolved in this call, after all of them have been loaded.
    return compileCatalogToFile(std::move(shared), outputFile, options, removeIdentical) ? 0 : 1;
}

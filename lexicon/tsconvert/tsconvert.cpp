// tsconvert's run: the command line, the merge of the inputs (later files
// win), the filters in their fixed order, and the save.
#include "tsconvert.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "tooltranslators.h"

#include "codecs/zvtextcodec.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"
#include "text/zvregexp.h"
#include "tools/zvhash.h"

#include <cstdio>

namespace {

// The process exit codes. Their numbers are promised to callers in the "Return value" part of the
// usage text, so the two have to change together.
enum Status { Success = 0, CommandLineFailure = 1, ReadFailure = 2, WriteFailure = 3 };

// Looks the text up in the "TsConvert" context at the moment of the call, so a text follows the
// translators only once runTsConvert has installed them.
ZvString tr(const char *sourceText)
{
    return ZvCoreApplication::translate("TsConvert", sourceText);
}

// Encodes the text for the local 8-bit console and writes exactly that many bytes, without a
// terminator. The flush after every call keeps lines on the two streams in the order they were
// written.
void write(std::FILE *stream, const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Returns CommandLineFailure so that a parse error can print the usage and leave runTsConvert in
// one statement. The help option shares the text but ignores this result.
int printConverterUsage()
{
    // Each tr() piece is a separate lookup by its whole literal, so editing one piece affects the
    // translation of that piece alone. The "%1" in the first piece stays in place until all pieces
    // are joined.
    const ZvString usage = tr("\nUsage:\n"
                              "    tsconvert [options] <infile> [<infile>...]\n\n"
                              "tsconvert is part of Vela's Lexicon tool chain. It can be used as a\n"
                              "stand-alone tool to convert and filter translation data files.\n"
                              "The following file formats are supported:\n\n"
                              "%1\n"
                              "If multiple input files are specified, they are merged with\n"
                              "translations from later files taking precedence.\n\n"
                              "Options:\n"
                              "    -h\n"
                              "    -help  Display this information and exit.\n\n")
        + tr("    -i <infile>\n"
             "    -input-file <infile>\n"
             "           Specify input file. Use if <infile> might start with a dash.\n"
             "           This option can be used several times to merge inputs.\n"
             "           May be '-' (standard input) for use in a pipe.\n\n"
             "    -o <outfile>\n"
             "    -output-file <outfile>\n"
             "           Specify output file. Default is '-' (standard output).\n\n")
        + tr("    -if <informat>\n"
             "    -input-format <format>\n"
             "           Specify input format for subsequent <infile>s.\n"
             "           The format is auto-detected from the file name and defaults to 'ts'.\n\n"
             "    -of <outformat>\n"
             "    -output-format <outformat>\n"
             "           Specify output format. See -if.\n\n"
             "    -drop-tags <regexp>\n"
             "           Drop named extra tags when writing TS or XLIFF files.\n"
             "           May be specified repeatedly.\n\n")
        + tr("    -drop-translations\n"
             "           Drop existing translations and reset the status to 'unfinished'.\n\n"
             "    -source-language <language>[_<region>]\n"
             "           Specify/override the language of the source strings. Defaults to\n"
             "           POSIX if not specified and the file does not name it yet.\n\n")
        + tr("    -target-language <language>[_<region>]\n"
             "           Specify/override the language of the translation.\n"
             "           The target language is guessed from the file name if this option\n"
             "           is not specified and the file contents name no language yet.\n\n"
             "    -no-obsolete\n"
             "           Drop obsolete messages.\n\n"
             "    -no-finished\n"
             "           Drop finished messages.\n\n"
             "    -no-untranslated\n"
             "           Drop untranslated messages.\n\n")
        + tr("    -sort-contexts\n"
             "           Sort contexts in output TS file alphabetically.\n\n"
             "    -locations {absolute|relative|none}\n"
             "           Override how source code references are saved in TS files.\n"
             "           Default is absolute.\n\n"
             "    -no-ui-lines\n"
             "           Drop line numbers from references to UI files.\n\n"
             "    -verbose\n"
             "           be a bit more verbose\n\n"
             "Long options can be specified with only one leading dash, too.\n\n")
        + tr("Return value:\n"
             "    0 on success\n"
             "    1 on command line parse failures\n"
             "    2 on read failures\n"
             "    3 on write failures\n");
    // The format list goes in here, after the translation, so a newly registered format shows up
    // without a change to the text. The usage goes to standard output even after a parse error.
    write(stdout, usage.arg(converterFormatLines()));
    return CommandLineFailure;
}

// An exact, case-sensitive comparison. That is why "-o" and "-of", or "-i" and "-if", cannot be
// mistaken for each other whatever order they are tested in.
bool is(const ZvString &argument, const char *option)
{
    return argument == ZvLatin1String(option);
}

bool is(const ZvString &argument, const char *shortOption, const char *longOption)
{
    return is(argument, shortOption) || is(argument, longOption);
}

// Loads one input into the catalog and drops its duplicates; false after
// writing the load's lines to standard error.
bool loadInput(Catalog &catalog, const InputFileArgument &input, ConversionOptions &options, bool verbose)
{
    // Messages are collected in options and written here on a failure only. Whatever a successful
    // load leaves there waits for the check that follows normalizeTranslations.
    if (!catalog.load(input.fileName, options, input.format)) {
        write(stderr, options.errorText());
        return false;
    }
    // The argument is evaluated first, so the duplicates are already resolved in the catalog when
    // the report is made.
    catalog.reportDuplicates(catalog.resolveDuplicates(), input.fileName, verbose);
    return true;
}

} // namespace

// Pads the extension to five columns so the dashes line up: "ts" is followed by three spaces
// before the " - ". The descriptions are looked up in the "Lexicon" context, not in the one tr()
// uses.
ZvString converterFormatLines()
{
    ZvString lines;
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        lines += ZvString(ZvLatin1String("    %1 - %2\n"))
                     .arg(format.extension.leftJustified(5))
                     .arg(ZvCoreApplication::translate("Lexicon", format.description));
    }
    return lines;
}

// Reads the whole command line before it opens an input, so a bad option is reported before a file
// is read. Then come the loads and merges, the filters, the normalization and the save; the result
// is one of the Status values.
int runTsConvert(int argc, char **argv)
{
    ZvTextCodec::installLocaleCodec();
    // A fixed seed makes hash iteration order repeat from run to run, so output that depends on it
    // does not vary.
    zvSetGlobalZvHashSeed(0);
    ZvCoreApplication app(argc, argv);
    // Both translators are locals of this function, so they last through every later tr() call,
    // and they are destroyed before app because they are declared after it.
    ZvTranslator lexiconTranslator;
    ZvTranslator velaTranslator;
    zvInstallToolTranslators(lexiconTranslator, velaTranslator);

    ZvList<InputFileArgument> inputFiles;
    ZvString inputFormat = ZvString(ZvLatin1String("auto"));
    // A copy of the initial "auto". A later -if changes inputFormat alone and leaves the output
    // format as it is.
    ZvString outputFormat = inputFormat;
    ZvString outputFile;
    ZvString targetLanguage;
    ZvString sourceLanguage;
    bool dropTranslations = false;
    bool noObsolete = false;
    bool noFinished = false;
    bool noUntranslated = false;
    bool noUiLines = false;
    bool verbose = false;
    // Zero means that no -locations option was given; the test before setLocationMode relies on
    // it.
    int locations = 0;
    ConversionOptions options;

    ZvStringList args = ZvCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        // One dash is taken off, so "--verbose" is read as "-verbose". A lone "--" becomes "-" and
        // ends at the usage text. Values fetched by takeValue skip this step and keep both dashes.
        if (args.at(i).startsWith(ZvLatin1String("--")))
            args[i].remove(0, 1);
        const ZvString argument = args.at(i);
        // Every option below that takes a value reads it from here.
        const auto takeValue = [&](ZvString *value) {
            // Advances the loop's own index, so the value is not looked at again as an option. It
            // may start with a dash, which is how "-i -" names standard input. With nothing left
            // it returns false and the caller prints the usage.
            if (++i >= args.size())
                return false;
            *value = args.at(i);
            return true;
        };

        if (is(argument, "-o", "-output-file")) {
            if (!takeValue(&outputFile))
                return printConverterUsage();
        } else if (is(argument, "-of", "-output-format")) {
            if (!takeValue(&outputFormat))
                return printConverterUsage();
        } else if (is(argument, "-i", "-input-file")) {
            ZvString fileName;
            if (!takeValue(&fileName))
                return printConverterUsage();
            // The format is stored with the file as it stands now. With "-if X a -if Y b", a is
            // read as X and b as Y; an -if after the last file changes nothing.
            inputFiles.append(InputFileArgument{ fileName, inputFormat });
        } else if (is(argument, "-if", "-input-format")) {
            if (!takeValue(&inputFormat))
                return printConverterUsage();
        } else if (is(argument, "-drop-tag", "-drop-tags")) {
            ZvString pattern;
            if (!takeValue(&pattern))
                return printConverterUsage();
            // The writers would quietly drop nothing for a broken pattern.
            const ZvRegExp check(pattern);
            if (!check.isValid()) {
                ZvString message = catalogArg2(tr("Invalid regular expression '%1': %2"), pattern,
                                               check.errorString());
                message += ZvChar('\n');
                write(stderr, message);
                return printConverterUsage();
            }
            // Patterns add up over repeated options, whereas for an option with a single value the
            // last one given wins.
            options.dropTags.append(pattern);
        } else if (is(argument, "-drop-translations")) {
            dropTranslations = true;
        } else if (is(argument, "-target-language")) {
            if (!takeValue(&targetLanguage))
                return printConverterUsage();
        } else if (is(argument, "-source-language")) {
            if (!takeValue(&sourceLanguage))
                return printConverterUsage();
        } else if (argument.startsWith(ZvLatin1String("-h"))) {
            // A prefix test, so any argument starting with "-h" that no earlier branch took asks
            // for help. The usage function's failure code is dropped because help that was asked
            // for is a success.
            printConverterUsage();
            return Success;
        } else if (is(argument, "-no-obsolete")) {
            noObsolete = true;
        } else if (is(argument, "-no-finished")) {
            noFinished = true;
        } else if (is(argument, "-no-untranslated")) {
            noUntranslated = true;
        } else if (is(argument, "-sort-contexts")) {
            options.sortContexts = true;
        } else if (is(argument, "-locations")) {
            ZvString value;
            if (!takeValue(&value))
                return printConverterUsage();
            if (is(value, "absolute"))
                locations = Catalog::Absolute;
            else if (is(value, "relative"))
                locations = Catalog::Relative;
            else if (is(value, "none"))
                locations = Catalog::None;
            else
                return printConverterUsage();
        } else if (is(argument, "-no-ui-lines")) {
            noUiLines = true;
        } else if (is(argument, "-verbose")) {
            verbose = true;
        } else if (argument.startsWith(ZvChar('-'))) {
            // Unknown options end here, and so does a bare "-": standard input has to be named
            // through -i.
            return printConverterUsage();
        } else {
            inputFiles.append(InputFileArgument{ argument, inputFormat });
        }
    }

    if (inputFiles.isEmpty())
        return printConverterUsage();

    // The first input is loaded straight into result and becomes the base of the merge.
    Catalog result;
    const ZvString guessedLanguage = Catalog::guessLanguageCodeFromFileName(inputFiles.first().fileName);
    result.setLanguageCode(guessedLanguage);
    if (!loadInput(result, inputFiles.first(), options, verbose))
        return ReadFailure;
    // Readers set the language even when the file names none; the guess
    // from the file name is only meant to give way to a named one.
    if (result.languageCode().isEmpty())
        result.setLanguageCode(guessedLanguage);
    // Starts at 1 because input 0 is already in result. Inputs are merged one by one in
    // command-line order, and a failed load ends the run before anything is saved.
    for (int i = 1; i < inputFiles.size(); ++i) {
        Catalog next;
        if (!loadInput(next, inputFiles.at(i), options, verbose))
            return ReadFailure;
        // Forms that follow two different rules meet in the table's order.
        if (next.statedPluralRule() != result.statedPluralRule()) {
            options.targetFileName = outputFile.isEmpty() ? ZvString(ZvLatin1String("stdout")) : outputFile;
            // An input without a language borrows the one of the result, so that both catalogs
            // have one to go by when they take over the table's forms. Both are converted before
            // the merge mixes their messages.
            if (next.languageCode().isEmpty())
                next.setLanguageCode(result.languageCode());
            result.adoptTablePluralForms(options);
            next.adoptTablePluralForms(options);
        }
        result.replaceSorted(next);
    }

    // Applied after the merge, so the override plays no part in comparing plural rules above, but
    // it is in place for the normalization and the save.
    if (!targetLanguage.isEmpty())
        result.setLanguageCode(targetLanguage);
    if (!sourceLanguage.isEmpty())
        result.setSourceLanguageCode(sourceLanguage);
    // The three strip filters look at the messages as they were loaded. Dropping translations
    // resets the status to unfinished, so if it ran earlier, -no-finished would find nothing left
    // to remove.
    if (noObsolete)
        result.stripObsoleteMessages();
    if (noFinished)
        result.stripFinishedMessages();
    if (noUntranslated)
        result.stripUntranslatedMessages();
    if (dropTranslations)
        result.dropTranslations();
    if (noUiLines)
        result.dropUiLines();
    if (locations)
        result.setLocationMode(Catalog::LocationMode(locations));

    // The result has the first input's language, so the warning names it.
    const ZvString &firstName = inputFiles.first().fileName;
    result.normalizeTranslations(options, firstName == ZvLatin1String("-") ? ZvString(ZvLatin1String("stdin"))
                                                                           : firstName);
    if (!options.errors.isEmpty()) {
        write(stderr, options.errorText());
        // Cleared after writing, or the check after the save would print the same lines a second
        // time.
        options.clearErrors();
    }

    // A save that succeeds may still have left messages out, with a warning each.
    const bool saved = result.save(outputFile, options, outputFormat);
    if (!options.errors.isEmpty())
        write(stderr, options.errorText());
    return saved ? Success : WriteFailure;
}

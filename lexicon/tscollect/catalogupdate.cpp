// updateCatalogFiles: each target catalog loaded (or begun), checked,
// merged with the fetched texts, cleaned up and saved in its format.
#include "catalogupdate.h"

#include "conversionoptions.h"
#include "pluralrules.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"

namespace {

// The format name passed to each load and save here.
ZvString autoFormat()
{
    return ZvString(ZvLatin1String("auto"));
}

} // namespace

// Loads the supplementary catalogs once and reuses them for each target. A file that cannot be
// loaded or saved sets failed and the work goes on with the next; failed is never set back to
// false, so the caller must initialise it.
void updateCatalogFiles(const Catalog &fetched, const ZvStringList &targetFiles,
                        const ZvStringList &supplementaryFiles, const ZvString &sourceLanguage,
                        const ZvString &targetLanguage, ExtractorFlags flags, bool &failed)
{
    // This is only a warning: the message still takes part in the merge.
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &message = fetched.message(i);
        if (!message.idRef().isEmpty() && message.sourceTextRef().isEmpty())
            printToStderr(zvCollectTr("tscollect warning: Message with id '%1' has no source.\n").arg(message.id()));
    }

    ZvList<Catalog> supplementary;
    for (const ZvString &fileName : supplementaryFiles) {
        ConversionOptions options;
        Catalog catalog;
        if (!catalog.load(fileName, options, autoFormat())) {
            printToStderr(options.errorText());
            failed = true;
            // The targets are still updated, just without the help of this catalog.
            continue;
        }
        catalog.resolveDuplicates();
        supplementary.append(catalog);
    }

    const bool verbose = flags & FlagVerbose;
    const ZvDir currentDirectory(ZvDir::currentPath());
    // Shared by all targets, so it is cleared after printing; otherwise the next target would show
    // these figures again.
    ZvString statistics;
    for (const ZvString &fileName : targetFiles) {
        const ZvString shownName = currentDirectory.relativeFilePath(fileName);
        ConversionOptions options;
        options.sortContexts = !(flags & FlagNoSort);
        Catalog catalog;
        const ZvFileInfo info(fileName);
        if (info.exists()) {
            if (!catalog.load(fileName, options, autoFormat())) {
                printToStderr(options.errorText());
                failed = true;
                // Leaves the target on disk as it is, since the save at the end of the loop is not
                // reached.
                continue;
            }
            catalog.resolveDuplicates();
            // Notes from a load that succeeded are dropped, so the reports below show only what
            // later steps add.
            options.clearErrors();
            // The language stored in an existing file wins over the one given, for target and
            // source alike.
            if (!targetLanguage.isEmpty() && targetLanguage != catalog.languageCode()) {
                printToStderr(zvCollectArg(zvCollectTr("tscollect warning: Specified target language '%1' disagrees "
                                                       "with existing file's language '%2'. Ignoring.\n"),
                                           targetLanguage, catalog.languageCode()));
            }
            if (!sourceLanguage.isEmpty() && sourceLanguage != catalog.sourceLanguageCode()) {
                printToStderr(zvCollectArg(zvCollectTr("tscollect warning: Specified source language '%1' disagrees "
                                                       "with existing file's language '%2'. Ignoring.\n"),
                                           sourceLanguage, catalog.sourceLanguageCode()));
            }
            // A file with translations is updated only if plural rules are known for its language.
            // Otherwise it is skipped unchanged, with a message but without setting failed. A file
            // with no translations passes whatever its language.
            if (catalog.hasTranslations()) {
                ZvLocale::Language language;
                ZvLocale::Country country;
                Catalog::languageAndCountry(catalog.languageCode(), &language, &country);
                if (!lookupPluralRules(language, country)) {
                    printToStderr(zvCollectTr("File %1 won't be updated: it contains translation but the target "
                                              "language is not recognized\n")
                                      .arg(fileName));
                    continue;
                }
            }
        } else {
            // A new file takes the language given, or else a guess from its name.
            catalog.setLanguageCode(targetLanguage.isEmpty() ? Catalog::guessLanguageCodeFromFileName(fileName)
                                                             : targetLanguage);
            if (!sourceLanguage.isEmpty())
                catalog.setSourceLanguageCode(sourceLanguage);
        }

        // Relative names are resolved against the directory of the catalog file. This has to come
        // before the merge, which compares references by file name and line.
        catalog.makeReferencesAbsolute(info.absoluteDir());
        // The first flag that is set decides, in this order; with none of them the catalog keeps
        // its own mode.
        if (flags & FlagNoLocations)
            catalog.setLocationMode(Catalog::None);
        else if (flags & FlagRelativeLocations)
            catalog.setLocationMode(Catalog::Relative);
        else if (flags & FlagAbsoluteLocations)
            catalog.setLocationMode(Catalog::Absolute);

        if (verbose)
            printToStdout(zvCollectTr("Updating '%1'...\n").arg(shownName));

        // A copy, because a catalog that stores no locations adds FlagNoLocations for its own
        // merge only, and the next target must start from the flags as given.
        ExtractorFlags mergeFlags = flags;
        if (catalog.locationMode() == Catalog::None)
            mergeFlags |= FlagNoLocations;
        Catalog merged = mergeCatalogs(catalog, fetched, supplementary, mergeFlags, statistics);
        if (verbose && !statistics.isEmpty()) {
            printToStdout(statistics);
            statistics.clear();
        }

        if (flags & FlagPluralOnly) {
            if (verbose)
                printToStdout(zvCollectTr("Stripping non plural forms in '%1'...\n").arg(shownName));
            merged.stripNonPluralForms();
        }
        // Stripping waits until the merge is over, so obsolete messages were still present while
        // its heuristics ran.
        if (flags & FlagNoObsolete)
            merged.stripObsoleteMessages();
        merged.dropContextCommentEntries();
        // Problems found here are printed and cleared at once, so that the report after saving
        // does not repeat them.
        merged.normalizeTranslations(options);
        if (!options.errors.isEmpty()) {
            printToStderr(options.errorText());
            options.clearErrors();
        }
        // A save that succeeds may still have left messages out, with a warning each.
        if (!merged.save(fileName, options, autoFormat()))
            failed = true;
        printToStderr(options.errorText());
    }
}

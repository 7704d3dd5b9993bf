// The source scanners and the dispatch that hands each collected file to
// the scanner of its kind. Every scanner adds the texts it finds to the
// fetched catalog and reports problems as error lines in the options (or,
// for a place in a source, at once on standard error); none ends the run.
#ifndef SCANNERS_H
#define SCANNERS_H

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvlist.h"
#include "tools/zvmultihash.h"
#include "tools/zvset.h"

class Catalog;
class ZvIODevice;
struct ConversionOptions;

// The per-file scanners answer true when the file was read to its end.
bool scanJavaFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options);
// The Java scanner over a text already read; the name goes into references.
bool zvScanJavaText(Catalog &fetched, const ZvString &text, const ZvString &fileName, ConversionOptions &options);
bool scanFormFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options);
// The form scanner over an open device; the options name the file.
bool zvScanFormDevice(Catalog &fetched, ZvIODevice &device, ConversionOptions &options);
bool scanScriptFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options);
bool scanZvmlFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options);
// A declarative document (uiMode) or script already read; false when it
// does not parse (its error text then is one entry of the options' errors).
// A script of at least twice runLength units is parsed a run of top-level
// statements (of at least runLength units) at a time, so that only one run's
// tree is held; the messages are the same as from one parse.
bool zvScanDeclarativeText(Catalog &fetched, const ZvString &code, const ZvString &fileName,
                           ConversionOptions &options, bool uiMode, int runLength = 1 << 19);
// All C and C++ files of one call together, in their order.
void scanCppFiles(Catalog &fetched, const ZvStringList &fileNames, ConversionOptions &options);

// Scans every file by its kind, then prints the collected error lines.
void scanSourceFiles(Catalog &fetched, const ZvStringList &fileNames, ConversionOptions &options);
// True when the name has a registered catalog extension; the catalog's
// messages then join the fetched ones untranslated (a failed load only adds
// its error lines).
bool absorbCatalogSource(Catalog &fetched, const ZvString &fileName, ConversionOptions &options);
// The files below the directory whose suffix is in the set, walking the
// directories the filter lists.
ZvList<ZvFileInfo> collectFilesRecursively(const ZvDir &directory, const ZvSet<ZvString> &extensions,
                                           ZvFlags<ZvDir::Filter> filter);
// The extension set of a comma-separated list: parts trimmed, one leading
// dot dropped, empty parts kept (they collect files without a suffix).
ZvSet<ZvString> zvSourceExtensionSet(const ZvString &extensionText);
// Enters a file found below a walked directory (whose absolute path is
// baseLength long) under its name and up to two directories above it, never
// under a part that reaches above the directory.
void zvAddSourceNames(ZvMultiHash<ZvString, ZvString> &sourcesByName, const ZvString &path, int baseLength);
// A string literal's C-style escapes resolved.
ZvString transcodeEscapes(const ZvString &text);

#endif // SCANNERS_H

// Which scanner reads a file, catalogs given as sources, the directory walk
// and the escapes of string literals.
#include "scanners.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"

#include "io/zvdiriterator.h"
#include "text/zvascii_p.h"

#include <sys/stat.h>
#include <vector>

namespace {

bool endsWith(const ZvString &name, const char *suffix)
{
    return name.endsWith(ZvLatin1String(suffix), Vela::CaseInsensitive);
}

} // namespace

// The suffix tests ignore case. Whatever no test claims and absorbCatalogSource does not take
// counts as C++, whatever its suffix, and is held back so that scanCppFiles gets all such names in
// one call after the other files.
void scanSourceFiles(Catalog &fetched, const ZvStringList &fileNames, ConversionOptions &options)
{
    ZvStringList cppFiles;
    for (const ZvString &fileName : fileNames) {
        if (endsWith(fileName, ".java"))
            scanJavaFile(fetched, fileName, options);
        else if (endsWith(fileName, ".ui") || endsWith(fileName, ".jui"))
            scanFormFile(fetched, fileName, options);
        else if (endsWith(fileName, ".js") || endsWith(fileName, ".zvs"))
            scanScriptFile(fetched, fileName, options);
        else if (endsWith(fileName, ".zvml"))
            scanZvmlFile(fetched, fileName, options);
        else if (!absorbCatalogSource(fetched, fileName, options))
            cppFiles.append(fileName);
    }
    scanCppFiles(fetched, cppFiles, options);
    if (!options.errors.isEmpty())
        printToStderr(options.errorText());
}

bool absorbCatalogSource(Catalog &fetched, const ZvString &fileName, ConversionOptions &options)
{
    ZvString extension;
    for (const CatalogFormat &format : Catalog::registeredFormats()) {
        if (fileName.endsWith(ZvChar('.') + format.extension, Vela::CaseInsensitive)) {
            extension = format.extension;
            break;
        }
    }
    // Answering false here sends the file on to the C++ scanner, so a failed load below must still
    // answer true.
    if (extension.isNull())
        return false;
    Catalog loaded;
    if (loaded.load(fileName, options, extension)) {
        for (int i = 0; i < loaded.messageCount(); ++i) {
            CatalogMessage message = loaded.message(i);
            // Only the source side of the message is wanted: without its translations, translator
            // comment and old type it enters the fetched catalog like a newly found text.
            message.setTranslations(ZvStringList());
            message.setTranslatorComment(ZvString());
            message.setType(CatalogMessage::Unfinished);
            fetched.absorbMessage(message, options);
        }
    }
    return true;
}

namespace {

// The bytes after the last full stop of a native name's last part.
ZvByteArray nativeSuffix(const ZvByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    const int dot = path.lastIndexOf('.');
    // The dot must lie in the last part: "a.d/file" has no suffix, "a/b.tar.gz" has "gz". With
    // neither a dot nor a slash both positions are -1 and the result is empty.
    return dot > slash ? path.mid(dot + 1) : ZvByteArray();
}

// Says which entries the listing passed over because their names are not
// text in the local encoding, where the walk would have taken them: files
// with a source suffix (symbolic links as the filter says) and, in a
// recursive walk, directories. No other name could reach the scanners.
void reportUnlisted(const std::vector<ZvByteArray> &unlisted, const ZvSet<ZvString> &extensions,
                    ZvFlags<ZvDir::Filter> filter)
{
    for (const ZvByteArray &path : unlisted) {
        struct stat info;
        const bool followLinks = !(filter & ZvDir::NoSymLinks);
        // When links are not followed, lstat describes the link itself, which is neither a
        // directory nor a regular file and so goes unreported. An entry that cannot be examined is
        // passed over.
        if ((followLinks ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info)) != 0)
            continue;
        const int slash = path.lastIndexOf('/');
        if (path.at(slash + 1) == '.' && !(filter & ZvDir::Hidden))
            continue;
        const bool wanted = S_ISDIR(info.st_mode)
            ? bool(filter & ZvDir::AllDirs)
            : S_ISREG(info.st_mode) && extensions.contains(ZvString::fromLocal8Bit(nativeSuffix(path)));
        if (!wanted)
            continue;
        printToStderr(zvCollectTr("tscollect warning: '%1' is left out: its name is not valid in the local "
                                  "encoding.\n")
                          .arg(ZvString::fromLatin1(VelaPrivate::escapedNonAscii(path))));
    }
}

} // namespace

ZvList<ZvFileInfo> collectFilesRecursively(const ZvDir &directory, const ZvSet<ZvString> &extensions,
                                           ZvFlags<ZvDir::Filter> filter)
{
    ZvList<ZvFileInfo> found;
    // The listing's own walk, so that what it passes over can be named.
    ZvList<ZvFileInfo> entries;
    // The iterator lists one level; the descent is the recursion below. Directories turn up only
    // when the filter asks for them, so the filter alone decides whether the walk is recursive. It
    // must leave out "." and "..", or the recursion would enter them again.
    ZvDirIterator it(directory.path(), ZvStringList{ ZvString(ZvLatin1String("*")) }, filter);
    while (it.hasNext()) {
        it.next();
        entries.append(it.fileInfo());
    }
    // The iterator is asked for the names it passed over only after the loop has run it to its
    // end.
    reportUnlisted(it.unlistedNativePaths(), extensions, filter);
    for (const ZvFileInfo &entry : entries) {
        if (entry.isDir())
            found += collectFilesRecursively(ZvDir(entry.absoluteFilePath()), extensions, filter);
        else if (extensions.contains(entry.suffix()))
            found.append(entry);
    }
    return found;
}

ZvSet<ZvString> zvSourceExtensionSet(const ZvString &extensionText)
{
    ZvSet<ZvString> extensions;
    // For example "cpp, .h," gives "cpp", "h" and the empty extension.
    for (ZvString extension : extensionText.split(ZvChar(','), Vela::KeepEmptyParts)) {
        extension = extension.trimmed();
        if (extension.startsWith(ZvChar('.')))
            extension.remove(0, 1);
        extensions.insert(extension);
    }
    return extensions;
}

void zvAddSourceNames(ZvMultiHash<ZvString, ZvString> &sourcesByName, const ZvString &path, int baseLength)
{
    // Each round moves one slash to the left and enters the longer tail. For "/p/a/b/c.cpp" with
    // base length 2 the slashes at 6, 4 and 2 give "c.cpp", "b/c.cpp" and "a/b/c.cpp"; for
    // "/p/c.cpp" the first slash is already at 2, so "c.cpp" is the one key.
    int slash = path.size();
    for (int keys = 0; keys < 3 && slash > 0; ++keys) {
        slash = path.lastIndexOf(ZvChar('/'), slash - 1);
        if (slash < 0)
            break;
        sourcesByName.insert(path.mid(slash + 1), path);
        if (slash <= baseLength)
            break;
    }
}

namespace {

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

ZvString transcodeEscapes(const ZvString &text)
{
    // The work is done on UTF-8 bytes because octal and \x escapes stand for single bytes:
    // "\xc3\xa9" yields two bytes that the final decoding joins into one character.
    const ZvByteArray bytes = text.toUtf8();
    const char *data = bytes.constData();
    const int size = bytes.size();
    // Not null, so that an empty result is an empty text.
    ZvByteArray out("");
    out.reserve(size);
    int i = 0;
    while (i < size) {
        const char c = data[i];
        if (c != '\\') {
            out.append(c);
            ++i;
            continue;
        }
        // A lone backslash at the end of the text is dropped.
        if (i + 1 == size)
            break;
        const char d = data[i + 1];
        i += 2;
        switch (d) {
        // A backslash before a line feed joins the two lines, so neither character is kept.
        case '\n':
            break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            uint value = uint(d - '0');
            // At most three octal digits belong to the escape: "\1012" is 65, the letter A,
            // followed by the text "2". The mask below cuts "\777", which is 511, to 255.
            for (int digits = 1; digits < 3 && i < size && isOctalDigit(data[i]); ++digits, ++i)
                value = value * 8 + uint(data[i] - '0');
            out.append(char(value & 0xff));
            break;
        }
        case 'x': case 'u': case 'U': {
            // Every hexadecimal digit that follows; a value beyond 32 bits counts as 0.
            zvuint64 value = 0;
            bool overflow = false;
            for (; i < size && VelaPrivate::hexDigitValue(data[i]) >= 0; ++i) {
                // The value is at most 32 bits wide before each step, so the 64-bit product cannot
                // wrap. After an overflow the remaining digits are still consumed; otherwise they
                // would appear as text.
                if (!overflow) {
                    value = value * 16 + zvuint64(VelaPrivate::hexDigitValue(data[i]));
                    overflow = value > 0xffffffffu;
                }
            }
            if (overflow)
                value = 0;
            if (d == 'x') {
                out.append(char(value & 0xff));
            } else {
                // Unlike \x, which adds a raw byte, these escapes add a character in its UTF-8
                // form.
                const ZvChar character(ushort(value & 0xffff));
                out.append(ZvString(character).toUtf8());
            }
            break;
        }
        case 'a': out.append('\a'); break;
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'n': out.append('\n'); break;
        case 'r': out.append('\r'); break;
        case 't': out.append('\t'); break;
        case 'v': out.append('\v'); break;
        default:
            // This covers the escaped backslash and quotes as well as unknown escapes: the
            // backslash goes and the character stays. For a character of several bytes this is its
            // first byte, and the others follow as plain text.
            out.append(d);
            break;
        }
    }
    return ZvString::fromUtf8(out);
}

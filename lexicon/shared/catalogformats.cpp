// The format registry and the loading and saving of catalog files through it.
#include "catalog.h"

#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zvbuffer.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvoutputfile.h"
#include "io/zvreplacingwriter.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// Before the first record of the same file type with a greater priority;
// equal priorities keep the order of registration.
void insertFormat(ZvList<CatalogFormat> &formats, const CatalogFormat &format)
{
    for (int i = 0; i < formats.size(); ++i) {
        const CatalogFormat &other = formats.at(i);
        if (other.fileType == format.fileType && other.priority > format.priority) {
            formats.insert(i, format);
            return;
        }
    }
    formats.append(format);
}

// The built-in formats, registered here in one place and in this order, so
// that the registry never depends on the order of static initialisation.
// A format without loader or saver is reported as such by load and save.
ZvList<CatalogFormat> builtinFormats()
{
    const struct
    {
        const char *extension;
        const char *description;
        CatalogFormat::FileType fileType;
        int priority;
        CatalogFormat::LoadFunction loader;
        CatalogFormat::SaveFunction saver;
    } builtins[] = {
        { "zvm", "Compiled Vela translations", CatalogFormat::Binary, 0, loadZvm, saveZvm },
        { "zvph", "Vela Lexicon 'Phrase Book'", CatalogFormat::Source, 0, loadZvph, saveZvph },
        { "po", "GNU Gettext localization files", CatalogFormat::Source, 1, loadPo, savePo },
        { "pot", "GNU Gettext localization template files", CatalogFormat::Source, -1, loadPo, savePot },
        { "ts", "Vela translation sources", CatalogFormat::Source, 0, loadTs, saveTs },
        { "xlf", "XLIFF localization files", CatalogFormat::Source, 1, loadXliff, saveXliff },
    };
    ZvList<CatalogFormat> formats;
    for (const auto &builtin : builtins) {
        CatalogFormat format;
        format.extension = ZvString::fromLatin1(builtin.extension);
        format.description = builtin.description;
        format.fileType = builtin.fileType;
        format.priority = builtin.priority;
        format.loader = builtin.loader;
        format.saver = builtin.saver;
        insertFormat(formats, format);
    }
    return formats;
}

ZvList<CatalogFormat> &registry()
{
    static ZvList<CatalogFormat> formats = builtinFormats();
    return formats;
}

const CatalogFormat *findFormat(const ZvString &extension)
{
    for (const CatalogFormat &format : registry()) {
        if (format.extension == extension)
            return &format;
    }
    return nullptr;
}

bool isStandardStream(const ZvString &fileName)
{
    return fileName.isEmpty() || fileName == ZvLatin1String("-");
}

ZvString text(const char *latin1)
{
    return ZvString::fromLatin1(latin1);
}

// What the error texts call an output without a name.
ZvString outputName(const ZvString &fileName)
{
    return fileName.isEmpty() ? text("stdout") : fileName;
}

// The error number that reading descriptor fd would meet at once: 0 for one
// that is open for reading.
int unreadableDescriptorError(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1)
        return errno;
    return (flags & O_ACCMODE) == O_WRONLY ? EBADF : 0;
}

// The registered format that the name or the format argument selects; an
// error line (with the argument as given) when there is none.
const CatalogFormat *formatFor(const ZvString &fileName, const ZvString &format, ConversionOptions &options,
                               ZvString *guessed)
{
    *guessed = Catalog::guessFormat(fileName, format);
    const CatalogFormat *found = findFormat(*guessed);
    if (!found)
        options.appendError(catalogArg2(text("Unknown format %1 for file %2"), format, fileName));
    return found;
}

} // namespace

ZvString catalogTr(const char *sourceText)
{
    return ZvCoreApplication::translate("Lexicon", sourceText);
}

ZvString catalogArg2(const ZvString &format, const ZvString &a, const ZvString &b)
{
    const VelaPrivate::ZvStringViewArg first{ ZvStringView(a) };
    const VelaPrivate::ZvStringViewArg second{ ZvStringView(b) };
    const VelaPrivate::ArgBase *args[] = { &first, &second };
    return VelaPrivate::argToZvString(ZvStringView(format), 2, args);
}

ZvString catalogArg3(const ZvString &format, const ZvString &a, const ZvString &b, const ZvString &c)
{
    const VelaPrivate::ZvStringViewArg first{ ZvStringView(a) };
    const VelaPrivate::ZvStringViewArg second{ ZvStringView(b) };
    const VelaPrivate::ZvStringViewArg third{ ZvStringView(c) };
    const VelaPrivate::ArgBase *args[] = { &first, &second, &third };
    return VelaPrivate::argToZvString(ZvStringView(format), 3, args);
}

const Catalog &withTablePluralForms(const Catalog &catalog, Catalog &copy, ConversionOptions &options)
{
    if (catalog.statedPluralRule().isNull())
        return catalog;
    copy = catalog;
    copy.adoptTablePluralForms(options);
    return copy;
}

ZvString characterCode(ushort c)
{
    return ZvString::number(int(c), 16).toUpper().rightJustified(4, ZvChar('0'));
}

ZvString leftOutWarning(const char *format, ushort c, const CatalogMessage &message,
                        const ConversionOptions &options)
{
    // The message named with its control characters spelled out, so that
    // the line does not act on the terminal it is shown on.
    const ZvString description = describeMessage(message);
    ZvString visible;
    for (int i = 0; i < description.size(); ++i) {
        const ushort unit = description.at(i).unicode();
        if (unit < 0x20) {
            visible += ZvLatin1String("\\x");
            visible += ZvString::number(int(unit), 16);
        } else {
            visible += ZvChar(unit);
        }
    }
    return catalogArg2(catalogTr(format).arg(characterCode(c)), visible, options.targetFileName);
}

const ZvString &ZvReferenceNames::nameOf(const ZvString &fileName)
{
    if (!m_known || fileName != m_fileName) {
        m_known = true;
        m_fileName = fileName;
        m_name = m_options.targetDirectory.relativeFilePath(fileName);
        m_name.replace(ZvChar('\\'), ZvChar('/'));
    }
    return m_name;
}

void Catalog::registerFormat(const CatalogFormat &format)
{
    insertFormat(registry(), format);
}

ZvList<CatalogFormat> Catalog::registeredFormats()
{
    return registry();
}

ZvString Catalog::guessFormat(const ZvString &fileName, const ZvString &format)
{
    if (format != ZvLatin1String("auto"))
        return format;
    for (const CatalogFormat &candidate : registry()) {
        if (fileName.endsWith(ZvChar('.') + candidate.extension, Vela::CaseInsensitive))
            return candidate.extension;
    }
    return text("ts");
}

bool Catalog::load(const ZvString &fileName, ConversionOptions &options, const ZvString &format)
{
    options.sourceDirectory = ZvFileInfo(fileName).absoluteDir();
    options.sourceFileName = fileName;

    ZvFile file;
    if (!isStandardStream(fileName)) {
        file.setFileName(fileName);
        if (!file.open(ZvIODevice::ReadOnly)) {
            options.appendError(catalogArg2(text("Cannot open %1: %2"), fileName, file.errorString()));
            return false;
        }
    } else if (!file.open(stdin, ZvIODevice::ReadOnly, ZvFileDevice::DontCloseHandle)) {
        options.appendError(text("Cannot open stdin!? (%1)").arg(file.errorString()));
        return false;
    } else if (const int error = unreadableDescriptorError(fileno(stdin))) {
        // A closed standard input opens like any other and then reads as empty.
        options.appendError(text("Cannot open stdin!? (%1)").arg(ZvSystemError::stdString(error)));
        return false;
    }

    ZvString guessed;
    const CatalogFormat *loadFormat = formatFor(fileName, format, options, &guessed);
    if (!loadFormat)
        return false;
    if (!loadFormat->loader) {
        options.appendError(text("No loader for format %1 found").arg(guessed));
        return false;
    }
    // Every reader's plural messages are known by their file, those of
    // readers that count lines by their line too.
    const int first = m_messages.size();
    const bool loaded = loadFormat->loader(*this, file, options);
    const ZvString shownName = isStandardStream(fileName) ? text("stdin") : fileName;
    for (int i = first; i < m_messages.size(); ++i) {
        if (m_messages.at(i).isPlural())
            noteReadPlace(m_messages.at(i), shownName, -1);
    }
    return loaded;
}

// The saver writes into memory; only a complete result replaces the file, so
// a failing saver or a full disk leaves the old catalog as it was.
bool Catalog::save(const ZvString &fileName, ConversionOptions &options, const ZvString &format) const
{
    ZvString guessed;
    const CatalogFormat *saveFormat = formatFor(fileName, format, options, &guessed);
    if (!saveFormat)
        return false;
    if (!saveFormat->saver) {
        options.appendError(text("Cannot save %1 files").arg(guessed));
        return false;
    }

    ZvFile output;
    bool created = false;
    if (isStandardStream(fileName)) {
        if (!output.open(stdout, ZvIODevice::WriteOnly, ZvFileDevice::DontCloseHandle)) {
            options.appendError(text("Cannot open stdout!? (%1)").arg(output.errorString()));
            return false;
        }
    } else {
        // Opening for appending meets the same refusals as opening for
        // writing, but truncates nothing: the old contents stay until replaced.
        created = !zvOutputNameTaken(fileName);
        output.setFileName(fileName);
        if (!zvOpenOutputFile(output, ZvIODevice::WriteOnly)) {
            options.appendError(catalogArg2(text("Cannot create %1: %2"), fileName, output.errorString()));
            return false;
        }
        output.close();
    }

    options.targetDirectory = ZvFileInfo(fileName).absoluteDir();
    options.targetFileName = outputName(fileName);
    ZvByteArray contents;
    ZvBuffer buffer(&contents);
    buffer.open(ZvIODevice::WriteOnly);
    bool ok = saveFormat->saver(*this, buffer, options);
    buffer.close();

    if (output.isOpen()) {
        if (ok && (output.write(contents) != contents.size() || !output.flush())) {
            options.appendError(catalogArg2(text("Cannot write %1: %2"), outputName(fileName), output.errorString()));
            ok = false;
        }
        return ok;
    }
    if (ok) {
        ZvReplacingWriter writer(fileName);
        if (!writer.write(contents)) {
            options.appendError(catalogArg2(text("Cannot write %1: %2"), fileName, writer.errorString()));
            ok = false;
        }
    }
    // The empty file made by the probe above goes again when nothing came of it.
    if (!ok)
        zvRemoveFailedOutput(fileName, !created);
    return ok;
}

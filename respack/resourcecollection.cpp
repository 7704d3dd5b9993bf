#include "resourcecompiler.h"

#include "resourceentry.h"

#include "io/zvdir.h"
#include "io/zvdiriterator.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "serialization/zvxmlstreamreader.h"
#include "text/zvascii_p.h"
#include "text/zvlocale.h"
#include "tools/zvvector.h"

#include <algorithm>
#include <cstdio>
#include <vector>

bool ResourceCompiler::readCollections(bool listMode, ZvIODevice &errorDevice)
{
    reset();
    m_errorDevice = &errorDevice;
    m_listMode = listMode;
    m_refusedFile = false;

    if (m_verboseMode) {
        message(zvFormatMessage("Processing %1 files [listMode=%2]\n",
                                { ZvString::number(m_inputFiles.size()), ZvString::number(int(listMode)) }));
    }

    for (ZvString fileName : m_inputFiles) {
        ZvFile file;
        ZvString basePath;
        bool opened;
        if (fileName == ZvLatin1String("-")) {
            fileName = ZvString(ZvLatin1String("(stdin)"));
            basePath = ZvDir::currentPath();
            file.setFileName(fileName);
            opened = file.open(stdin, ZvIODevice::ReadOnly);
        } else {
            basePath = ZvFileInfo(fileName).path();
            file.setFileName(fileName);
            opened = file.open(ZvIODevice::ReadOnly);
        }
        if (!opened) {
            message(zvFormatMessage("Unable to open %1 for reading: %2\n", { fileName, file.errorString() }));
            return false;
        }
        if (m_verboseMode)
            message(zvFormatMessage("Interpreting %1\n", { fileName }));
        if (!interpretCollection(&file, fileName, basePath, listMode))
            return false;
    }
    // A file beyond the output's limits would be missing from the output
    // without a trace in the exit status.
    return listMode || !m_refusedFile;
}

bool ResourceCompiler::interpretCollection(ZvIODevice *device, const ZvString &collectionName,
                                           ZvString currentPath, bool listMode)
{
    m_listMode = listMode;
    if (!currentPath.isEmpty() && !currentPath.endsWith(ZvChar('/')))
        currentPath += ZvChar('/');

    ZvXmlStreamReader reader(device);
    std::vector<CollectionTag> tokens;
    ZvString prefix;
    ZvLocale::Language language = ZvLocale::C;
    ZvLocale::Country country = ZvLocale::AnyCountry;
    ZvString alias;
    bool haveAlias = false;
    CompressionAlgorithm compressionAlgorithm = m_compressionAlgorithm;
    int compressionLevel = m_compressionLevel;
    int compressionThreshold = m_compressionThreshold;
    const Vocabulary &v = m_vocabulary;

    while (!reader.atEnd()) {
        const ZvXmlStreamReader::TokenType t = reader.readNext();
        switch (t) {
        case ZvXmlStreamReader::TokenElementStart: {
            const ZvStringRef name = reader.name();
            if (name == v.tagRoot) {
                if (!tokens.empty())
                    reader.raiseError(ZvString(ZvLatin1String("expected <RESPACK> tag")));
                else
                    tokens.push_back(RootTag);
            } else if (name == v.tagResource) {
                if (tokens.empty() || tokens.back() != RootTag) {
                    reader.raiseError(ZvString(ZvLatin1String("unexpected <RESOURCE> tag")));
                } else {
                    tokens.push_back(ResourceTag);
                    const ZvXmlStreamAttributes attributes = reader.attributes();
                    language = ZvLocale::C;
                    country = ZvLocale::AnyCountry;
                    const ZvStringRef lang = attributes.value(v.attributeLang);
                    if (!lang.isNull()) {
                        const ZvString attribute = lang.toString();
                        const ZvLocale lvalue(attribute);
                        language = lvalue.language();
                        country = attribute.size() == 2 ? ZvLocale::AnyCountry : lvalue.country();
                    }
                    const ZvStringRef prefixValue = attributes.value(v.attributePrefix);
                    prefix = prefixValue.isNull() ? ZvString() : prefixValue.toString();
                    if (!prefix.startsWith(ZvChar('/')))
                        prefix.insert(0, ZvChar('/'));
                    if (!prefix.endsWith(ZvChar('/')))
                        prefix += ZvChar('/');
                }
            } else if (name == v.tagFile) {
                if (tokens.empty() || tokens.back() != ResourceTag) {
                    reader.raiseError(ZvString(ZvLatin1String("unexpected <FILE> tag")));
                } else {
                    tokens.push_back(FileTag);
                    const ZvXmlStreamAttributes attributes = reader.attributes();
                    const ZvStringRef aliasValue = attributes.value(v.attributeAlias);
                    haveAlias = !aliasValue.isNull();
                    alias = haveAlias ? aliasValue.toString() : ZvString();

                    compressionAlgorithm = m_compressionAlgorithm;
                    compressionLevel = m_compressionLevel;
                    compressionThreshold = m_compressionThreshold;

                    ZvString errorString;
                    const ZvStringRef algorithmValue = attributes.value(v.attributeCompressionAlgorithm);
                    if (!algorithmValue.isNull())
                        compressionAlgorithm = compressionAlgorithmFromName(ZvStringView(algorithmValue), &errorString);
                    const ZvStringRef levelValue = attributes.value(v.attributeCompress);
                    if (errorString.isEmpty() && !levelValue.isNull())
                        compressionLevel = compressionLevelFromText(compressionAlgorithm, levelValue.toString(), &errorString);
                    const ZvStringRef thresholdValue = attributes.value(v.attributeThreshold);
                    if (!thresholdValue.isNull())
                        compressionThreshold = thresholdValue.toString().toInt();
                    if (!errorString.isEmpty())
                        reader.raiseError(errorString);
                }
            } else {
                reader.raiseError(zvFormatMessage("unexpected tag: %1", { name.toString() }));
            }
            break;
        }
        case ZvXmlStreamReader::TokenElementEnd: {
            const ZvStringRef name = reader.name();
            CollectionTag expected;
            if (name == v.tagRoot)
                expected = RootTag;
            else if (name == v.tagResource)
                expected = ResourceTag;
            else if (name == v.tagFile)
                expected = FileTag;
            else
                break;
            if (!tokens.empty() && tokens.back() == expected)
                tokens.pop_back();
            else
                reader.raiseError(ZvString(ZvLatin1String("unexpected closing tag")));
            break;
        }
        case ZvXmlStreamReader::TokenCharacters: {
            if (reader.isWhitespace())
                break;
            if (tokens.empty() || tokens.back() != FileTag) {
                reader.raiseError(ZvString(ZvLatin1String("unexpected text")));
                break;
            }
            const ZvString fileName = reader.text().toString();
            if (fileName.isEmpty())
                message(zvFormatMessage("RESPACK: Warning: Null node in XML of '%1'\n", { collectionName }));

            if (!haveAlias) {
                alias = fileName;
                haveAlias = true;
            }
            alias = ZvDir::cleanPath(alias);
            while (alias.startsWith(ZvLatin1String("../")))
                alias.remove(0, 3);
            alias = ZvDir::cleanPath(m_resourceRoot) + prefix + alias;

            ZvString absFileName = fileName;
            if (ZvDir::isRelativePath(absFileName))
                absFileName.insert(0, currentPath);
            const ZvFileInfo file(absFileName);
            if (file.isDir()) {
                if (!alias.endsWith(ZvChar('/')))
                    alias += ZvChar('/');
                ZvStringList filePaths;
                ZvDirIterator it(ZvDir(absFileName), ZvDirIterator::FollowSymlinks | ZvDirIterator::Subdirectories);
                while (it.hasNext()) {
                    it.next();
                    const ZvString name = it.fileName();
                    if (name == ZvLatin1String(".") || name == ZvLatin1String(".."))
                        continue;
                    filePaths.append(it.filePath());
                }
                // Names the local encoding cannot carry could not be opened
                // again by name: say which are left out.
                for (const ZvByteArray &unlisted : it.unlistedNativePaths())
                    message(zvFormatMessage("RESPACK: Warning: '%1': '%2' is left out: its name is not valid in the "
                                            "local encoding\n",
                                            { collectionName, ZvString::fromLatin1(VelaPrivate::escapedNonAscii(unlisted)) }));
                std::sort(filePaths.begin(), filePaths.end());
                for (const ZvString &filePath : filePaths) {
                    const ZvFileInfo child(filePath);
                    addEntry(alias + child.fileName(),
                             ResourceEntry(child.fileName(), child, language, country,
                                           child.isDir() ? ResourceEntry::Directory : ResourceEntry::NoFlags,
                                           compressionAlgorithm, compressionLevel, compressionThreshold));
                }
            } else if (listMode || file.isFile()) {
                addEntry(alias, ResourceEntry(alias.mid(alias.lastIndexOf(ZvChar('/')) + 1), file, language, country,
                                              ResourceEntry::NoFlags, compressionAlgorithm, compressionLevel,
                                              compressionThreshold));
            } else if (file.exists()) {
                message(zvFormatMessage("RESPACK: Error in '%1': Entry '%2' is neither a file nor a directory\n",
                                        { collectionName, fileName }));
                return false;
            } else {
                message(zvFormatMessage("RESPACK: Error in '%1': Cannot find file '%2'\n",
                                        { collectionName, fileName }));
                return false;
            }
            break;
        }
        default:
            break;
        }
    }

    if (reader.error() != ZvXmlStreamReader::ErrorNone) {
        message(zvFormatMessage("RESPACK Parse Error: '%1' Line: %2 Column: %3 [%4]\n",
                                { collectionName, ZvString::number(reader.lineNumber()),
                                  ZvString::number(reader.columnNumber()), reader.errorString() }));
        return false;
    }

    if (!m_rootEntry) {
        message(zvFormatMessage("RESPACK: Warning: No resources in '%1'.\n", { collectionName }));
        if (!listMode && m_format == Binary) {
            m_rootEntry = new ResourceEntry(ZvString(), ZvFileInfo(), 1, 0, ResourceEntry::Directory, Zlib, -1, 70);
        }
    }
    return true;
}

// Reading and writing form documents in memory for the record tests.
#ifndef FORMDOMTESTUTIL_H
#define FORMDOMTESTUTIL_H

#include "formdocument.h"
#include "formdomdump.h"

#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamwriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace formtest {

struct ReadResult
{
    std::unique_ptr<DomUi> ui;
    std::string error; // "line:column: message", empty when reading succeeded
    std::string warnings;
    std::string dump;
};

// Only one thread at a time may catch the warnings; others read without.
inline ReadResult readForm(const std::string &xml, bool catchWarnings = true)
{
    ReadResult result;
    ZvBuffer input;
    input.setData(ZvByteArray(xml.data(), int(xml.size())));
    input.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&input);
    if (catchWarnings)
        testing::internal::CaptureStderr();
    result.ui.reset(zvReadFormDocument(reader));
    if (catchWarnings)
        result.warnings = testing::internal::GetCapturedStderr();
    if (reader.error() != ZvXmlStreamReader::ErrorNone)
        result.error = std::to_string(reader.lineNumber()) + ":" + std::to_string(reader.columnNumber()) + ": "
            + std::string(reader.errorString().toUtf8().constData());
    if (result.ui) {
        ZvFormDumper dumper;
        zvFormDump(dumper, *result.ui);
        result.dump = dumper.result();
    }
    return result;
}

// W: the declaration, the tree and a final line feed.
inline std::string writeForm(const DomUi &ui, bool *ok = nullptr)
{
    ZvByteArray bytes;
    ZvBuffer output(&bytes);
    output.open(ZvIODevice::WriteOnly);
    const bool written = zvWriteFormDocument(ui, &output);
    if (ok)
        *ok = written;
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The element written by one record, without the document around it.
template <typename Record> std::string writeRecord(const Record &record, const char *tagName = "")
{
    ZvByteArray bytes;
    ZvBuffer output(&bytes);
    output.open(ZvIODevice::WriteOnly);
    {
        ZvXmlStreamWriter writer(&output);
        record.write(writer, ZvString::fromLatin1(tagName));
    }
    return std::string(bytes.constData(), size_t(bytes.size()));
}

inline void writeTextFile(const std::string &path, const std::string &content)
{
    if (FILE *file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

inline std::string ui(const std::string &content, const std::string &attributes = std::string())
{
    return "<ui" + attributes + ">" + content + "</ui>";
}

} // namespace formtest

#endif // FORMDOMTESTUTIL_H

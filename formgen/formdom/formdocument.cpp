/*
 * Reads a form document into a new DomUi that the caller owns, and writes such a tree back between
 * an XML declaration and a line feed.
 */
#include "formdocument.h"

#include "domreading_p.h"

#include "io/zviodevice.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamwriter.h"

DomUi *zvReadFormDocument(ZvXmlStreamReader &reader)
{
    while (!zvFormReadingFailed(reader) && !reader.atEnd()) {
        if (reader.readNext() != ZvXmlStreamReader::TokenElementStart)
            continue;
        const ZvStringRef name = reader.name();
        if (!zvFormNameMatches(name, ZvLatin1String("ui"))) {
            zvFormUnexpectedElement(reader, name);
            return nullptr;
        }
        auto *ui = new DomUi();
        ui->read(reader);
        return ui;
    }
    return nullptr;
}

bool zvWriteFormDocument(const DomUi &ui, ZvIODevice *device)
{
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The size counts the closing null, which must not reach the file, hence the - 1.
    if (device->write(declaration, zvint64(sizeof declaration - 1)) != zvint64(sizeof declaration - 1))
        return false;
    bool failed;
    {
        // Scoped so that the writer is gone before the last line feed goes straight to the device.
        ZvXmlStreamWriter writer(device);
        ui.write(writer);
        failed = writer.hasError();
    } // the writer hands over everything it holds as it goes
    return !failed && device->write("\n", 1) == 1;
}

// A whole form document: reading it into records from its root element, and
// writing a record tree back as a document.
#ifndef FORMDOCUMENT_H
#define FORMDOCUMENT_H

#include "domrecords.h"

class ZvIODevice;
class ZvXmlStreamReader;

// Reads up to the first start element, which must be "ui" in any case
// ("Unexpected element X" otherwise), and reads the tree from it. The tree
// comes back also when reading failed part-way (the reader holds the error);
// null when no tree was begun.
DomUi *zvReadFormDocument(ZvXmlStreamReader &reader);

// The XML declaration, the tree and a final line feed; false when the device
// refused a write or a text held a character that XML cannot carry.
bool zvWriteFormDocument(const DomUi &ui, ZvIODevice *device);

#endif // FORMDOCUMENT_H

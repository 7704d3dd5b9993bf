// ZvTranslator: a compact message catalog (".zvm") that the application
// object consults. Without a loaded catalog it knows no translations.
#ifndef ZVTRANSLATOR_H
#define ZVTRANSLATOR_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"

class ZvTranslator
{
    ZV_DISABLE_COPY(ZvTranslator)
public:
    ZvTranslator() noexcept = default;
    virtual ~ZvTranslator();

    // Reads "<directory>/<fileName><suffix>" (suffix ".zvm" when empty), else
    // "<directory>/<fileName>"; false when neither is a readable catalog, and
    // then the translator is empty.
    bool load(const ZvString &fileName, const ZvString &directory = ZvString(),
              const ZvString &searchDelimiters = ZvString(), const ZvString &suffix = ZvString());

    // The translation of sourceText, or a null string when there is none;
    // n >= 0 picks the plural form by the catalog's rule.
    virtual ZvString translate(const char *context, const char *sourceText, const char *disambiguation,
                               int n) const;
    virtual bool isEmpty() const;

private:
    bool loadData(const ZvByteArray &data);
    ZvString find(const ZvByteArray &context, const ZvByteArray &sourceText, const ZvByteArray &comment,
                  int n) const;
    bool knowsContext(const ZvByteArray &context) const;

    ZvByteArray m_data;
    // Byte ranges of the blocks inside m_data; length 0 when absent.
    int m_hashesOffset = 0;
    int m_hashesLength = 0;
    int m_messagesOffset = 0;
    int m_messagesLength = 0;
    int m_contextsOffset = 0;
    int m_contextsLength = 0;
    int m_rulesOffset = 0;
    int m_rulesLength = 0;
};

#endif // ZVTRANSLATOR_H

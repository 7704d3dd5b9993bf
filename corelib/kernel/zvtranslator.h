// ZvTranslator: the base of the translation catalogs that the application
// object consults. The base knows no translations.
#ifndef ZVTRANSLATOR_H
#define ZVTRANSLATOR_H

#include "text/zvstring.h"

class ZvTranslator
{
    ZV_DISABLE_COPY(ZvTranslator)
public:
    ZvTranslator() noexcept = default;
    virtual ~ZvTranslator();

    // The translation of sourceText, or a null string when there is none.
    virtual ZvString translate(const char *context, const char *sourceText, const char *disambiguation,
                               int n) const;
    virtual bool isEmpty() const;
};

#endif // ZVTRANSLATOR_H

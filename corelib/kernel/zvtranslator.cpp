#include "kernel/zvtranslator.h"

ZvTranslator::~ZvTranslator() = default;

ZvString ZvTranslator::translate(const char *, const char *, const char *, int) const
{
    return ZvString();
}

bool ZvTranslator::isEmpty() const
{
    return true;
}

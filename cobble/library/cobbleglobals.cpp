#include "library/cobbleglobals.h"

#include "global/zvenvironment.h"
#include "text/zvbytearray.h"

ZvString CobbleGlobals::environmentValue(const ZvString &name) const
{
    const ZvByteArray value = zvgetenv(name.toLocal8Bit().constData());
    if (value.isNull())
        return ZvString();
    return ZvString::fromLocal8Bit(value.constData());
}

ZvString CobbleGlobals::expandEnvironment(const ZvString &text) const
{
    ZvString result = text;
    int start = 0;
    for (;;) {
        const int p = result.indexOf(ZvChar('$'), start);
        if (p < 0 || result.length() < p + 3)
            break;
        if (result.at(p + 1) != ZvChar('(')) {
            start = p + 1;
            continue;
        }
        const int e = result.indexOf(ZvChar(')'), p + 2);
        if (e < 0)
            break;
        const ZvString value = environmentValue(result.mid(p + 2, e - p - 2));
        result.replace(p, e - p + 1, value);
        start = p + value.length();
    }
    return result;
}

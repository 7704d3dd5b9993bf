/*
 * Joins the collected error lines into one text, in order.
 */
#include "conversionoptions.h"

ZvString ConversionOptions::errorText() const
{
    ZvString text;
    for (const ZvString &line : errors) {
        text.append(line);
        text.append(ZvChar('\n'));
    }
    return text;
}

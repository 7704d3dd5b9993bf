// The XML 1.0 character classes as sorted tables of inclusive ranges.
#ifndef ZVXMLCHARCLASSES_P_H
#define ZVXMLCHARCLASSES_P_H

struct ZvXmlCharRange
{
    unsigned short first;
    unsigned short last;
};

namespace ZvXmlCharClasses {
extern const ZvXmlCharRange baseCharRanges[];
extern const int baseCharCount;
extern const ZvXmlCharRange ideographicRanges[];
extern const int ideographicCount;
extern const ZvXmlCharRange combiningCharRanges[];
extern const int combiningCharCount;
extern const ZvXmlCharRange digitRanges[];
extern const int digitCount;
extern const ZvXmlCharRange extenderRanges[];
extern const int extenderCount;
} // namespace ZvXmlCharClasses

#endif // ZVXMLCHARCLASSES_P_H

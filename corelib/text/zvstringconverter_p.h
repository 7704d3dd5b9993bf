// The converters between UTF-16 units and byte encodings: UTF-8 both ways,
// UTF-8 against UTF-16 ordering, UTF-16 bytes with byte-order detection, and
// Latin-1 both ways. They never fail: invalid UTF-8 becomes U+FFFD, unpaired
// surrogates become "?" when encoded, and units above U+00FF become "?" in
// Latin-1.
#ifndef ZVSTRINGCONVERTER_P_H
#define ZVSTRINGCONVERTER_P_H

#include "codecs/zvtextcodec.h"
#include "global/zvglobal.h"
#include "zvbytearray.h"
#include "zvlatin1string.h"
#include "zvstring.h"
#include "zvstringview.h"

struct ZvUtf8
{
    // No byte-order mark is written.
    static ZvByteArray convertFromUnicode(const ZvChar *units, int length);
    // Decodes into a buffer of at least length units and returns the end of
    // the units written; a byte-order mark at the very start is dropped. Units
    // past the returned end may have been written as scratch.
    static ZvChar *convertToUnicode(ZvChar *buffer, const char *bytes, int length) noexcept;
    static ZvString convertToUnicode(const char *bytes, int length);
    // Order of UTF-8 text against UTF-16 text, code point by code point: the
    // difference of the first two code points that differ, or 1 / -1 for the
    // text that goes on longer.
    static int compareUtf8(const char *bytes, int length, const ZvChar *units, int unitLength) noexcept;

    // The text codec's conversions (corelib/codecs/zvutfcodec.cpp): with a
    // state, unfinished input waits for the next call, the byte-order mark is
    // handled only at the start and replacements are counted.
    static ZvString convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state);
    // The same, replacing *target and reusing its block where it can.
    static void convertToUnicode(ZvString *target, const char *bytes, int length, ZvTextCodec::ConverterState *state);
    static ZvByteArray convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state);
    struct ValidUtf8Result
    {
        bool isValidUtf8;
        bool isValidAscii;
    };
    static ValidUtf8Result isValidUtf8(const char *bytes, zvint64 length) noexcept;
    // Against Latin-1 text: the difference of the first two characters that
    // differ (an invalid sequence counts as U+FFFD), else -1 / 1 for the
    // shorter / longer side.
    static int compareUtf8(const char *bytes, zvint64 length, ZvLatin1String latin1) noexcept;
};

struct ZvUtf16
{
    enum ByteOrder { DetectByteOrder = 0, BigEndian = 1, LittleEndian = 2 };

    // With a state, a byte-order decision and an odd last byte carry over to
    // the next call (stateData[0] the byte order, stateData[1] the held
    // byte, pendingCount 1 while a byte is held).
    static ZvString convertToUnicode(const char *bytes, int length, ZvTextCodec::ConverterState *state,
                                     int byteOrder = DetectByteOrder);
    // A byte-order mark first unless the state has HeaderDone; detection
    // writes little-endian. Units are copied unchecked.
    static ZvByteArray convertFromUnicode(const ZvChar *units, int length, ZvTextCodec::ConverterState *state,
                                          int byteOrder = DetectByteOrder);
};

// Copies count units to dst with the two bytes of each exchanged.
void swapUtf16Bytes(const ZvChar *src, size_t count, char *dst) noexcept;

// Widens count Latin-1 bytes to units.
void vela_from_latin1(ushort *dst, const char *str, size_t count) noexcept;
// Narrows count units to bytes, "?" for every unit above U+00FF. dst may be
// the units' own memory (each byte lands at or before the unit it comes from).
void vela_to_latin1(uchar *dst, const ushort *src, zvsizetype count) noexcept;
// A null view gives the null byte array; any other view an array of its length.
ZvByteArray convertToLatin1(ZvStringView string);

#endif // ZVSTRINGCONVERTER_P_H

// The shared data of long ZvDateTime values, the status bits of both forms,
// and the local-time conversions through the C library.
#ifndef ZVDATETIME_P_H
#define ZVDATETIME_P_H

#include "text/zvstring.h"
#include "zvdatetime.h"

class ZvDateTimePrivate
{
public:
    enum StatusBits : zvuint32 {
        ShortData = 0x01,
        DateIsValid = 0x02,
        TimeIsValid = 0x04,
        DateTimeIsValid = 0x08,
        SpecBits = 0x30,
        KnownStandardTime = 0x40,
        KnownDaylightTime = 0x80,

        ValidityMask = DateIsValid | TimeIsValid | DateTimeIsValid,
        DaylightMask = KnownStandardTime | KnownDaylightTime
    };
    enum { SpecShift = 4 };

    enum DaylightHint { UnknownDaylightTime = -1, StandardTime = 0, DaylightTime = 1 };

    int ref = 1;
    zvuint32 m_status = 0;
    zvint64 msecs = 0;
    int offsetFromUtc = 0;

    // ---- access to both forms ----
    static bool isShort(const ZvDateTime &dt) noexcept { return dt.d & ShortData; }
    static ZvDateTimePrivate *longData(const ZvDateTime &dt) noexcept
    {
        return reinterpret_cast<ZvDateTimePrivate *>(dt.d);
    }
    static zvuint32 status(const ZvDateTime &dt) noexcept;
    static zvint64 count(const ZvDateTime &dt) noexcept;
    static Vela::TimeSpec spec(zvuint32 status) noexcept { return Vela::TimeSpec((status & SpecBits) >> SpecShift); }
    static DaylightHint hint(zvuint32 status) noexcept;
    static zvuint32 withHint(zvuint32 status, DaylightHint hint) noexcept;
    // Whether the count survives the trip through the short form's 56 bits.
    static bool fitsShort(zvint64 msecs) noexcept { return zvint64(zvuint64(msecs) << 8) >> 8 == msecs; }

    // ---- the steps shared by construction, conversion and change ----
    static void applyTimeSpec(ZvDateTime &dt, Vela::TimeSpec spec, int offsetSeconds);
    static void setDateAndTime(ZvDateTime &dt, ZvDate date, ZvTime time);
    static void checkValidity(ZvDateTime &dt);
    static void refreshLocalTime(ZvDateTime &dt);

    // ---- the fixed text forms ----
    // A number of the text forms as the C locale reads it; plain digits, the
    // usual case, take a short road.
    static int readTextNumber(ZvStringView text, bool *ok);

    // ---- local time through the C library ----
    // A UTC count to the local date, time and daylight hint.
    static void epochToLocal(zvint64 msecs, ZvDate *localDate, ZvTime *localTime, DaylightHint *hint);
    static bool localTimeFromEpoch(zvint64 msecs, ZvDate *localDate, ZvTime *localTime, DaylightHint *hint);
    // A local wall-clock count to UTC; the hint goes in and comes back as the
    // C library read it, the other outputs are optional.
    static zvint64 localToEpochMSecs(zvint64 localMsecs, DaylightHint &hint, ZvDate *localDate = nullptr,
                                    ZvTime *localTime = nullptr, ZvString *abbreviation = nullptr);
    static zvint64 epochFromLocalParts(ZvDate date, ZvTime time, DaylightHint &hint, ZvDate *outDate,
                                      ZvTime *outTime, ZvString *abbreviation, bool *ok);

    // Gives the value its own long data (made from the short form, or copied
    // when shared) and returns it.
    static ZvDateTimePrivate *detach(ZvDateTime &dt);
    static void setStatus(ZvDateTime &dt, zvuint32 status) noexcept;
};

#endif // ZVDATETIME_P_H

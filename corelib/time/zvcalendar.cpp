/*
 * Keeps the process-wide registry of calendar back-ends, and supplies a back-end's default
 * behaviour and the thin calls of the handle. A back-end enters itself from its base constructor,
 * under a name and an optional slot; the registry then owns it and deletes it at exit. A default
 * handle takes the published Gregorian pointer, and the first one to find none makes the back-end
 * behind a static guard. The handle checks that the registry still stands before it takes the
 * pointer; without a back-end its calls here answer with 0 or with empty parts.
 */
#include "zvcalendar.h"

#include "tools/zvhash.h"
#include "zvcalendarbackend_p.h"
#include "zvdatetime.h"
#include "zvgregoriancalendar_p.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace VelaPrivate {

// Calendar names compare without regard to case; the hash is that of the
// lower-cased name, so equal names land in the same bucket.
struct CalendarName
{
    ZvString name;
    friend bool operator==(const CalendarName &a, const CalendarName &b) noexcept
    {
        return a.name.compare(b.name, Vela::CaseInsensitive) == 0;
    }
};

inline uint zvHash(const CalendarName &key, uint seed = 0) noexcept
{
    return ::zvHash(key.name.toLower(), seed);
}

namespace {

// Owns the back-ends through byId; names only points at them, and several names may lead to one
// back-end.
class CalendarRegistry
{
public:
    // Slots 0 to 11 exist from the start as null pointers, so identifiers can be entered in any
    // order; back-ends without an identifier are appended from index 12 on.
    CalendarRegistry() : byId(size_t(int(ZvCalendar::SystemId::Last) + 1), nullptr) {}

    ~CalendarRegistry()
    {
        state = Destroying;
        for (ZvCalendarBackend *backend : byId)
            delete backend;
        byId.clear();
        names = ZvHash<CalendarName, ZvCalendarBackend *>();
    }

    // Back-ends are entered from any thread: under the lock.
    bool addName(ZvCalendarBackend *backend, const ZvString &name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return registerName(backend, name);
    }
    void registerBackend(ZvCalendarBackend *backend, const ZvString &name, int id);
    ZvCalendarBackend *enteredGregorian()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return gregorian;
    }

private:
    // The caller must hold the mutex: it is not recursive, so this function cannot lock it again.
    bool registerName(ZvCalendarBackend *backend, const ZvString &name);

    enum State { Open = 0, Destroying = 2 };

    std::mutex mutex;
    std::vector<ZvCalendarBackend *> byId;
    ZvHash<CalendarName, ZvCalendarBackend *> names;
    ZvCalendarBackend *gregorian = nullptr;
    int state = Open;
};

// The registry lives in a function-local static; this guard, which needs no
// destruction itself, tells later accesses at exit that it is gone.
enum class GuardState { Uninitialized, Initialized, Destroyed };
// Atomic: it is read before the registry's guarded construction ends.
std::atomic<GuardState> registryGuard { GuardState::Uninitialized };

// The constructor body runs after the registry is built and the destructor body before it is torn
// down, so the guard already reads Destroyed while the back-ends are being deleted.
struct RegistryHolder
{
    CalendarRegistry registry;
    RegistryHolder() { registryGuard = GuardState::Initialized; }
    ~RegistryHolder() { registryGuard = GuardState::Destroyed; }
};

bool registryDestroyed() noexcept
{
    return registryGuard == GuardState::Destroyed;
}

bool registryExists() noexcept
{
    return registryGuard == GuardState::Initialized;
}

CalendarRegistry *calendarRegistry()
{
    ZV_ASSERT_X(!registryDestroyed(), "ZV_GLOBAL_STATIC", "The global static was used after being destroyed");
    static RegistryHolder holder;
    return &holder.registry;
}

// True when the name leads to this back-end, also if it was entered for the same one before; false
// when another back-end holds the name or the registry is closing. The first holder keeps a name,
// whatever the case of the letters.
bool CalendarRegistry::registerName(ZvCalendarBackend *backend, const ZvString &name)
{
    ZV_ASSERT(!name.isEmpty());
    if (state > 1)
        return false;
    const CalendarName key{ name };
    const auto found = names.constFind(key);
    if (found != names.constEnd())
        return found.value() == backend;
    names.insert(key, backend);
    return true;
}

void CalendarRegistry::registerBackend(ZvCalendarBackend *backend, const ZvString &name, int id)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A back-end whose primary name is refused is stored nowhere, so the registry does not take
    // ownership of it.
    if (state > 1 || !registerName(backend, name))
        return;
    if (id == -1) {
        byId.push_back(backend);
        return;
    }
    ZV_ASSERT(id >= 0);
    ZV_ASSERT(byId.size() > size_t(id));
    ZV_ASSERT(byId[size_t(id)] == nullptr);
    byId[size_t(id)] = backend;
    if (id == int(ZvCalendar::SystemId::Gregorian)) {
        const bool ok = gregorian == nullptr;
        ZV_ASSERT(ok);
        gregorian = backend;
    }
}

// The Gregorian back-end of the default handles (one entered before is
// kept), made once behind the compiler's guard, so that threads making their
// first handles at once share it. Out of line, so that the handles' own path
// stays a load of the pointer published below.
std::atomic<ZvCalendarBackend *> defaultBackend { nullptr };

[[gnu::noinline]] ZvCalendarBackend *makeGregorianBackend()
{
    static ZvCalendarBackend *const backend = [] {
        CalendarRegistry *registry = calendarRegistry();
        if (ZvCalendarBackend *entered = registry->enteredGregorian())
            return entered;
        // No lock is held here: the base constructor enters the new back-end through
        // registerBackend(), which takes the same mutex.
        ZvGregorianCalendar *created = new (std::nothrow) ZvGregorianCalendar;
        ZV_CHECK_PTR(created);
        // The constructor cannot report a refused entry, so the registry is asked again. An object
        // it did not keep has no owner and is deleted here.
        ZvCalendarBackend *entered = registry->enteredGregorian();
        if (entered != created)
            delete created;
        ZV_ASSERT(entered);
        return entered;
    }();
    // The release pairs with the acquire in gregorianBackend(): a thread that sees the pointer
    // also sees the finished back-end.
    defaultBackend.store(backend, std::memory_order_release);
    return backend;
}

inline ZvCalendarBackend *gregorianBackend()
{
    ZvCalendarBackend *backend = defaultBackend.load(std::memory_order_acquire);
    return backend ? backend : makeGregorianBackend();
}

} // namespace
} // namespace VelaPrivate

using VelaPrivate::calendarRegistry;

// ---- ZvCalendarBackend ----

ZvCalendarBackend::ZvCalendarBackend(const ZvString &name, int id)
{
    ZV_ASSERT(!name.isEmpty());
    // Only the base part of the object exists at this point, so the registry may store the pointer
    // but must not call the pure virtual functions through it.
    calendarRegistry()->registerBackend(this, name, id);
}

ZvCalendarBackend::~ZvCalendarBackend() = default;

bool ZvCalendarBackend::addAlias(const ZvString &name)
{
    if (VelaPrivate::registryDestroyed() || name.isEmpty())
        return false;
    ZV_ASSERT(VelaPrivate::registryExists());
    return calendarRegistry()->addName(this, name);
}

int ZvCalendarBackend::calendarSystem() const
{
    return int(ZvCalendar::SystemId::User);
}

int ZvCalendarBackend::daysInYear(int year) const
{
    // A year without months does not exist, such as year 0 in a calendar that has no year zero,
    // and so has no days.
    if (monthsInYear(year) == 0)
        return 0;
    return isLeapYear(year) ? 366 : 365;
}

int ZvCalendarBackend::monthsInYear(int year) const
{
    if (year > 0)
        return 12;
    if (year < 0)
        return isProleptic() ? 12 : 0;
    return hasYearZero() ? 12 : 0;
}

bool ZvCalendarBackend::isDateValid(int year, int month, int day) const
{
    // The month goes first. Where daysInMonth() gives 0, no day passes, since the day must be at
    // least 1.
    return day > 0 && day <= daysInMonth(month, year);
}

bool ZvCalendarBackend::isProleptic() const
{
    return true;
}

bool ZvCalendarBackend::hasYearZero() const
{
    return false;
}

int ZvCalendarBackend::maximumDaysInMonth() const
{
    return 31;
}

int ZvCalendarBackend::minimumDaysInMonth() const
{
    return 29;
}

int ZvCalendarBackend::maximumMonthsInYear() const
{
    return 12;
}

int ZvCalendarBackend::dayOfWeek(zvint64 jd) const
{
    // The remainder takes the sign of the day number: day -1 gives -1, then 6, then 7 for Sunday,
    // while day 0 gives 1 for Monday.
    const zvint64 r = jd % 7;
    return int(r < 0 ? r + 7 : r) + 1;
}

// ---- ZvCalendar ----

ZvCalendar::ZvCalendar() : d(nullptr)
{
    // The published pointer is not reset when the registry deletes its back-ends, so this test
    // must come before gregorianBackend().
    if (VelaPrivate::registryDestroyed())
        return;
    d = VelaPrivate::gregorianBackend();
}

int ZvCalendar::monthsInYear(int year) const
{
    if (!d)
        return 0;
    // For an unknown year the answer is the largest number of months a year can have.
    return year == NoValue ? d->maximumMonthsInYear() : d->monthsInYear(year);
}

ZvCalendar::DateParts ZvCalendar::dateParts(ZvDate date) const
{
    return d && date.isValid() ? d->julianDayToDate(date.toJulianDay()) : DateParts();
}

int ZvCalendar::dayOfWeek(ZvDate date) const
{
    // 0 lies outside the week days 1 to 7 and means that there is no answer.
    return d && date.isValid() ? d->dayOfWeek(date.toJulianDay()) : 0;
}

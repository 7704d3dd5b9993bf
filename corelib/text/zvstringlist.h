// ZvStringList: the list of strings that the tools pass around. A plain
// ZvList<ZvString>; the text operations are free functions behind the members
// so that the list itself stays an ordinary container.
#ifndef ZVSTRINGLIST_H
#define ZVSTRINGLIST_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "tools/zvlist.h"
#include "zvlatin1string.h"
#include "zvstring.h"

#include <initializer_list>
#include <utility>

class ZvRegExp;
class ZvStringList;

namespace VelaPrivate {
bool ZvStringList_contains(const ZvStringList *list, const ZvString &str, Vela::CaseSensitivity cs);
bool ZvStringList_contains(const ZvStringList *list, ZvLatin1String str, Vela::CaseSensitivity cs);
ZvString ZvStringList_join(const ZvStringList *list, const ZvChar *sep, int seplen);
ZvString ZvStringList_join(const ZvStringList &list, ZvLatin1String sep);
void ZvStringList_sort(ZvStringList *list, Vela::CaseSensitivity cs);
int ZvStringList_removeDuplicates(ZvStringList *list);
// The elements containing a match of rx (zvstringregexp.cpp).
ZvStringList ZvStringList_filter(const ZvStringList *list, const ZvRegExp &rx);
} // namespace VelaPrivate

class ZvStringList : public ZvList<ZvString>
{
public:
    ZvStringList() noexcept = default;
    ZvStringList(const ZvList<ZvString> &l) : ZvList<ZvString>(l) {}
    ZvStringList(ZvList<ZvString> &&l) noexcept : ZvList<ZvString>(std::move(l)) {}
    ZvStringList(std::initializer_list<ZvString> args) : ZvList<ZvString>(args) {}

    // Elements of another length are never compared.
    bool contains(const ZvString &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return VelaPrivate::ZvStringList_contains(this, str, cs);
    }
    bool contains(ZvLatin1String str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return VelaPrivate::ZvStringList_contains(this, str, cs);
    }

    // An empty list, or one whose joined text would be empty, gives the null
    // string with a UTF-16 separator; a Latin-1 separator gives the empty
    // string for a non-empty list.
    ZvString join(const ZvString &sep) const
    {
        return VelaPrivate::ZvStringList_join(this, sep.constData(), sep.size());
    }
    ZvString join(ZvChar sep) const { return VelaPrivate::ZvStringList_join(this, &sep, 1); }
    ZvString join(ZvLatin1String sep) const { return VelaPrivate::ZvStringList_join(*this, sep); }

    // The elements containing a match of rx; rx itself is left untouched.
    ZvStringList filter(const ZvRegExp &rx) const { return VelaPrivate::ZvStringList_filter(this, rx); }

    // Not stable: case-insensitively equal strings end in any order.
    void sort(Vela::CaseSensitivity cs = Vela::CaseSensitive) { VelaPrivate::ZvStringList_sort(this, cs); }
    // Keeps the first occurrence of every string; returns how many went.
    int removeDuplicates() { return VelaPrivate::ZvStringList_removeDuplicates(this); }
};

ZV_DECLARE_SHARED(ZvStringList);

#endif // ZVSTRINGLIST_H

#include "zvstringlist.h"

#include "tools/zvset.h"

#include <algorithm>

namespace {

// The exact joined length; a text beyond the 32-bit range cannot be held.
int joinedLength(const ZvStringList &list, int seplen)
{
    zvint64 total = zvint64(seplen) * (list.size() - 1);
    for (const ZvString &s : list)
        total += s.size();
    if (total > 0x7fffffff)
        vela_check_pointer(__FILE__, __LINE__);
    return int(total);
}

} // namespace

bool VelaPrivate::ZvStringList_contains(const ZvStringList *list, const ZvString &str, Vela::CaseSensitivity cs)
{
    for (const ZvString &s : *list) {
        if (s.size() == str.size() && VelaPrivate::compareStrings(ZvStringView(s), ZvStringView(str), cs) == 0)
            return true;
    }
    return false;
}

bool VelaPrivate::ZvStringList_contains(const ZvStringList *list, ZvLatin1String str, Vela::CaseSensitivity cs)
{
    for (const ZvString &s : *list) {
        if (s.size() == str.size() && VelaPrivate::compareStrings(ZvStringView(s), str, cs) == 0)
            return true;
    }
    return false;
}

ZvString VelaPrivate::ZvStringList_join(const ZvStringList *list, const ZvChar *sep, int seplen)
{
    if (list->isEmpty())
        return ZvString();
    const int total = joinedLength(*list, seplen);
    if (total == 0)
        return ZvString();
    ZvString result;
    result.reserve(total);
    for (int i = 0; i < list->size(); ++i) {
        if (i)
            result.append(sep, seplen);
        result.append(list->at(i));
    }
    return result;
}

ZvString VelaPrivate::ZvStringList_join(const ZvStringList &list, ZvLatin1String sep)
{
    if (list.isEmpty())
        return ZvString();
    ZvString result;
    // Also for a total of 0: the result is the empty, non-null string.
    result.reserve(joinedLength(list, sep.size()));
    result.append(list.at(0));
    for (int i = 1; i < list.size(); ++i) {
        result.append(sep);
        result.append(list.at(i));
    }
    return result;
}

void VelaPrivate::ZvStringList_sort(ZvStringList *list, Vela::CaseSensitivity cs)
{
    list->detach();
    if (cs == Vela::CaseSensitive) {
        std::sort(list->begin(), list->end(), [](const ZvString &a, const ZvString &b) { return a < b; });
    } else {
        std::sort(list->begin(), list->end(), [](const ZvString &a, const ZvString &b) {
            return a.compare(b, Vela::CaseInsensitive) < 0;
        });
    }
}

int VelaPrivate::ZvStringList_removeDuplicates(ZvStringList *list)
{
    const int n = list->size();
    ZvSet<ZvString> seen;
    seen.reserve(n);
    int j = 0;
    for (int k = 0; k < n; ++k) {
        const int before = seen.size();
        seen.insert(list->at(k));
        if (seen.size() == before)
            continue;
        // Swapping slots moves no string data.
        if (j != k)
            list->swap(j, k);
        ++j;
    }
    if (j < n)
        list->erase(list->begin() + j, list->end());
    return n - j;
}

#include "zvdir.h"

#include "tools/zvvarlengtharray.h"

namespace {

// Removes empty, "." and ".." segments, writing the result from right to
// left so that each ".." can cancel the segments before it as they are met.
// Returns the input's own data when nothing changes.
ZvString normalizePathSegments(const ZvString &name, bool *ok)
{
    const int len = name.size();
    ZvVarLengthArray<ZvChar, 256> outVector(len);
    ZvChar *const out = outVector.data();
    int pos = len; // the output is out[pos, len)
    const auto outputStartsWithSeparator = [&] { return out[pos] == ZvChar(u'/'); };

    const ZvChar *const p = name.constData();
    const bool isAbsolute = p[0] == ZvChar(u'/');
    const ZvChar *const r = isAbsolute ? p + 1 : p;
    int i = len - (isAbsolute ? 1 : 0) - 1;

    // A trailing separator survives; cleanPath decides about it.
    if (i > 0 && r[i] == ZvChar(u'/')) {
        out[--pos] = ZvChar(u'/');
        --i;
    }

    int up = 0;
    while (i >= 0) {
        if (r[i] == ZvChar(u'/')) {
            --i; // runs of separators collapse
            continue;
        }
        if (r[i] == ZvChar(u'.') && (i == 0 || r[i - 1] == ZvChar(u'/'))) {
            --i; // a "." segment
            continue;
        }
        if (i >= 1 && r[i] == ZvChar(u'.') && r[i - 1] == ZvChar(u'.') && (i < 2 || r[i - 2] == ZvChar(u'/'))) {
            ++up; // a ".." segment, with the separator before it
            i -= 3;
            continue;
        }
        if (up == 0 && pos < len && !outputStartsWithSeparator())
            out[--pos] = ZvChar(u'/');
        while (i >= 0) {
            if (r[i] == ZvChar(u'/')) {
                --i;
                break;
            }
            if (up == 0)
                out[--pos] = r[i];
            --i;
        }
        if (up > 0)
            --up; // a later ".." cancelled this segment
    }

    if (ok)
        *ok = !isAbsolute || up == 0;

    for (; up > 0; --up) {
        if (pos < len && !outputStartsWithSeparator())
            out[--pos] = ZvChar(u'/');
        out[--pos] = ZvChar(u'.');
        out[--pos] = ZvChar(u'.');
    }

    if (isAbsolute) {
        if (pos < len && outputStartsWithSeparator())
            ++pos;
        out[--pos] = ZvChar(u'/');
    } else if (pos == len) {
        out[--pos] = ZvChar(u'.');
    } else if (outputStartsWithSeparator()) {
        out[--pos] = ZvChar(u'.');
    }

    if (pos == 0)
        return name;
    return ZvString(out + pos, len - pos);
}

} // namespace

ZvString vela_cleanPath(const ZvString &path, bool *ok)
{
    if (path.isEmpty()) {
        if (ok)
            *ok = false;
        return path;
    }
    ZvString name = normalizePathSegments(path, ok);
    if (name.size() > 1 && name.endsWith(ZvChar(u'/')))
        name.chop(1);
    return name;
}

ZvString ZvDir::cleanPath(const ZvString &path)
{
    return vela_cleanPath(path, nullptr);
}

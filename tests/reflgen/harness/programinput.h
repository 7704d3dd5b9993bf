// A header run through the reflgen program in the compile check: the
// markers the declaration parser reads so far (class infos, enumeration
// and flag declarations, gadgets and marked namespaces).
#ifndef PROGRAMINPUT_H
#define PROGRAMINPUT_H

#include <VelaCore/zvobject.h>

#ifndef ZV_REFLGEN_RUN
#define ZV_CLASSINFO(name, value)
#define ZV_ENUM(x)
#define ZV_ENUM_NS(x)
#define ZV_FLAG(x)
#define ZV_NAMESPACE extern const ZvMetaObject staticMetaObject;
#define ZV_DECLARE_FLAGS(flags, e) typedef int flags;
#endif

namespace outer {

class Counter : public ZvObject
{
    ZV_OBJECT
    ZV_CLASSINFO("author", "the \"reflgen\" tests\\")
    ZV_CLASSINFO("2nd", "\x41\101")
public:
    enum Mode { Off, On };
    ZV_ENUM(Mode)
    enum Option { First = 1, Second = 2 };
    ZV_DECLARE_FLAGS(Options, Option)
    ZV_FLAG(Options)
};

struct Shape
{
    ZV_GADGET
    ZV_CLASSINFO("kind", "shape")
public:
    enum class Corner { Round, Sharp };
    ZV_ENUM(Corner)
};

namespace Colors {
ZV_NAMESPACE
enum class Color { Red, Green };
ZV_ENUM_NS(Color)
} // namespace Colors

} // namespace outer

#endif

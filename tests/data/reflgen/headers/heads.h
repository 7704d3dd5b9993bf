/*
 * Varies class and namespace heads: an empty export macro, several bases, nested and unnamed
 * namespaces, app::model opened twice, and finally classes without any ZV_ marker.
 */
#include "base.h"

#define EXPORT_API

namespace app::model {
ZV_NAMESPACE
ZV_CLASSINFO("module", "model")
enum class Level { Low, High };
ZV_ENUM_NS(Level)

class EXPORT_API Item final : public ui::ZvObject, protected Helper, Base(1)
{
    ZV_OBJECT
};

namespace inner {
struct Location : ui::Point
{
    ZV_GADGET
};
}
}

namespace app::model {
ZV_NAMESPACE
enum Extra { One };
}

namespace {
class Hidden : public ui::ZvObject
{
    ZV_OBJECT
};
}

template <class T> class Box;
class Forward;
class Plain { int x; };

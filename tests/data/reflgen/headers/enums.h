/*
 * Offers enums in different forms to the reflection tests: in a namespace, plain, scoped, as
 * flags, through a typedef and unnamed.
 */
namespace palette {
ZV_NAMESPACE
enum Shade { Light, Dark };
ZV_ENUM_NS(Shade)
}

class Paint : public ZvObject
{
    ZV_OBJECT
    ZV_CLASSINFO("author", "Paint team")
    ZV_CLASSINFO("version", TRANSLATE("2.1"))
public:
    enum Color {
        Red,
#include "values.h"
#include "morevalues.h"
        /* Counting on through the included values, Blue = 4 and Cyan = 5, makes this 6. */
        Black
    };
    ZV_ENUM(Color)
    enum class Mode : unsigned char { Fill, Stroke [[deprecated]], };
    ZV_ENUMS(Mode)
    enum Option { None = 0, Smooth = 1 << 0, Dither = 1 << 1 };
    ZV_DECLARE_FLAGS(Options, Option)
    ZV_FLAG(Option)
    typedef enum { Small, Large } Size;
    enum { Unnamed };
};

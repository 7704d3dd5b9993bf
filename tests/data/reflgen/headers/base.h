// Classes of an included file are registered, never described.
namespace ui {
class ZvObject
{
    ZV_OBJECT
};
struct Point
{
    ZV_GADGET
    int x;
};
}

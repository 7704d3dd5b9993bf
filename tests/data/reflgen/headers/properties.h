/* Declares properties in many spellings for the reflection tests, on one class with ZV_OBJECT and
   one with ZV_GADGET. An accessor follows its keyword either bare or in parentheses, as depth
   shows, and extra and bold name a member variable instead. One signal may serve several
   properties: side and depth both name sideChanged. */
ZV_DECLARE_INTERFACE(Drawable, "vela.Drawable/1.0")
ZV_DECLARE_INTERFACE(Shape, "vela.Shape/1.0")
ZV_DECLARE_INTERFACE(geo::Sized, "vela.Sized/2.0")

class Square : public ZvObject, public Drawable
{
    ZV_OBJECT
    ZV_INTERFACES(Drawable Shape:Drawable geo::Sized)
    ZV_PROPERTY(int side READ side WRITE setSide RESET resetSide NOTIFY sideChanged)
    ZV_PROPERTY(ZvString label READ label NOTIFY moved DESIGNABLE false SCRIPTABLE isScriptable STORED true USER false)
    ZV_PROPERTY(double area READ area CONSTANT FINAL)
    ZV_PROPERTY(ZvMap extra MEMBER m_extra NOTIFY moved REVISION 2 REQUIRED)
    ZV_PROPERTY(int depth READ(depth) REVISION(3) NOTIFY sideChanged)
    ZV_PRIVATE_PROPERTY(d_func(), ZvObject *owner READ owner)
public:
    int side() const;
    ZvString label() const;
    double area() const;
    ZvObject *owner() const;
ZV_SIGNALS:
    void sideChanged(int side);
};

class Style
{
    ZV_GADGET
    ZV_PROPERTY(bool bold MEMBER m_bold)
public:
    bool m_bold;
};

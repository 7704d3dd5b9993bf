// The classes whose reflection code the harness compiles: the declarations
// that match the records of reflgenfixtures.cpp.
#ifndef HARNESSCLASSES_H
#define HARNESSCLASSES_H

#include <VelaCore/zvobject.h>

#include <string>
#include <vector>

using ZvString = std::string;
using zvreal = double;
template <typename T>
using ZvList = std::vector<T>;

namespace Vela {
// The values are separate bits, so both together make 3.
enum Alignment { AlignLeft = 1, AlignRight = 2 };
}

namespace app {

// The tagged bases hold different numbers (7, 9, 11, 13, 17), so a pointer that lands on the wrong
// base subobject reads a wrong tag.
class Helper
{
public:
    virtual ~Helper() = default;
    int helperTag = 7;
};

class Secret
{
public:
    int secretTag = 9;
};

class Printable
{
public:
    virtual ~Printable() = default;
    int printableTag = 11;
};

class Drawable
{
public:
    virtual ~Drawable() = default;
    int drawableTag = 13;
};

class Fancy : public Drawable
{
public:
    int fancyTag = 17;
};

class Origin
{
public:
    // Declared but not defined here, so code that uses the object must be linked with a
    // definition.
    static const ZvMetaObject staticMetaObject;
};

class Point : public Origin
{
    ZV_GADGET
public:
    // Inside Point the enumerator Fancy hides the class app::Fancy. Widget names its base at
    // namespace scope, where the enumerator isn't visible.
    enum Kind { Plain, Fancy };
    int m_x = 0;
    int length() const { return m_x * 2; }
};

namespace Colors {
extern const ZvMetaObject staticMetaObject;
enum class Color { Red, Green };
}

// A base whose signal a property names as its notify signal.
class Notifier : public ZvObject
{
public:
    int baseChangedCount = 0;
    void baseChanged() { ++baseChangedCount; }
};

// Converts from int and to int implicitly, so a plain int can be stored in m_options and read back
// from it.
class Options
{
public:
    Options(int v = 0) : value(v) {}
    operator int() const { return value; }
    bool operator!=(Options other) const { return value != other.value; }
    int value;
};

// ZvObject is reached through Notifier, the first base, and Drawable through Fancy. Secret is a
// private base, so code outside the class can't convert a Widget pointer to it.
class Widget : public Notifier, public Helper, private Secret, public Printable, public Fancy
{
    ZV_OBJECT
public:
    enum Mode { Off, On };
    enum Option { First = 1, Second = 2 };
    enum class Level { Low, High };
    enum Hidden { Nobody };

    // The parent is kept in m_parent alone; the Notifier base is default-constructed.
    explicit Widget(ZvObject *parent = nullptr) : m_parent(parent) {}

    int value() const { return m_value; }
    const ZvString &labelRef() const { return m_label; }
    Mode mode() const { return m_mode; }
    void setMode(Mode m) { m_mode = m; }
    // Sets On, while a new widget starts with Off, so a reset can be told from an untouched mode.
    void resetMode() { m_mode = On; }
    app::Widget *parentWidget() const { return nullptr; }
    const int *pointedPtr() const { return &m_value; }
    bool isShown() const { return m_shown; }

signals:
    void changed();
    void valueChanged(int value);
    bool asked() const;
    void privately(int x, ZvPrivateSignal);
    void named(const ZvString &name = ZvString());

public slots:
    void setValue(int value) { m_value = value; }
    ZvString &label() { return m_label; }

protected slots:
    // Lists of 2 and 3 elements leave 5 in m_taken.
    void take(ZvList<app::Widget *> list, ZvList<app::Widget *> other) { m_taken = int(list.size() + other.size()); }

private slots:
    void reset() { m_value = 0; }

public:
    int twice(int x) { return 2 * x; }

    ZvObject *m_parent;
    int m_value = 0;
    ZvString m_label = "none";
    zvreal m_ratio = 0.5;
    Mode m_mode = Off;
    Options m_options;
    int m_inherited = 0;
    app::Point::Kind m_kind = app::Point::Plain;
    int m_taken = 0;
    bool m_shown = true;
};

class Big
{
    ZV_GADGET
};

class Escaped
{
    ZV_GADGET
};

class LongEscaped
{
    ZV_GADGET
};

} // namespace app

namespace plugins {
namespace deep {
class Loader : public ZvObject
{
    ZV_OBJECT
};
} // namespace deep
} // namespace plugins

#endif // HARNESSCLASSES_H

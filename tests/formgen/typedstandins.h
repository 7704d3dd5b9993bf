// Stand-in framework headers for generated code that must be exactly right:
// every class takes only its own calls, each with its argument count and
// types, so a wrong receiver, arity or value type does not compile. The
// texts the calls receive are printed in brackets, so a run shows what the
// form's texts became.
#ifndef TYPEDSTANDINS_H
#define TYPEDSTANDINS_H

#include "../lexicon/toolrun.h"

#include <string>
#include <sys/stat.h>

namespace typedstandins {

inline const char *header()
{
    return R"(#pragma once
#include <cstdio>
#include <string>
#define VELA_BEGIN_NAMESPACE
#define VELA_END_NAMESPACE
#define VELA_CONFIG(feature) 1
#define VELA_VERSION 0x050F08
#define ZV_INT64_C(c) static_cast<long long>(c##LL)
#define ZV_UINT64_C(c) static_cast<unsigned long long>(c##ULL)
namespace Vela {
enum AlignmentFlag { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignTop = 0x20, AlignBottom = 0x40 };
enum Orientation { Horizontal = 0x1, Vertical = 0x2 };
enum BrushStyle { SolidPattern = 1 };
}
class ZvString
{
public:
    ZvString() : m_text("") {}
    static ZvString fromUtf8(const char *text) { ZvString s; s.m_text = text; return s; }
    bool isEmpty() const { return !*m_text; }
    const char *m_text;
};
// One constructor per value type: a literal of no single type is ambiguous.
class ZvVariant
{
public:
    explicit ZvVariant(const ZvString &value) : m_text(value.m_text) {}
    ZvVariant(bool value) : m_text(value ? "bool true" : "bool false") {}
    ZvVariant(int value) { print("int %d", value); }
    ZvVariant(unsigned value) { print("uint %u", value); }
    ZvVariant(long long value) { print("longlong %lld", value); }
    ZvVariant(unsigned long long value) { print("ulonglong %llu", value); }
    ZvVariant(float value) { print("float %.9g", double(value)); }
    ZvVariant(double value) { print("double %.17g", value); }
    template <typename Value> void print(const char *format, Value value)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        m_text = text;
    }
    std::string m_text;
};
class ZvSize
{
public:
    ZvSize() {}
    ZvSize(int, int) {}
};
class ZvSizeF
{
public:
    ZvSizeF(double width, double height) { std::printf("sizef [%.17g] [%.17g]\n", width, height); }
};
class ZvColor
{
public:
    ZvColor(int, int, int) {}
    ZvColor(int, int, int, int) {}
};
class ZvGradient
{
public:
    enum Spread { PadSpread, ReflectSpread, RepeatSpread };
    void setSpread(Spread) {}
    void setColorAt(double position, const ZvColor &) { std::printf("stop [%.17g]\n", position); }
};
class ZvLinearGradient : public ZvGradient
{
public:
    ZvLinearGradient(double x1, double y1, double x2, double y2)
    {
        std::printf("linear [%.17g] [%.17g] [%.17g] [%.17g]\n", x1, y1, x2, y2);
    }
};
class ZvBrush
{
public:
    ZvBrush() {}
    explicit ZvBrush(const ZvColor &) {}
    explicit ZvBrush(const ZvGradient &) {}
    void setStyle(Vela::BrushStyle) {}
};
class ZvIcon
{
public:
    enum Mode { Normal, Disabled, Active, Selected };
    enum State { On, Off };
    ZvIcon() {}
    static bool hasThemeIcon(const ZvString &name) { std::printf("theme [%s]\n", name.m_text); return false; }
    static ZvIcon fromTheme(const ZvString &) { return ZvIcon(); }
    void addFile(const ZvString &file, const ZvSize &, Mode, State) { std::printf("file [%s]\n", file.m_text); }
};
class ZvSizePolicy
{
public:
    enum Policy { Fixed = 0, Minimum = 1, Maximum = 4, Preferred = 5, MinimumExpanding = 3, Expanding = 7, Ignored = 13 };
};
class ZvObject
{
public:
    void setObjectName(const ZvString &name) { m_name = name; std::printf("object [%s]\n", name.m_text); }
    ZvString objectName() const { return m_name; }
    void setProperty(const char *name, const ZvVariant &value) { std::printf("property [%s] [%s]\n", name, value.m_text.c_str()); }
    ZvString m_name;
};
class ZvLayoutItem
{
public:
    virtual ~ZvLayoutItem() {}
};
class ZvWidget : public ZvObject
{
public:
    explicit ZvWidget(ZvWidget * = nullptr) {}
    void resize(int, int) {}
    void setToolTip(const ZvString &text) { std::printf("toolTip [%s]\n", text.m_text); }
    void setWindowTitle(const ZvString &text) { std::printf("title [%s]\n", text.m_text); }
    void setWindowIcon(const ZvIcon &) {}
};
class ZvLabel : public ZvWidget
{
public:
    explicit ZvLabel(ZvWidget *parent) : ZvWidget(parent) {}
    void setText(const ZvString &text) { std::printf("text [%s]\n", text.m_text); }
    void setExtent(const ZvSizeF &) {}
    void setBackdrop(const ZvBrush &) {}
};
class ZvPushButton : public ZvWidget
{
public:
    explicit ZvPushButton(ZvWidget *parent) : ZvWidget(parent) {}
    void setText(const ZvString &text) { std::printf("text [%s]\n", text.m_text); }
};
class ZvDoubleSpinBox : public ZvWidget
{
public:
    explicit ZvDoubleSpinBox(ZvWidget *parent) : ZvWidget(parent) {}
    void setValue(double value) { std::printf("value [%.17g]\n", value); }
    void setMaximum(double value) { std::printf("maximum [%.17g]\n", value); }
    void setMinimum(double value) { std::printf("minimum [%.17g]\n", value); }
    void setSingleStep(double value) { std::printf("step [%.9g]\n", value); }
};
class ZvSpacerItem : public ZvLayoutItem
{
public:
    ZvSpacerItem(int, int, ZvSizePolicy::Policy, ZvSizePolicy::Policy) {}
};
class ZvLayout : public ZvObject, public ZvLayoutItem
{
public:
    void setSpacing(int) {}
    void setContentsMargins(int, int, int, int) {}
};
class ZvBoxLayout : public ZvLayout
{
public:
    void addWidget(ZvWidget *, int stretch = 0, int alignment = 0) { std::printf("widget [%d] [%d]\n", stretch, alignment); }
    void addItem(ZvLayoutItem *) { std::printf("item\n"); }
    void addLayout(ZvLayout *, int stretch = 0) { std::printf("layout [%d]\n", stretch); }
};
class ZvVBoxLayout : public ZvBoxLayout
{
public:
    ZvVBoxLayout() {}
    explicit ZvVBoxLayout(ZvWidget *) {}
};
class ZvHBoxLayout : public ZvBoxLayout
{
public:
    ZvHBoxLayout() {}
    explicit ZvHBoxLayout(ZvWidget *) {}
};
class ZvWizardPage : public ZvWidget
{
public:
    ZvWizardPage() {}
};
class ZvWizard : public ZvWidget
{
public:
    void setPage(int id, ZvWizardPage *) { std::printf("page [%d]\n", id); }
    int addPage(ZvWizardPage *) { std::printf("page\n"); return 0; }
};
class ZvCoreApplication
{
public:
    static ZvString translate(const char *, const char *source, const char *comment)
    {
        if (comment)
            std::printf("comment [%s]\n", comment);
        return ZvString::fromUtf8(source);
    }
};
class ZvSqlDatabase
{
public:
    static ZvSqlDatabase database(const char *name)
    {
        std::printf("database [%s]\n", name);
        return ZvSqlDatabase();
    }
};
class ZvMetaObject
{
public:
    static void connectSlotsByName(ZvObject *) {}
};
)";
}

// The stand-in and one header per framework include the forms name.
inline void write(const std::string &dir)
{
    ::mkdir((dir + "/VelaCore").c_str(), 0755);
    ::mkdir((dir + "/VelaGui").c_str(), 0755);
    ::mkdir((dir + "/VelaWidgets").c_str(), 0755);
    toolrun::writeFile(dir + "/typedstandins.h", header());
    for (const char *include : { "VelaCore/ZvVariant", "VelaGui/ZvIcon", "VelaWidgets/ZvApplication",
                                 "VelaWidgets/ZvLabel", "VelaWidgets/ZvWidget", "VelaWidgets/ZvPushButton",
                                 "VelaWidgets/ZvDoubleSpinBox", "VelaWidgets/ZvSpacerItem", "VelaWidgets/ZvVBoxLayout",
                                 "VelaWidgets/ZvHBoxLayout", "VelaWidgets/ZvWizard", "VelaWidgets/ZvWizardPage" })
        toolrun::writeFile(dir + "/" + include, "#pragma once\n#include \"typedstandins.h\"\n");
}

} // namespace typedstandins

#endif // TYPEDSTANDINS_H

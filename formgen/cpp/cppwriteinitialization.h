// The setup and retranslate functions of a generated form class, in C++ or
// Python: the root walk fixes the order of everything in them; the visits of
// widgets, layouts, actions and items write their statements.
#ifndef FORMGEN_CPPWRITEINITIALIZATION_H
#define FORMGEN_CPPWRITEINITIALIZATION_H

#include "compileroptions.h"
#include "treewalker.h"

#include "text/zvstringlist.h"
#include "tools/zvhash.h"
#include "tools/zvmap.h"
#include "tools/zvset.h"
#include "tools/zvvector.h"

#include <utility>

class Driver;
class FormCompiler;
class ZvTextStream;
struct CompilerOptions;

// The form-wide margin and spacing defaults that layouts fall back on, from
// the "layoutdefault" and "layoutfunction" records.
struct LayoutDefaults
{
    enum StateBits { HasDefaultValue = 1, HasDefaultFunction = 2 };

    void acceptLayoutDefault(const DomLayoutDefault *record);
    void acceptLayoutFunction(const DomLayoutFunction *record);
    // Spacing, then margin, compared with the style defaults of the margin
    // kind; a nested layout gets no margin from the form-wide default.
    void writeProperties(const ZvString &indent, const ZvString &variable,
                         const ZvHash<ZvString, DomProperty *> &properties, int marginKind, bool nested,
                         ZvTextStream &stream) const;
    void writeProperty(int index, const ZvString &indent, const ZvString &variable,
                       const ZvHash<ZvString, DomProperty *> &properties, const char *name, const char *setter,
                       int styleDefault, bool suppressDefault, ZvTextStream &stream) const;

    int state[2] = { 0, 0 };
    int defaultValue[2] = { 0, 0 };
    ZvString function[2];
};

namespace CPP {

class WriteInitialization : public TreeWalker
{
public:
    explicit WriteInitialization(FormCompiler *compiler);
    ~WriteInitialization() override;

    void walkUi(DomUi *ui) override;
    void walkLayoutDefault(DomLayoutDefault *layoutDefault) override;
    void walkLayoutFunction(DomLayoutFunction *layoutFunction) override;
    void walkTabStops(DomTabStops *tabStops) override;
    void walkCustomWidgets(DomCustomWidgets *customWidgets) override;
    void walkCustomWidget(DomCustomWidget *customWidget) override;
    void walkLayout(DomLayout *layout) override;
    void walkLayoutItem(DomLayoutItem *layoutItem) override;
    void walkWidget(DomWidget *widget) override;
    void walkSpacer(DomSpacer *spacer) override;
    void walkAction(DomAction *action) override;
    void walkActionGroup(DomActionGroup *actionGroup) override;
    void walkActionRef(DomActionRef *actionRef) override;
    void walkConnection(DomConnection *connection) override;

    // Where a statement that sets a text goes: the setup function for a
    // string marked not to be translated (or no string and no default),
    // the retranslate function otherwise.
    ZvTextStream &textStatementStream(const DomString *string, const ZvString &defaultText);
    // The action group enclosing the action being created, else the widget.
    ZvString actionParent();

    enum WriteFlags { SkipMarginProperty = 1, SkipSpacingProperty = 2, SkipObjectName = 4 };

    void writeWidgetProperties(const ZvString &varName, const ZvString &className,
                               const ZvList<DomProperty *> &properties, int flags);
    void writeSetterStatement(ZvTextStream &stream, const ZvString &indent, const ZvString &object,
                              const ZvString &setter, const ZvString &value);
    ZvString translationCall(const ZvString &text, const ZvString &comment, const ZvString &id) const;
    ZvString stringTranslationCall(const DomString *string, const ZvString &defaultText) const;
    ZvString untranslatedString(const DomString *string, const ZvString &defaultText) const;
    ZvString autoTranslatedString(const DomString *string, const ZvString &defaultText) const;
    ZvString stringListLiteral(const DomStringList *list) const;
    void writeComboItems(const DomWidget *widget);
    void addButtonToGroup(const DomWidget *widget, const ZvString &varName);
    void writeWizardPage(const ZvString &variable, const DomWidget *page, const ZvString &wizardVariable);
    void writeMenuAction(const DomWidget *menu);
    void writeStretchList(const ZvString &variable, const char *setter, const ZvString &text, const char *skip);

    // The statements of one list, tree or table item, collected before they
    // are written so that a variable is declared only when a statement needs
    // it, and guarded when every statement that needs it is.
    class Item
    {
    public:
        // Ordered: a policy only grows.
        enum StatementPolicy { NothingToWrite = 1, WriteUnderGuards = 2, WriteAlways = 3 };
        enum EmptyItemPolicy { SkipEmptyItem = 0, ConstructEmptyItem = 1, AlwaysDeclareItem = 2 };

        Item(const ZvString &className, const ZvString &indent, ZvTextStream &setupStream,
             ZvTextStream &retranslateStream, Driver &driver);
        ~Item();
        Item(const Item &) = delete;
        Item &operator=(const Item &) = delete;

        // A null guard is no guard.
        void addSetter(const ZvString &statement, const char *guard, bool translatable);
        void addChild(Item *child);
        ZvString writeSetupUi(const ZvString &parentPath, EmptyItemPolicy emptyItemPolicy);
        void writeRetranslateUi(const ZvString &parentPath);

        StatementPolicy setupPolicy() const { return m_setup.policy; }
        StatementPolicy retranslatePolicy() const { return m_retranslate.policy; }

    private:
        struct Side
        {
            // By guard text ascending (no guard first), newest first within one.
            ZvVector<std::pair<ZvString, ZvString>> statements;
            ZvStringList guards; // sorted, each once
            StatementPolicy policy = NothingToWrite;
        };
        static void addGuard(Side &side, const ZvString &guard);

        ZvString m_className;
        ZvString m_indent;
        ZvTextStream &m_setupStream;
        ZvTextStream &m_retranslateStream;
        Driver &m_driver;
        Side m_setup;
        Side m_retranslate;
        ZvVector<Item *> m_children;
        Item *m_parent = nullptr;
    };

    void writeListItems(const DomWidget *list);
    void writeTreeItems(const DomWidget *tree);
    void writeTableItems(const DomWidget *table);
    ZvString disableSorting(const DomWidget *widget, const ZvString &view);
    void restoreSorting(const DomWidget *widget, const ZvString &view, const ZvString &guard);
    ZvVector<Item *> treeWidgetItems(const ZvVector<DomItem *> &items);
    void addItemSetter(Item *item, const ZvString &propertyName, int column, const ZvString &value, const char *guard,
                       bool translatable);
    void addItemStringProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties, const char *propertyName,
                               int column, const char *guard);
    void addItemBrushProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties, const char *propertyName,
                              int column);
    void addItemFlagsProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties, const char *propertyName,
                              int column);
    void addItemEnumProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties, const char *propertyName,
                             int column);
    void addCommonItemProperties(Item *item, const ZvHash<ZvString, DomProperty *> &properties, int column);
    std::pair<ZvString, ZvString> resolveConnectionEnd(const ZvString &name);

    ZvString colorLiteral(const DomColor *color) const;
    ZvString fontVariable(const DomFont *font);
    ZvString sizePolicyVariable(const DomSizePolicy *policy);
    ZvString iconExpression(const DomResourceIcon *icon);
    // Empty when the brush cannot be built.
    ZvString brushVariable(const DomBrush *brush);
    ZvString pixmapCall(const ZvString &typeName, const ZvString &text) const;
    ZvString pixmapExpression(const DomProperty *property) const;
    ZvString iconOrPixmapExpression(const DomProperty *property);
    void writeIconStates(const ZvString &iconVariable, const ZvString &stateIndent, const DomResourceIcon *icon);
    void writeBrush(const DomBrush *brush, const ZvString &variable);
    void writePaletteColors(const DomColorGroup *group, const char *groupName, const ZvString &paletteVariable);

private:
    // A string literal of the target language, continued with the double
    // indent: wrapped in the UTF-8 conversion in C++ when asked.
    ZvString literal(const ZvString &text, bool wrapped) const;
    // A literal that stands alone on the right of an assignment.
    ZvString statementLiteral(const ZvString &text) const;
    ZvString valueExpression(const DomProperty *property, const ZvString &varName, const ZvString &className,
                             bool stdset);

    FormCompiler &m_compiler;
    Driver &m_driver;
    ZvTextStream &m_output;
    CompilerOptions &m_options;
    ZvString m_indent;
    ZvString m_doubleIndent;
    bool m_stdsetDefault = true;
    ZvVector<const DomWidget *> m_widgetChain;
    ZvVector<const DomLayout *> m_layoutChain;
    ZvVector<const DomActionGroup *> m_actionGroupChain;
    ZvVector<std::pair<ZvString, ZvString>> m_buddies;
    ZvSet<ZvString> m_createdButtonGroups;
    ZvHash<ZvString, ZvString> m_brushCache;
    ZvMap<ZvString, ZvString> m_fontVariables;
    ZvMap<ZvString, ZvString> m_iconVariables;
    ZvMap<ZvString, ZvString> m_sizePolicyVariables;
    LayoutDefaults m_layoutDefaults;
    int m_marginKind = 1;
    ZvString m_generatedClass;
    ZvString m_mainFormVariable;
    bool m_mainFormUsedInRetranslate = false;
    ZvString m_delayedText;
    ZvTextStream *m_delayedStream;
    ZvString m_retranslateText;
    ZvTextStream *m_retranslateStream;
    ZvString m_delayedActionText;
    ZvTextStream *m_delayedActionStream;
    bool m_layoutWidget = false;
    // The theme name's local, declared at its first use: a name no object
    // has, as the other locals are.
    ZvString m_iconThemeVariable;
    bool m_connectSlotsByName = true;
    // Button groups made for names the form does not declare: their
    // addresses key the driver's names, so they live as long as the form.
    ZvVector<DomButtonGroup *> m_undeclaredButtonGroups;
};

} // namespace CPP

#endif // FORMGEN_CPPWRITEINITIALIZATION_H

// The run-wide object of formgen: the option record, the current output and
// the tables that give every object of the form a unique variable name that
// is a valid identifier of the target language.
#ifndef FORMGEN_DRIVER_H
#define FORMGEN_DRIVER_H

#include "compileroptions.h"
#include "domrecords.h"

#include "tools/zvhash.h"

class ZvTextStream;

class Driver
{
public:
    Driver();
    virtual ~Driver();
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // Compiles one form (empty name: standard input) into the stream, or to
    // standard output when there is none. False when the input cannot be
    // opened or the form is not valid.
    bool compileFile(const ZvString &inputFile, ZvTextStream *stream = nullptr);
    bool listDependencies(const ZvString &inputFile);

    static ZvString identifierFromName(const ZvString &text);
    static ZvString objectNameFromClass(const ZvString &className);
    ZvString uniqueName(const ZvString &name, const ZvString &className = ZvString());
    // Python reads identifiers in their compatibility form, so there a
    // variable can be spelled otherwise than the object's name: the object
    // name of a variable (without the member prefix), which is what C++ sets.
    ZvString objectNameOf(const ZvString &variable) const;
    // While set, an object whose name Python reads in another spelling gets
    // no variable yet (an empty name), so that the objects the form names in
    // that spelling take theirs first, wherever they stand in the form.
    void setDeferringRespelled(bool deferring) { m_deferringRespelled = deferring; }
    bool hasDeferredNames() const;
    // The generated class's own name, which no variable may take, as none
    // may take the names of its functions.
    void setGeneratedClassName(const ZvString &name) { m_generatedClassName = name; }

    ZvString nameForWidget(const DomWidget *widget);
    ZvString nameForSpacer(const DomSpacer *spacer);
    ZvString nameForLayout(const DomLayout *layout);
    ZvString nameForActionGroup(const DomActionGroup *actionGroup);
    ZvString nameForAction(const DomAction *action);
    ZvString nameForButtonGroup(const DomButtonGroup *buttonGroup);
    ZvString nameForLayoutItem(const DomLayoutItem *item);
    // The variable of a database connection: the name and "Connection",
    // numbered when an object has that name.
    ZvString connectionVariable(const ZvString &connection);

    // The first-registered record of that name attribute, or null.
    const DomWidget *findWidgetByName(const ZvString &name) const;
    const DomActionGroup *findActionGroupByName(const ZvString &name) const;
    const DomAction *findActionByName(const ZvString &name) const;
    const DomButtonGroup *findButtonGroupByName(const ZvString &name) const;
    ZvString variableOfWidgetNamed(const ZvString &name) const;

    static ZvString headerGuardName(const ZvString &fileName);
    ZvString headerGuard() const;

    // The input file for messages: native separators, or "stdin".
    ZvString inputDisplayName() const;

    CompilerOptions options;
    ZvTextStream *stdoutStream;
    ZvTextStream *output;
    bool idBasedTranslations = false;

private:
    // A name Python reads otherwise, waiting for its variable.
    struct Deferred
    {
        ZvString objectName;
        bool withMemberPrefix;
    };
    // One record kind's names: variable names by record (or deferred), and
    // the first record of each name attribute for find-by-name.
    template <typename Record> struct NameTable
    {
        ZvHash<const Record *, ZvString> names;
        ZvHash<const Record *, Deferred> deferred;
        ZvHash<ZvString, const Record *> firstByName;
        bool isEmpty() const { return names.isEmpty() && deferred.isEmpty(); }
    };
    // Names in use, and the next number to try for each base, so that many
    // equal names are numbered in linear time (every lower number is taken).
    struct UsedNames
    {
        ZvHash<ZvString, bool> names;
        ZvHash<ZvString, int> nextNumber;
        // The base, or the base numbered when it is in use; taken.
        ZvString take(const ZvString &base, bool *clashed);
    };

    template <typename Record>
    ZvString nameFor(NameTable<Record> &table, const Record *record, const ZvString &className, bool withMemberPrefix);
    static ZvString identifier(const ZvString &text, bool compatibilityForm);
    ZvString baseName(const ZvString &name, bool compatibilityForm) const;
    // The object name of a name Python reads otherwise (respelled), or empty
    // when it reads the name as it stands.
    ZvString respelledObjectName(const ZvString &name);
    ZvString variableFor(const ZvString &name, const ZvString &className, const ZvString &respelledObject);

    NameTable<DomWidget> m_widgetNames;
    NameTable<DomSpacer> m_spacerNames;
    NameTable<DomLayout> m_layoutNames;
    NameTable<DomActionGroup> m_actionGroupNames;
    NameTable<DomButtonGroup> m_buttonGroupNames;
    NameTable<DomAction> m_actionNames;
    bool isReservedName(const ZvString &name) const;

    ZvString m_generatedClassName;
    UsedNames m_usedNames;
    // Python only: the object names, as C++ gives them, of the objects whose
    // variables are spelled otherwise, and those names by variable.
    UsedNames m_usedObjectNames;
    ZvHash<ZvString, ZvString> m_respelledObjectNames;
    bool m_deferringRespelled = false;
    ZvHash<ZvString, ZvString> m_connectionNames;
};

#endif // FORMGEN_DRIVER_H

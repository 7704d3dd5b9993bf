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
    // One record kind's names: variable names by record, and the first record
    // of each name attribute for find-by-name.
    template <typename Record> struct NameTable
    {
        ZvHash<const Record *, ZvString> names;
        ZvHash<ZvString, const Record *> firstByName;
    };

    template <typename Record>
    ZvString nameFor(NameTable<Record> &table, const Record *record, const ZvString &className, bool withMemberPrefix);

    NameTable<DomWidget> m_widgetNames;
    NameTable<DomSpacer> m_spacerNames;
    NameTable<DomLayout> m_layoutNames;
    NameTable<DomActionGroup> m_actionGroupNames;
    NameTable<DomButtonGroup> m_buttonGroupNames;
    NameTable<DomAction> m_actionNames;
    bool isReservedName(const ZvString &name) const;

    ZvString m_generatedClassName;
    ZvHash<ZvString, bool> m_usedNames;
    // The next number to try for each base, so that many equal names are
    // numbered in linear time; every lower number is already taken.
    ZvHash<ZvString, int> m_nextNumber;
    ZvHash<ZvString, ZvString> m_connectionNames;
};

#endif // FORMGEN_DRIVER_H

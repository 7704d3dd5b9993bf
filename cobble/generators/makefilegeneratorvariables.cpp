// The makefile sections that define variables: the tool commands, the
// variables extra compilers ask for, exported and pattern-exported project
// variables.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "generators/makefilenames.h"

#include "serialization/zvtextstream.h"
#include "text/zvregexp.h"

// "a#b" becomes "a\#b", and a value ending in a single backslash gets "$()" after it so that it
// can't continue the line. A line break is refused and replaced by a blank.
ZvString MakefileGenerator::assignmentValue(const ZvString &value) const
{
    return zvMakeAssignmentValue(value);
}

// Slot 6. The padding is as the makefiles have always had it.
void MakefileGenerator::writeToolVariables(ZvTextStream &t)
{
    static const struct
    {
        const char *line;
        const char *variable;
        // Added after the value has been escaped, so this text must already be fit for a makefile.
        const char *after;
    } tools[] = {
        { "COBBLE         = ", "COBBLE_COBBLE", "" },
        { "DEL_FILE      = ", "COBBLE_DEL_FILE", "" },
        { "CHK_DIR_EXISTS= ", "COBBLE_CHK_DIR_EXISTS", "" },
        { "MKDIR         = ", "COBBLE_MKDIR", "" },
        { "COPY          = ", "COBBLE_COPY", "" },
        { "COPY_FILE     = ", "COBBLE_COPY_FILE", "" },
        { "COPY_DIR      = ", "COBBLE_COPY_DIR", "" },
        { "INSTALL_FILE  = ", "COBBLE_INSTALL_FILE", "" },
        { "INSTALL_PROGRAM = ", "COBBLE_INSTALL_PROGRAM", "" },
        { "INSTALL_DIR   = ", "COBBLE_INSTALL_DIR", "" },
        { "ZVINSTALL      = ", "COBBLE_COBBLE", " -install zvinstall" },
        { "ZVINSTALL_PROGRAM = ", "COBBLE_COBBLE", " -install zvinstall -exe" },
        { "DEL_FILE      = ", "COBBLE_DEL_FILE", "" },
        { "SYMLINK       = ", "COBBLE_SYMBOLIC_LINK", "" },
        { "DEL_DIR       = ", "COBBLE_DEL_DIR", "" },
        { "MOVE          = ", "COBBLE_MOVE", "" },
    };
    // The whole joined value is escaped at once, before the suffix is added. A variable without
    // values still gets its line, with nothing after the "=" but the suffix.
    for (const auto &tool : tools)
        t << tool.line << assignmentValue(joinedValue(ProVarName(tool.variable))) << tool.after << Vela::endl;
}

void MakefileGenerator::writeExtraCompilerVariables(ZvTextStream &t)
{
    // Stays true until a variable is written, so a project without any gets neither the heading
    // nor the closing blank line.
    bool first = true;
    for (const ProString &compiler : m_project->lookupValues(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        const ProStringList variables
                = m_project->lookupValues(ProVarName(compiler.toString() + ZvString::fromLatin1(".variables")));
        for (const ProString &variable : variables) {
            if (first) {
                t << "\n####### Custom Compiler Variables" << Vela::endl;
                first = false;
            }
            // Values are escaped one by one before joining. Escaping the joined text would meet
            // the line ends of the continuation and refuse the value.
            ProStringList values;
            for (const ProString &value : m_project->lookupValues(ProVarName(variable)))
                values.append(ProString(assignmentValue(value.toString())));
            t << "COBBLE_COMP_" << variable << " = " << joinContinued(values) << Vela::endl;
        }
    }
    if (!first)
        t << Vela::endl;
}

void MakefileGenerator::writeExportedVariables(ZvTextStream &t)
{
    // Each entry is a base name: for "e", the makefile name comes from "e.name" and its text from
    // "e.value". Only the first value of each is used.
    const ProStringList exported = m_project->lookupValues(ProVarName("COBBLE_EXPORTED_VARIABLES"));
    if (exported.isEmpty())
        return;
    for (const ProString &entry : exported) {
        const ProString name = m_project->firstValue(ProVarName(entry.toString() + ZvString::fromLatin1(".name")));
        const ProString value = m_project->firstValue(ProVarName(entry.toString() + ZvString::fromLatin1(".value")));
        // An empty value still defines the name, which keeps make from taking a variable of that
        // name from the environment.
        if (!value.isEmpty())
            t << name << " = " << assignmentValue(value.toString()) << Vela::endl;
        else
            t << name << " =\n";
    }
    t << Vela::endl;
}

void MakefileGenerator::writeExtraVariables(ZvTextStream &t)
{
    // This blank line is written even when no variable matches.
    t << Vela::endl;
    ZvStringList lines;
    const VariableMap &variables = m_project->scopes().first();
    for (const ProString &pattern : m_project->lookupValues(ProVarName("COBBLE_EXTRA_VARIABLES"))) {
        // The pattern must match the whole name, ignoring case: "ver*" finds "VERSION" and writes
        // "EXPORT_VERSION = ...", but "ver" doesn't. A name matched by two patterns is written
        // twice, with the same value.
        const ZvRegExp rx(pattern.toString(), Vela::CaseInsensitive, ZvRegExp::PlainWildcard);
        for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
            if (rx.exactMatch(it.key().toString()))
                lines.append(ZvString::fromLatin1("EXPORT_") + it.key().toString() + ZvString::fromLatin1(" = ")
                             + assignmentValue(it.value().join(ZvChar(u' '))));
        }
    }
    // The lines are collected first so that the heading appears only when there is something below
    // it.
    if (!lines.isEmpty())
        t << "####### Custom Variables" << Vela::endl << lines.join(ZvChar(u'\n')) << Vela::endl << Vela::endl;
}

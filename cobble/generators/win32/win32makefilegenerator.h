// The common Windows generator: the base of the Windows makefile dialects
// and of the Visual Studio project generators. It quotes paths with double
// quotes, writes library flags for the Windows linker, post-processes the
// project's variables (target naming, resource script, library directories,
// per-template flags) and writes the standard sections of a Windows makefile
// through eight operations each dialect may replace.
#ifndef WIN32MAKEFILEGENERATOR_H
#define WIN32MAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class Win32MakefileGenerator : public MakefileGenerator
{
public:
    Win32MakefileGenerator() = default;
    ~Win32MakefileGenerator() override;

    void writeToolVariables(ZvTextStream &t) override;
    ZvString escapeFilePath(const ZvString &path) const override;
    ZvString escapeDependencyPath(const ZvString &path) const override;
    ZvString targetInstallCommands(const ZvString &installSet) override;
    bool resolveLibraries(bool linkPrl, bool mergeFlags) override;
    LibFlagKind classifyLibFlag(const ProString &flag, ProString *argument) const override;
    ProString fixLibFlag(const ProString &flag) override;
    bool readPrlFile(ZvString &library, const ZvString &fileName, const ZvString &pathWithoutExtension,
                     int fileNameOffset) override;
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

    // The sections of a Windows makefile, in the order the dialects expect.
    virtual void writeCleanRules(ZvTextStream &t);
    virtual void writeStandardSections(ZvTextStream &t);
    virtual void writeIncludePath(ZvTextStream &t);
    virtual void writeLinkerSection(ZvTextStream &t);
    virtual void writeObjectList(ZvTextStream &t);
    virtual void writeImplicitRules(ZvTextStream &) {}
    virtual void writeBuildRules(ZvTextStream &) {}
    virtual void writeResourceRules(ZvTextStream &t);

    // The variable post-processing every Windows generator runs before the
    // base preparation.
    void normalizeVariables();
    // TARGET_EXT, TARGET and LIB_TARGET of an application or library.
    void fixTargetExtension();
    // Writes (or keeps) the generated resource script and derives RES_FILE.
    void writeResourceScript();

    // Backslashes doubled, double quotes escaped, the whole in double quotes.
    static ZvString quoteCString(const ZvString &text);

    // The way the resource steps end the process (status 1); tests replace
    // it to see the status instead of the end.
    typedef void (*ExitFunction)(int status);
    static void setExitFunctionForTesting(ExitFunction function);

protected:
    // The value after "NAME = " as the dialect's make reads it back: every
    // value of an assignment the dialect writes goes through it. Here only
    // a line break is refused; GNU make and NMake read a "#" there as a
    // comment and a closing backslash as a continued line.
    ZvString assignmentValue(const ZvString &value) const override;
    // The variable's names, each as a command word in an assignment, joined
    // with continued lines.
    ZvString assignedFilePathsContinued(const ProVarName &variable) const;
    // Whether a name in a command needs double quotes to stay one word.
    virtual bool needsCommandQuotes(const ZvString &path) const;
    // The name as one word of a cmd.exe command (escapeFilePath of this
    // class); a name holding a double quote is refused (zvRefuseMakeValue):
    // a message, and the makefile is not written.
    ZvString commandWord(const ZvString &path) const;
    // The name without its double quotes, refused as above when it held any.
    ZvString withoutRefusedQuotes(const ZvString &path) const;
    // One delete command per batch of files, each line at most 2047 characters.
    void writeDeleteCommands(ZvTextStream &t, const ProStringList &files, const ZvString &command);
    static void exitProcess(int status);
    // Whether the dialect's link step embeds COBBLE_MANIFEST itself, so
    // that the generated resource script leaves it out.
    virtual bool embedsManifest() const { return false; }
    // Directories the build makes and clean empties, which distclean removes.
    virtual ZvStringList distcleanDirectories() const { return ZvStringList(); }
    // The icons and manifest of the resource script cobble writes, as
    // prerequisites of the compiled resource: the script names them
    // outside the includes the scanner follows.
    ZvStringList generatedScriptInputs();
    // The install set's directory, absolute, ending with the separator.
    ZvString installDirectory(const ZvString &installSet) const;

private:
    ZvStringList m_generatedScriptInputs;
};

#endif // WIN32MAKEFILEGENERATOR_H

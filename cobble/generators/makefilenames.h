// Names in the text of a makefile: where a name goes into a command, the
// shell must read it as one word and make must pass it on unchanged.
#ifndef MAKEFILENAMES_H
#define MAKEFILENAMES_H

#include "text/zvstring.h"

// The length of what starts at index from of text and make reads as its
// own: a reference to a variable, "$(NAME)" or "${NAME}" (or a substitution
// reference of one word, "$(NAME:a=b)"), or "$$"; 0 when none starts there.
// Only plain names count: "$(shell ...)" is no reference the generator
// writes.
int zvMakeReferenceLength(const ZvString &text, int from);

// True for a unit the shell acts on inside a word: a control, or one of
// | & ; < > ( ) $ ` " ' \. Blanks, which only split words, are not among
// them. Inline: every unit of many names is asked.
constexpr bool zvIsShellActiveUnit(char16_t unit)
{
    if (unit < 0x20 || unit == 0x7f)
        return true;
    switch (unit) {
    case u'|': case u'&': case u';': case u'<': case u'>': case u'(': case u')':
    case u'$': case u'`': case u'"': case u'\'': case u'\\':
        return true;
    default:
        return false;
    }
}

// Whether a word's "*", "?", "[" and leading "~" stay the shell's patterns
// (a list of files the project writes as patterns) or are quoted with the
// rest (a name: of a file the build makes, or found as it is).
enum class ZvShPatterns { Expand, Literal };

// The name as one word of a sh command inside make text. A name without
// shell-active units or blanks comes back as it is; one whose only such
// units are blanks and tabs gets a backslash before each. Any other name
// goes in single quotes (' as '\''), with $ written $$ for make; what make
// reads as its own (zvMakeReferenceLength) stays outside the quotes. A
// backslash just before "$$" is the shell's escape of a run-time "$"
// ("\$$ORIGIN") and is kept as it is. A name that begins with "#" goes in
// quotes too, or sh would read the rest of the command as a comment; make's
// own "\#" is left to the lines that need it.
ZvString zvQuoteForUnixMakeCommand(const ZvString &name, ZvShPatterns patterns);
inline ZvString zvQuoteForUnixMakeCommand(const ZvString &name)
{
    return zvQuoteForUnixMakeCommand(name, ZvShPatterns::Expand);
}

// The text with each "$" that starts nothing make reads as its own
// (zvMakeReferenceLength) written "$$", so that make passes it on.
ZvString zvWithMakeDollarsDoubled(const ZvString &text);

// The name with "./" before it when it begins with "-", "=", "#" or "@", so
// that no program takes it for an option, (the linker) a name below the
// system root or (the compiler and the linker) a file of more arguments, and
// no shell for a comment; or with "*", "?" or "[", a pattern the shell could
// expand to such a name.
ZvString zvAsFileOperand(const ZvString &name);

// The base of an object file's name, made from its source's: shell-active
// units outside references to make variables become "_" (the object's name
// is ours to choose, and it goes into the link command and the
// prerequisites alike); with noDirectory, as a file operand.
ZvString zvObjectBaseName(const ZvString &sourceBase, bool noDirectory);

// The writer of make words. Every name or value reaches a makefile through
// the escape of the place it lands, and the refusal of what that place
// cannot carry (a line feed, a carriage return) happens in that escape,
// once:
//   zvMakeAssignmentValue  the value of "NAME = value"
//   zvMakeRuleWord         a rule's prerequisite (zvMakeRuleTarget: target)
//   zvShRecipeWord         one word of a recipe that sh runs
//   (a word of a recipe that cmd.exe runs: the Windows makefiles' escape
//   belongs here beside these, refusing through zvRefuseMakeValue)
//   zvMakeRecipeText       a whole recipe the project wrote
//   zvMetaFileValue        the value of a library meta-file line
// A value of the project's text that its place cannot carry is an
// evaluation error: the message, the run's status 3 (zvTakeLineBreakRefusal)
// and no file replaced. The message names the file and line where the
// project wrote the text, as the evaluator's errors do, and the file that is
// not written. A name found in the file system never gets this far: it is
// left out before, with zvWarnRefusedFileName.

class CobbleEvaluator;

// Records the refusal of value, a text of the project's that a place of the
// file cannot carry (what it holds: "a line break"), with the message
// naming where the project wrote it and the file (once per value).
void zvRefuseMakeValue(const ZvString &value, const char *what);
// The file the refusal messages name as not written: the build file being
// written; empty while it is not known yet, or for standard output ("the
// build file").
void zvSetRefusalFile(const ZvString &file);
ZvString zvRefusalFile();
// The project whose values are being written: a refused text is looked up
// among the texts its assignments made (CobbleEvaluator::originOf); one
// that none made is named by projectFile, without a line.
void zvSetRefusalProject(const CobbleEvaluator *project, const ZvString &projectFile);
// That project as a value that may outlive it: a generator preparing a
// sub-project in the middle of another's writing gives the other its
// project back when it is done.
struct ZvRefusalProject
{
    zvuint64 serial = 0; // CobbleEvaluator::serial, 0 for none
    ZvString projectFile;
};
ZvRefusalProject zvRefusalProject();
void zvSetRefusalProject(const ZvRefusalProject &project);
// Where a text of the project was written, as a message begins with it:
// "file:line", "file", "(command line)".
ZvString zvRefusalOrigin(const ZvString &text);
// Whether a text was refused since the last zvTakeLineBreakRefusal.
bool zvLineBreakRefused();
// How many texts were refused in the run: a writer compares the count of
// its start with the one of its end.
int zvMakeRefusalCount();

// The value as make reads it back after "NAME = ": "#" (with the
// backslashes just before it) escaped, an odd run of backslashes at the end
// followed by "$()" so that it continues no line. "$" stays make's: the values are
// make text. A line break is refused.
ZvString zvMakeAssignmentValue(const ZvString &value);

// The name as a target or prerequisite: blanks, ":" and "#" escaped (with
// the backslashes just before them doubled), "="
// as $(EQ), ";" and "|" as "?", a "$" that starts no make reference
// doubled. A line break, a trailing backslash (it would escape the colon
// after it) or a leading "~" or "~/" (make reads the home directory there)
// is refused.
ZvString zvMakeRuleWord(const ZvString &name);

// The name as a rule's target: the prerequisite's escape, and "%" as "\%"
// (a raw one makes the rule a pattern rule; a prerequisite keeps it raw,
// as make reads it there). A tab is refused: make defines no target whose
// name holds one.
ZvString zvMakeRuleTarget(const ZvString &name);

// The name as one word of an sh recipe (zvQuoteForUnixMakeCommand); a line
// break is refused.
ZvString zvShRecipeWord(const ZvString &name, ZvShPatterns patterns);
inline ZvString zvShRecipeWord(const ZvString &name)
{
    return zvShRecipeWord(name, ZvShPatterns::Expand);
}

// A recipe the project wrote (extra targets' and compilers' commands, pre-
// and post-link steps, install commands): a line feed followed by a tab
// starts the recipe's next line and is kept; any other line break is
// refused.
ZvString zvMakeRecipeText(const ZvString &recipe);

// The value of a line of a .prl, .pc or .la file: a line break is refused
// (it would start lines of the reader's).
ZvString zvMetaFileValue(const ZvString &value);

// A value on a line whose escape is the Windows makefiles' own (NMake's,
// or MinGW's through cmd.exe): only the refusal of a line break here.
ZvString zvSingleLineValue(const ZvString &value);

// The text as a message quotes it: control characters as escapes ("\n",
// "\r", "\t", "\x1b"), so that a name cannot forge lines of output.
ZvString zvTextForMessage(const ZvString &text);

// True, with a message naming where the project wrote it (zvRefusalOrigin,
// or origin when given), what holds it and the file, when text holds a line
// feed or a carriage return: a line of a generated file cannot carry it, and
// one written raw would start lines of its own there. The refusal is
// remembered for the run's status.
bool zvRefusesLineBreak(const ZvString &text, const ZvString &file, const char *what,
                        const ZvString &origin = ZvString());
// Whether a text was refused since the last call; clears it.
bool zvTakeLineBreakRefusal();

#endif // MAKEFILENAMES_H

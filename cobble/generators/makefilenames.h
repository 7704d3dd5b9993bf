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

// The name as one word of a sh command inside make text. A name without
// shell-active units or blanks comes back as it is; one whose only such
// units are blanks and tabs gets a backslash before each. Any other name
// goes in single quotes (' as '\''), with $ written $$ for make; what make
// reads as its own (zvMakeReferenceLength) stays outside the quotes. A
// backslash just before "$$" is the shell's escape of a run-time "$"
// ("\$$ORIGIN") and is kept as it is. A name that begins with "#" goes in
// quotes too, or sh would read the rest of the command as a comment; make's
// own "\#" is left to the lines that need it.
ZvString zvQuoteForUnixMakeCommand(const ZvString &name);

// The text with each "$" that starts nothing make reads as its own
// (zvMakeReferenceLength) written "$$", so that make passes it on.
ZvString zvWithMakeDollarsDoubled(const ZvString &text);

// The name with "./" before it when it begins with "-", "=" or "#", so that
// no program takes it for an option or (the linker) a name below the system
// root, and no shell for a comment.
ZvString zvAsFileOperand(const ZvString &name);

// The base of an object file's name, made from its source's: shell-active
// units outside references to make variables become "_" (the object's name
// is ours to choose, and it goes into the link command and the
// prerequisites alike); with noDirectory, as a file operand.
ZvString zvObjectBaseName(const ZvString &sourceBase, bool noDirectory);

// True, with a message naming the file and what holds it, when text holds
// a line feed or a carriage return: a line of a generated file cannot carry
// it, and one written raw would start lines of its own there. The refusal is
// remembered for the run's status.
bool zvRefusesLineBreak(const ZvString &text, const ZvString &file, const char *what);
// Whether a text was refused since the last call; clears it.
bool zvTakeLineBreakRefusal();

#endif // MAKEFILENAMES_H

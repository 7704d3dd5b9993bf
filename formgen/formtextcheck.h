// The texts of a form that generated code takes unchanged where it needs an
// identifier (class names, the export macro, functions, database
// connections): each must be one, so that a form cannot put other code into
// the output.
#ifndef FORMGEN_FORMTEXTCHECK_H
#define FORMGEN_FORMTEXTCHECK_H

#include "domrecords.h"

class DatabaseInfo;
class ZvIODevice;

// Where the form was read from, for the file and line of a refusal.
struct FormTextSource
{
    ZvString fileName;
    ZvIODevice *input = nullptr; // read again from its start; none: line 0
    // Python resources imported from the package: "from . import" takes a
    // plain name, no dotted one.
    bool fromImports = false;
};

// A letter (ASCII or not) or "_", then also digits and non-ASCII numbers.
bool isFormIdentifier(const ZvString &text);
// Identifiers joined by "::", optionally after a leading "::".
bool isFormQualifiedName(const ZvString &text);
// A signal or slot: an identifier, optionally followed by an argument list in
// parentheses that holds no parenthesis, quote, backslash, ";", brace or
// control character.
bool isFormSignature(const ZvString &text);

// Writes "formgen: Invalid %s '%s'\n" for the first text that is not what its
// place needs, and returns false then. A name the target language reserves
// (a keyword, in C++ also a framework macro) is refused with the file and
// line where the form's names go into the code as they stand.
bool checkFormTexts(DomUi *ui, const DatabaseInfo &databaseInfo, const FormTextSource &source = FormTextSource());

#endif // FORMGEN_FORMTEXTCHECK_H

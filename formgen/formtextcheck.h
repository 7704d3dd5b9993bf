// The texts of a form that generated code takes unchanged where it needs an
// identifier (class names, the export macro, functions, database
// connections): each must be one, so that a form cannot put other code into
// the output.
#ifndef FORMGEN_FORMTEXTCHECK_H
#define FORMGEN_FORMTEXTCHECK_H

#include "domrecords.h"

class DatabaseInfo;

// A letter (ASCII or not) or "_", then also digits and non-ASCII numbers.
bool isFormIdentifier(const ZvString &text);
// Identifiers joined by "::", optionally after a leading "::".
bool isFormQualifiedName(const ZvString &text);
// A signal or slot: an identifier, optionally followed by an argument list in
// parentheses that holds no parenthesis, quote, backslash, ";", brace or
// control character.
bool isFormSignature(const ZvString &text);

// Writes "formgen: Invalid %s '%s'\n" for the first text that is not what its
// place needs, and returns false then.
bool checkFormTexts(DomUi *ui, const DatabaseInfo &databaseInfo);

#endif // FORMGEN_FORMTEXTCHECK_H

// The translation tools' own message catalogs, loaded for the system locale.
#ifndef TOOLTRANSLATORS_H
#define TOOLTRANSLATORS_H

class ZvTranslator;

// Loads "lexicon_<locale>" into the first translator and, only when that
// worked, "vela_<locale>" into the second, from the translations location;
// installs both (first, then second) only when both loaded. Silent.
bool zvInstallToolTranslators(ZvTranslator &lexicon, ZvTranslator &vela);

#endif // TOOLTRANSLATORS_H

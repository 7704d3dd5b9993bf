#include "tooltranslators.h"

#include "global/zvlibraryinfo.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"
#include "text/zvlocale.h"

bool zvInstallToolTranslators(ZvTranslator &lexicon, ZvTranslator &vela)
{
    const ZvString directory = ZvLibraryInfo::location(ZvLibraryInfo::TranslationsPath);
    const ZvString locale = ZvLocale::system().name();
    if (!lexicon.load(ZvString(ZvLatin1String("lexicon_")) + locale, directory))
        return false;
    if (!vela.load(ZvString(ZvLatin1String("vela_")) + locale, directory))
        return false;
    ZvCoreApplication::installTranslator(&lexicon);
    ZvCoreApplication::installTranslator(&vela);
    return true;
}

#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "library/ioutils.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"

void MakefileGenerator::attachProject(CobbleProject *project)
{
    m_project = project;
    init();
}

bool MakefileGenerator::openOutputFile(ZvFile &file, const ZvString &buildName)
{
    ZvString name = file.fileName();
    if (name.isEmpty()) {
        const ProString makefile = m_project->firstValue(ProVarName("MAKEFILE"));
        name = makefile.isEmpty() ? ZvString::fromLatin1("Makefile") : makefile.toString();
    }
    ProStringList &cobbleMakefile = m_project->values(ProVarName("COBBLE_MAKEFILE"));
    if (cobbleMakefile.isEmpty())
        cobbleMakefile.append(ProString(name));
    if (IoUtils::isRelativePath(name) && !Option::outputDir.isEmpty())
        name = Option::outputDir + ZvChar(u'/') + name;
    if (!buildName.isEmpty())
        name += ZvChar(u'.') + buildName;
    file.setFileName(ZvDir::cleanPath(name));
    ZvDir(ZvString(ZvChar(u'/'))).mkpath(ZvFileInfo(file.fileName()).absolutePath());
    return file.open(ZvIODevice::WriteOnly | ZvIODevice::Truncate | ZvIODevice::Text);
}

bool MakefileGenerator::writeText(const ZvString &text)
{
    if (!Option::output.isOpen())
        return true;
    const ZvByteArray bytes = text.toLocal8Bit();
    return Option::output.write(bytes) == bytes.size() && Option::output.flush();
}

bool MakefileGenerator::write()
{
    if (m_noIO)
        return true;
    return writeText(ZvString::fromLatin1("# ") + ZvString::fromLatin1(formatName())
                     + ZvString::fromLatin1(" build file of ") + m_project->projectFile
                     + ZvString::fromLatin1(" (not written yet)\n"));
}

bool MakefileGenerator::writeBuildsMakefile()
{
    return writeText(ZvString::fromLatin1("# ") + ZvString::fromLatin1(formatName())
                     + ZvString::fromLatin1(" glue file of ") + m_project->projectFile
                     + ZvString::fromLatin1(" for BUILDS = ")
                     + m_project->lookupValues(ProVarName("BUILDS")).join(ZvChar(u' '))
                     + ZvString::fromLatin1(" (not written yet)\n"));
}

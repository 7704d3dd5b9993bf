/*
 * Tests a name one UTF-16 unit at a time, stopping at the first refused one, and words the warning
 * for a name left out.
 */
#include "generators/buildfilename.h"
#include "generators/makefilenames.h"

#include "driver/option.h"
#include "library/ioutils.h"

#include "text/zvbytearray.h"

bool zvIsRefusedFileName(const ZvString &name)
{
    // An empty name runs no iteration and is accepted.
    for (int i = 0; i < name.length(); ++i) {
        if (IoUtils::isRefusedNameUnit(name.at(i).unicode()))
            return true;
    }
    return false;
}

void zvWarnRefusedFileName(const ZvString &name, const char *where)
{
    warnMessage(Option::WarnLogic, "Leaving out %s (%s): the name holds a character that build files cannot carry",
                zvTextForMessage(name).toLatin1().constData(), where);
}

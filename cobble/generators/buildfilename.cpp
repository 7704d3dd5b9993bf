#include "generators/buildfilename.h"

#include "driver/option.h"

#include "text/zvbytearray.h"

bool zvIsRefusedFileName(const ZvString &name)
{
    for (int i = 0; i < name.length(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < 0x20 || c == 0x7f)
            return true;
        switch (c) {
        case u'|': case u'&': case u';': case u'<': case u'>': case u'(': case u')':
        case u'$': case u'`': case u'\\': case u'"': case u'\'':
            return true;
        default:
            break;
        }
    }
    return false;
}

void zvWarnRefusedFileName(const ZvString &name, const char *where)
{
    warnMessage(Option::WarnLogic, "Leaving out %s (%s): the name holds a character that build files cannot carry",
                name.toLatin1().constData(), where);
}

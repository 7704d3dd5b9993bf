#include "reflgendriver.h"

#include "codecs/zvtextcodec.h"
#include "global/zvlogging.h"
#include "tools/zvhash.h"

using namespace ReflgenKinds;

int main(int argc, char **argv)
{
    // Output that follows hash order must not change from run to run.
    zvSetGlobalZvHashSeed(0);
    if (zvGlobalZvHashSeed() != 0)
        zvWarning("Cannot force ZvHash seed");
    ZvTextCodec::installLocaleCodec();
    return runReflgen(argc, argv);
}

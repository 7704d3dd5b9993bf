// The state behind ZvFile: the path the caller gave; the engine is made from
// it by the factory on first need.
#ifndef ZVFILE_P_H
#define ZVFILE_P_H

#include "io/zvfile.h"
#include "io/zvfiledevice_p.h"

class ZvFilePrivate : public ZvFileDevicePrivate
{
public:
    ZvFilePrivate();
    ~ZvFilePrivate() override;

    ZvAbstractFileEngine *engine() const override;

    ZvString fileName;
};

#endif // ZVFILE_P_H

// The error record every file engine carries, and the back pointer.
#ifndef ZVABSTRACTFILEENGINE_P_H
#define ZVABSTRACTFILEENGINE_P_H

#include "io/zvabstractfileengine.h"

class ZvAbstractFileEnginePrivate
{
    ZV_DISABLE_COPY(ZvAbstractFileEnginePrivate)
public:
    ZvAbstractFileEnginePrivate() = default;
    virtual ~ZvAbstractFileEnginePrivate();

    ZvFileDevice::FileError fileError = ZvFileDevice::UnspecifiedError;
    ZvString errorString;
    ZvAbstractFileEngine *publicObject = nullptr;
};

#endif // ZVABSTRACTFILEENGINE_P_H

// The state behind ZvFileDevice: the owned engine, the cached size, the error
// code and whether the last operation was a write (which any read or
// reposition must flush first).
#ifndef ZVFILEDEVICE_P_H
#define ZVFILEDEVICE_P_H

#include "io/zvfiledevice.h"
#include "io/zviodevice_p.h"

class ZvAbstractFileEngine;

class ZvFileDevicePrivate : public ZvIODevicePrivate
{
public:
    ZvFileDevicePrivate();
    ~ZvFileDevicePrivate() override;

    // Creates an unnamed native engine when none exists yet.
    virtual ZvAbstractFileEngine *engine() const;

    mutable ZvAbstractFileEngine *fileEngine = nullptr;
    mutable zvint64 cachedSize = 0;
    ZvFileDevice::FileError error = ZvFileDevice::NoError;
    mutable bool lastWasWrite = false;

    void setError(ZvFileDevice::FileError err);
    void setError(ZvFileDevice::FileError err, const ZvString &errorString);
    // The engine's code and text, with UnspecifiedError standing for defaultCode.
    void setErrorFromEngine(ZvFileDevice::FileError defaultCode);
    void setErrorFromEngineAsIs();

    // The flush that precedes reads and repositioning; false when it failed.
    bool ensureFlushed() const;

    ZvFileDevice *fileDevice() const { return static_cast<ZvFileDevice *>(publicObject); }
};

#endif // ZVFILEDEVICE_P_H

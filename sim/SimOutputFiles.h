#pragma once

#include <QString>

class TSimDevice;

// The files a device leaves behind when it stops: what it received and
// what it holds (see TDeviceSimulator::SetOutputFiles and SetStateFile).
// Written once; a file without a name is not written.
class TSimOutputFiles {
public:
    QString FirmwarePath, FlashPath, TracePath, StatePath;

    // Writes the files from the device, the first time only.
    void Write(const TSimDevice& device);

private:
    bool Written = false;
};

#include "platform/DeviceHold.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileLock.h"

namespace {

// The devices this program's holds have, by device number, with how many
// holds have each: ports are opened on the devices' own threads.
std::mutex HeldLock;
std::map<quint64, int>& HeldDevices()
{
    static std::map<quint64, int> held;
    return held;
}

} // namespace

TDeviceHold::~TDeviceHold() { Release(); }

TDeviceHold::TResult TDeviceHold::Take(const QString& devicePath, QString* error)
{
    Release();
    // Opening a line sends nothing to the device; without O_NONBLOCK the
    // open of a serial port could wait for its carrier.
    int fd;
    do
        fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // EBUSY: another program has the line open for itself alone (TIOCEXCL).
        if (errno == EBUSY)
            return HeldElsewhere;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return NotHeld;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        if (error)
            *error = QCoreApplication::translate("DeviceHold", "not a device");
        ::close(fd);
        return NotHeld;
    }
    switch (TryLockExclusive(qintptr(fd), error)) {
    case TLockResult::Locked:
        break;
    case TLockResult::Busy:
        ::close(fd);
        return HeldElsewhere;
    case TLockResult::Failed:
        ::close(fd);
        return NotHeld;
    }
    Handle = fd;
    Device = quint64(info.st_rdev);
    const std::lock_guard<std::mutex> guard(HeldLock);
    ++HeldDevices()[Device];
    return Held;
}

void TDeviceHold::Release()
{
    if (Handle < 0)
        return;
    {
        const std::lock_guard<std::mutex> guard(HeldLock);
        std::map<quint64, int>& held = HeldDevices();
        const auto it = held.find(Device);
        if (it != held.end() && --it->second == 0)
            held.erase(it);
    }
    // Closing the last handle of the hold lets the lock go.
    ::close(int(Handle));
    Handle = -1;
}

bool IsHeldHere(qintptr handle)
{
    struct stat info { };
    if (::fstat(int(handle), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const std::lock_guard<std::mutex> guard(HeldLock);
    return HeldDevices().count(quint64(info.st_rdev)) > 0;
}

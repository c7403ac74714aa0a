#include "SimPort.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "PtyPair.h"

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool TSimPort::OpenPty()
{
    TPtyPair pair;
    if (!pair.Open(O_NONBLOCK | O_CLOEXEC))
        return false;
    Line = pair.Master;
    Slave = pair.Slave;
    Path = pair.PortPath;
    const QByteArray name = Path.toLocal8Bit();
    // Without the watch the device still serves; it only cannot tell a re-open.
    Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Watch >= 0 && inotify_add_watch(Watch, name.constData(), IN_OPEN | IN_CLOSE) < 0)
        CloseFd(Watch);
    return true;
}

bool TSimPort::OpenTty(const QString& path)
{
    Line = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Line < 0)
        return false;
    if (!isatty(Line)) {
        CloseFd(Line);
        return false;
    }
    MakeRawLine(Line);
#ifdef B1000000
    // An attached line runs at the real device's speed.
    termios settings {};
    if (tcgetattr(Line, &settings) == 0) {
        cfsetspeed(&settings, B1000000);
        tcsetattr(Line, TCSANOW, &settings);
    }
#endif
    Path = path;
    return true;
}

void TSimPort::CloseLine()
{
    CloseFd(Watch);
    CloseFd(Line);
}

void TSimPort::ReleaseNumber() { CloseFd(Slave); }

void TSimPort::WatchOpens(const std::function<void()>& onSession)
{
    if (Watch < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = ::read(Watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Only the first open of a free line starts a session: another
            // program opening a line that is held (a search probing it and
            // finding it locked) never disturbs the conversation on it.
            if (event->mask & IN_OPEN) {
                ++Opens;
                if (OpenNow++ == 0)
                    onSession();
            }
            if (event->mask & IN_CLOSE) {
                OpenNow = std::max(0, OpenNow - 1);
                if (OpenNow == 0)
                    ioctl(Slave, TIOCNXCL); // a flasher that died may have left the line exclusive
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

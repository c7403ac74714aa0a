/*
 * Opens a pseudo-terminal pair and makes both ends raw; any failed step in opening releases what
 * was already open.
 */
#include "PtyPair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

void MakeRawLine(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return;
    cfmakeraw(&settings);
    // CLOCAL ignores modem control lines and CREAD enables receiving.
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &settings);
}

bool TPtyPair::Open(int extraFlags)
{
    Master = posix_openpt(O_RDWR | O_NOCTTY | extraFlags);
    char name[128];
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0 || ptsname_r(Master, name, sizeof name) != 0) {
        Close();
        return false;
    }
    Slave = ::open(name, O_RDWR | O_NOCTTY | extraFlags);
    if (Slave < 0) {
        Close();
        return false;
    }
    PortPath = QString::fromLocal8Bit(name);
    MakeRawLine(Master);
    MakeRawLine(Slave);
    return true;
}

void TPtyPair::Close()
{
    if (Slave >= 0)
        ::close(Slave);
    if (Master >= 0)
        ::close(Master);
    // Resetting both to -1 makes a repeated Close harmless, rather than closing a descriptor
    // number since reused.
    Slave = Master = -1;
}

/*
 * Opens a pseudo-terminal pair, gives the slave end to a child process and collects what arrives
 * at the master. The attach methods only install a hook that runs in the child at start(), so they
 * must come before it. A socket notifier appends the output to Captured while the event loop runs,
 * and Screen replays those bytes into lines. Typing and resizing go through the master, as from a
 * keyboard or a window.
 */
#include "TTerminalCapture.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

TTerminalCapture::TTerminalCapture()
{
    if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0) {
        Master = Slave = -1;
        return;
    }
    // Without this the read loop below would block the event loop once the output is drained.
    fcntl(Master, F_SETFL, O_NONBLOCK);
    termios raw{};
    if (tcgetattr(Slave, &raw) == 0) {
        cfmakeraw(&raw);
        // Must follow cfmakeraw, which clears IXON; StopOutput and ResumeOutput depend on it.
        raw.c_iflag |= IXON;  // Ctrl+S and Ctrl+Q stop and resume the output, as on a real terminal
        tcsetattr(Slave, TCSANOW, &raw);
    }
    Reader = std::make_unique<QSocketNotifier>(Master, QSocketNotifier::Read);
    QObject::connect(Reader.get(), &QSocketNotifier::activated, [this] {
        char bytes[4096];
        ssize_t n;
        while ((n = ::read(Master, bytes, sizeof bytes)) > 0) Captured.append(bytes, int(n));
    });
}

TTerminalCapture::~TTerminalCapture()
{
    // The notifier watches Master, so it goes before the descriptor is closed.
    Reader.reset();
    for (int fd : {Slave, Master})
        if (fd >= 0) ::close(fd);
}

void TTerminalCapture::AttachAsStandardError(QProcess& process) const
{
    const int slave = Slave;
    process.setChildProcessModifier([slave] { dup2(slave, STDERR_FILENO); });
}

void TTerminalCapture::AttachAsTerminal(QProcess& process)
{
    termios modes{};
    if (tcgetattr(Slave, &modes) == 0) {
        // Turns back on the line handling that the constructor's raw mode switched off.
        modes.c_iflag |= ICRNL;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL;
        tcsetattr(Slave, TCSANOW, &modes);
    }
    const int slave = Slave;
    process.setChildProcessModifier([slave] {
        // A process can take a controlling terminal only as a session leader without one, so
        // setsid comes first.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave, stream);
    });
}

void TTerminalCapture::Type(const QByteArray& keys)
{
    // A failed or short write leaves its mark in the captured text, where Bytes and Screen show
    // it.
    if (::write(Master, keys.constData(), size_t(keys.size())) != keys.size()) Captured += "<typing failed>";
}

QStringList TTerminalCapture::Screen() const
{
    QStringList lines{QString()};
    int column = 0;
    for (const QChar c : QString::fromUtf8(Captured)) {
        if (c == QLatin1Char('\r')) {
            column = 0;
        } else if (c == QLatin1Char('\n')) {
            lines << QString();
            column = 0;
        } else {
            QString& line = lines.last();
            // The column is never past the line's end, so this adds one cell at most. "50%\r100%"
            // overwrites three cells, then grows by one for the last sign: "100%".
            if (line.size() <= column) line += QString(column - line.size() + 1, QLatin1Char(' '));
            line[column++] = c;
        }
    }
    // Blanks written over old text to erase it vanish too: "abc\r   " gives an empty line.
    for (QString& line : lines)
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    return lines;
}

void TTerminalCapture::AttachAsConsole(QProcess& process) const
{
    const int slave = Slave;
    process.setChildProcessModifier([slave] {
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
    });
}

void TTerminalCapture::SetSize(int rows, int columns)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // A changed size sends SIGWINCH to the terminal's foreground process group.
    ioctl(Master, TIOCSWINSZ, &size);
}

void TTerminalCapture::Type(char key)
{
    const ssize_t written = ::write(Master, &key, 1);
    Q_UNUSED(written);
}

void TTerminalCapture::StopOutput() { Type('\x13'); }

void TTerminalCapture::ResumeOutput() { Type('\x11'); }

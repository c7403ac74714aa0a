#include "platform/Console.h"

#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

void UseParentConsole() { }

bool IsTerminal(FILE* stream) { return isatty(fileno(stream)) == 1; }

bool SameTerminal(FILE* first, FILE* second)
{
    struct stat one = {}, other = {};
    return IsTerminal(first) && IsTerminal(second) && fstat(fileno(first), &one) == 0 &&
           fstat(fileno(second), &other) == 0 && one.st_rdev == other.st_rdev;
}

namespace {

winsize WindowSize(FILE* stream)
{
    winsize size = {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return winsize{};
    return size;
}

}  // namespace

int TerminalColumns(FILE* stream) { return WindowSize(stream).ws_col; }

int TerminalRows(FILE* stream) { return WindowSize(stream).ws_row; }

int EndProcess(int status) { return status; }

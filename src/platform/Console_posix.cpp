/*
 * Asks the stream's file descriptor whether it is a terminal and how wide, with 0 columns when the
 * ioctl fails.
 */
#include "platform/Console.h"

#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

void UseParentConsole() { }

bool IsTerminal(FILE* stream) { return isatty(fileno(stream)) == 1; }

int TerminalColumns(FILE* stream)
{
    winsize size = {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

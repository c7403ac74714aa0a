#include "platform/Console.h"

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

void PrepareConsole()
{
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

void UseParentConsole()
{
    // Output redirected to a file or a pipe already has somewhere to go.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Attaching does not redirect C streams that are already set up, so both are reopened.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);
}

namespace {

HANDLE StreamHandle(FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

} // namespace

bool IsTerminal(FILE* stream)
{
    DWORD mode = 0;
    return GetConsoleMode(StreamHandle(stream), &mode) != 0;
}

// A process has one console: every stream that is a console shows on it.
bool SameTerminal(FILE* first, FILE* second) { return IsTerminal(first) && IsTerminal(second); }

int TerminalColumns(FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (!GetConsoleScreenBufferInfo(StreamHandle(stream), &info))
        return 0;
    // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

int TerminalRows(FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (!GetConsoleScreenBufferInfo(StreamHandle(stream), &info))
        return 0;
    return info.srWindow.Bottom - info.srWindow.Top + 1;
}

int EndProcess(int status)
{
    std::fflush(nullptr);
    _exit(status);
}

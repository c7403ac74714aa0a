#include "platform/Console.h"

#include <csignal>

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

void UseParentConsole() { }

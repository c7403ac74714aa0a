#pragma once

#include <cstdio>

// Sets the console up for the command line's output, once at its start:
// - the text leaves as UTF-8 and the console shows it as such (Windows'
//   consoles otherwise read it in the local code page, and the log's Russian
//   lines come out garbled);
// - a closed pipe on standard output does not end the program half-way
//   through an update (POSIX: SIGPIPE is ignored; the write fails instead).
void PrepareConsole();

// For a program without a console of its own (the window on Windows), when
// it only prints text: its output goes to the console it was started from,
// unless it already has somewhere to go. Does nothing elsewhere.
void UseParentConsole();

// True when the stream is a terminal (a console window on Windows), where a
// progress bar can be drawn.
bool IsTerminal(FILE* stream);

// True when both streams show on one terminal (one console window), so that
// what one of them prints the operator has just read from the other.
bool SameTerminal(FILE* first, FILE* second);

// Columns of the terminal behind the stream, or 0 when unknown.
int TerminalColumns(FILE* stream);
// Rows of the terminal behind the stream (the visible window of a console),
// or 0 when unknown. Asked again at each redraw, so a display follows the
// terminal's resizing.
int TerminalRows(FILE* stream);

// The status main() returns once the program's own objects are gone. On
// Windows it ends the process here, its output flushed, without the C
// runtime's exit handlers: one of them (the thread library's cleanup of its
// keys) can wait forever for a thread that the system has not ended yet, and
// the program would never end.
int EndProcess(int status);

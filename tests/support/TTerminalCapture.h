#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QSocketNotifier>
#include <memory>

// A terminal for a program's standard error: a pseudo-terminal in raw mode
// (the bytes exactly as written), read while the test's event loop runs.
class TTerminalCapture {
public:
    TTerminalCapture();
    ~TTerminalCapture();
    TTerminalCapture(const TTerminalCapture&) = delete;
    TTerminalCapture& operator=(const TTerminalCapture&) = delete;

    bool Opened() const { return Slave >= 0; }
    // Makes the terminal the process's standard error; call before start().
    void AttachAsStandardError(QProcess& process) const;
    // Makes the terminal the process's own, as a terminal window is a shell's:
    // its controlling terminal and its standard input, output and error, in
    // the modes a new terminal has (what is typed is echoed, Ctrl+C
    // interrupts, a line end goes out as CR LF). Call before start().
    void AttachAsTerminal(QProcess& process);
    // What a person types: the terminal acts on it (Ctrl+C: SIGINT, and
    // "^C" echoed where the cursor stands).
    void Type(const QByteArray& keys);
    // The lines the terminal shows at the end, as UTF-8 text: a carriage
    // return goes back to the line's start, and what follows overwrites.
    QStringList Screen() const;
    // Makes the terminal the process's standard output and error, as the
    // terminal it is started from; call before start().
    void AttachAsConsole(QProcess& process) const;
    // Sets the terminal's size, as a resized window does.
    void SetSize(int rows, int columns);
    // Ctrl+S and Ctrl+Q typed at the terminal: its output stops (a program
    // writing to it waits) and goes on again.
    void StopOutput();
    void ResumeOutput();
    // What the program wrote so far.
    const QByteArray& Bytes() const { return Captured; }

private:
    void Type(char key);

    int Master = -1;
    int Slave = -1;
    QByteArray Captured;
    std::unique_ptr<QSocketNotifier> Reader;
};

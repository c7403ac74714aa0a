#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/OutputWriter.h"
#include "view/TProgressState.h"
#include "view/TOperatorView.h"

// The operator view of the command line: log lines on standard output (UTF-8,
// one per line, flushed each), error-box text on standard error, and a
// one-line progress bar on standard error when that is a terminal.
class TConsoleView : public TOperatorView {
public:
    enum TVerbosity { Quiet, Normal, Verbose };

    // The bar is drawn only when showBar is true (normally: stderr is a
    // terminal) and the view is not quiet.
    TConsoleView(FILE* out, FILE* err, bool showBar);
    // Standard output and error; the bar when standard error is a terminal.
    TConsoleView();

    void SetVerbosity(TVerbosity verbosity) { Level = verbosity; }
    // How many of the last log lines make the command's answer that the
    // quiet mode prints at the end (info: the version and the date); 1
    // unless set.
    void SetQuietAnswerLines(int count) { AnswerLines = count; }
    // From here on, what goes to standard output and error is handed to
    // these writers (when not null), so that an output that is not taken
    // never holds the caller; they outlive the view's use.
    void SendThrough(TOutputWriter* out, TOutputWriter* err);
    TVerbosity Verbosity() const { return Level; }

    void AddLine(const QString& line) override;
    // Printed in every verbosity.
    void AddFailureLine(TFailureCause cause, const QString& line) override;
    // The lines already printed stay on the console.
    void ClearLog() override {}
    // The bar is timed from the transfer's beginning.
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override;
    void ShowProgress(int position, int maximum) override;
    // On a terminal that shows the log too, the box leaves out a first line
    // that the log has just shown (the step's failure line).
    void ShowErrorBox(const QString& text) override;
    // The console takes no commands while one runs: busy changes nothing,
    // idle clears the bar.
    void ShowBusy() override {}
    void ShowIdle() override;

    // A line of the command line's own on standard error (hints, the ports
    // passed over), printed in every verbosity.
    void Note(const QString& text);
    // Text of the command line's own on standard output (a summary), printed
    // in every verbosity; a line end is added.
    void Print(const QString& text);
    // Every log line so far, printed or not.
    const QStringList& Lines() const { return Log; }
    // Standard output and error, and whether the latter is a terminal to draw on.
    FILE* OutputStream() const { return Out; }
    FILE* ErrorStream() const { return Err; }
    bool OnTerminal() const { return BarAllowed; }
    // Ends the output: clears the bar; when quiet, prints the answer: the
    // last non-empty log lines since the last failure line it printed.
    void Finish();

private:
    void WriteLine(FILE* stream, const QString& text);
    void Put(FILE* stream, const QByteArray& bytes);
    // Moves the bar to position and draws it when that is due.
    void MoveBar(int position);
    void DrawBar();
    // Blanks the bar's line: the terminal's whole width where it is known,
    // so that nothing the terminal itself put there (the ^C it echoes) stays
    // beside the next line.
    void ClearBar();

    FILE* Out;
    FILE* Err;
    TOutputWriter* OutWriter = nullptr;
    TOutputWriter* ErrWriter = nullptr;
    bool BarAllowed;
    TVerbosity Level = Normal;
    QStringList Log;
    int AnswerLines = 1;
    QString LastShown;  // the last non-empty line standard output showed
    QStringList Answer;  // the last non-empty log lines since the last failure line, for the quiet mode

    TProgressState Progress;
    int BarWidth = 0;          // characters of the bar now on the terminal, 0 = none
};

/*
 * Shows a command's log, error text and progress bar on two streams that may be the same terminal.
 * Text goes through WriteLine, which blanks the bar before handing its bytes to Put; the bar's own
 * drawing calls Put directly. BarWidth records whether a bar stands on the terminal and how wide
 * it is. In quiet mode ordinary log lines are only collected in Answer and Finish prints them, so
 * it has to come after the last log line.
 */
#include "cli/TConsoleView.h"

#include "platform/Console.h"
#include "platform/OutputStream.h"

namespace {

constexpr int GaugeWidth = 24;

}  // namespace

TConsoleView::TConsoleView(FILE* out, FILE* err, bool showBar) : Out(out), Err(err), BarAllowed(showBar) {}

TConsoleView::TConsoleView() : TConsoleView(stdout, stderr, IsTerminal(stderr)) {}

void TConsoleView::SendThrough(TOutputWriter* out, TOutputWriter* err)
{
    OutWriter = out;
    ErrWriter = err;
}

void TConsoleView::Put(FILE* stream, const QByteArray& bytes)
{
    TOutputWriter* writer = stream == Out ? OutWriter : ErrWriter;
    if (writer) {
        writer->Write(bytes);
        return;
    }
    // In one piece, past the stream's buffer: the Windows C library would
    // hand a buffered line to the system a byte at a time.
    fflush(stream);
    QString why;
    WriteToStream(stream, bytes.constData(), bytes.size(), &why);
}

void TConsoleView::WriteLine(FILE* stream, const QString& text)
{
    ClearBar();
    Put(stream, text.toUtf8() + '\n');
    // ShowErrorBox compares against this, so only standard output counts, and an empty line leaves
    // the earlier text in place.
    if (stream == Out && !text.isEmpty()) LastShown = text;
}

void TConsoleView::AddLine(const QString& line)
{
    Log << line;
    if (!line.isEmpty()) {
        Answer << line;
        if (Answer.size() > AnswerLines) Answer.removeFirst();
    }
    if (Level != Quiet) WriteLine(Out, line);
}

void TConsoleView::AddFailureLine(TFailureCause cause, const QString& line)
{
    Q_UNUSED(cause);
    AddLine(line);
    if (Level != Quiet) return;
    // Quiet still tells why a run failed.
    WriteLine(Out, line);
    // The failure line has just been printed; left in Answer, it would come out again in Finish.
    Answer.clear();
}

void TConsoleView::ShowErrorBox(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString first = lines.section(QLatin1Char('\n'), 0, 0);
    if (first == LastShown && SameTerminal(Out, Err)) {
        lines = lines.section(QLatin1Char('\n'), 1);
        if (lines.isEmpty()) return;
    }
    WriteLine(Err, lines);
}

void TConsoleView::Note(const QString& text) { WriteLine(Err, text); }

void TConsoleView::Print(const QString& text) { WriteLine(Out, text); }

void TConsoleView::Finish()
{
    ClearBar();
    if (Level != Quiet) return;
    for (const QString& line : Answer) WriteLine(Out, line);
    Answer.clear();
}

void TConsoleView::BeginProgress(const QString& unit, int bytesPerStep, int maximum)
{
    MoveBar(0);
    Progress.Describe(unit, bytesPerStep);
    Progress.SetMaximum(maximum);
}

void TConsoleView::ShowProgress(int position, int) { MoveBar(position); }

void TConsoleView::ShowIdle() { MoveBar(0); }

void TConsoleView::MoveBar(int position)
{
    // Progress follows the position even where no bar is drawn, so this call stands before the
    // test.
    const bool due = Progress.MoveTo(position);
    if (!BarAllowed || Level == Quiet) return;
    if (!Progress.Showing())
        ClearBar();
    else if (due)
        DrawBar();
}

void TConsoleView::DrawBar()
{
    QString text = Progress.Text(GaugeWidth);
    // A line longer than the terminal would wrap and never be redrawn in place.
    const int columns = TerminalColumns(Err);
    if (columns > 0 && text.size() >= columns) {
        text = Progress.Text(0);
        // With 80 columns a text of 80 characters is cut to 79, since filling the last column
        // could wrap.
        if (text.size() >= columns) text.truncate(columns - 1);
    }
    QByteArray bytes = "\r" + text.toUtf8();
    // Blank what is left of a longer earlier bar.
    if (text.size() < BarWidth) bytes += QByteArray(BarWidth - text.size(), ' ');
    Put(Err, bytes);
    // At least 1, because 0 tells ClearBar that there is nothing to blank.
    BarWidth = qMax(int(text.size()), 1);
}

void TConsoleView::ClearBar()
{
    if (BarWidth == 0) return;
    const int columns = TerminalColumns(Err);
    // A 30-character bar on 80 columns is blanked with 79 spaces; where columns is 0, with 30.
    const QByteArray bytes = "\r" + QByteArray(qMax(BarWidth, columns - 1), ' ') + "\r";
    Put(Err, bytes);
    BarWidth = 0;
}

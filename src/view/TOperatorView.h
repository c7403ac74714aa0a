#pragma once

#include <QString>

#include "view/FailureCause.h"
#include "view/TText.h"

// The one way the core talks to the operator. It only listens: every report
// carries what it tells, and nothing is asked back. The window implements it
// with its widgets (and owns its toolbar and caption); the command line with
// stdout/stderr and an exit status.
class TOperatorView {
public:
    virtual ~TOperatorView() = default;

    // The log: lines are only appended; an empty string appends an empty line.
    virtual void AddLine(const QString& line) = 0;
    virtual void ClearLog() = 0;
    // A line that opens a step of the running command ("Обновление медиа
    // данных..."): logged like any other; a view that shows one device's
    // state in a line of its own shows it there.
    virtual void AddStepLine(const QString& line) { AddLine(line); }
    // A line that says why the running command fails, and its cause: logged
    // like any other; the quiet command line still prints it, and the
    // session records the cause in the run's facts.
    virtual void AddFailureLine(TFailureCause cause, const QString& line)
    {
        Q_UNUSED(cause);
        AddLine(line);
    }
    // The same line as the program's text, which a view that records the
    // run keeps in the records' language too; any other view shows it as the
    // line above, in the language installed.
    virtual void AddFailureLine(TFailureCause cause, const TText& line)
    {
        AddFailureLine(cause, line.Shown());
    }

    // The progress bar; its minimum is always 0 and its step 1. A transfer
    // begins: the bar stands at 0 of maximum, and one step of it stands for
    // unit ("blocks" or "pages") of bytesPerStep bytes.
    virtual void BeginProgress(const QString& unit, int bytesPerStep, int maximum) = 0;
    // The transfer has come to position of maximum.
    virtual void ShowProgress(int position, int maximum) = 0;

    // The modal error box; every CR in the text starts a new line.
    virtual void ShowErrorBox(const QString& text) = 0;

    // The command holds the device from here on: the operator's commands
    // wait until it is idle again.
    virtual void ShowBusy() = 0;
    // The command holds the device no longer (it has been released): the
    // operator's commands are free again and the bar stands back at 0.
    virtual void ShowIdle() = 0;
};

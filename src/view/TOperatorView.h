#pragma once

#include <QString>

#include "view/FailureCause.h"

// The one way the core talks to the operator. The window implements it with
// its widgets; the command line with stdout/stderr and an exit status.
//
// Commands are numbered as the busy lock knows them: 1 = Open, 2 = Info,
// 3 = full update (ToolOpen, ToolInfo, ToolFullFlash).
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

    // The progress bar. Its minimum is always 0 and its step 1.
    virtual void SetProgressMaximum(int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual int ProgressPosition() const = 0;
    virtual void StepProgress() { SetProgressPosition(ProgressPosition() + 1); }
    // Told what one step of the bar stands for ("blocks" or "pages", and how
    // many bytes each carries) right before a transfer sets the maximum.
    virtual void DescribeProgress(const QString& unit, int bytesPerStep)
    {
        Q_UNUSED(unit);
        Q_UNUSED(bytesPerStep);
    }

    // The modal error box; every CR in the text starts a new line.
    virtual void ShowErrorBox(const QString& text) = 0;

    virtual void SetCaption(const QString& caption) = 0;

    // The three lockable toolbar commands (1 = Open, 2 = Info, 3 = full update).
    virtual bool CommandEnabled(int command) const = 0;
    virtual void SetCommandEnabled(int command, bool enabled) = 0;
};

enum TCommandIndex { CommandOpen = 1, CommandInfo = 2, CommandFullUpdate = 3 };

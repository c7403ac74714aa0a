#pragma once

#include <QString>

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

#pragma once

#include "update/TFactsRecorder.h"
#include "view/TOperatorView.h"

// The view a session's steps talk to: passes everything on to the operator's
// view, and records every failure line with its cause in the run's facts.
class TFactsView : public TOperatorView {
public:
    TFactsView(TOperatorView& view, TFactsRecorder& recorder) : View(view), Recorder(recorder) {}

    void AddLine(const QString& line) override { View.AddLine(line); }
    void AddStepLine(const QString& line) override { View.AddStepLine(line); }
    void AddFailureLine(TFailureCause cause, const QString& line) override
    {
        Recorder.Failed(cause, line);
        View.AddFailureLine(cause, line);
    }
    void ClearLog() override { View.ClearLog(); }
    void SetProgressMaximum(int maximum) override { View.SetProgressMaximum(maximum); }
    void SetProgressPosition(int position) override { View.SetProgressPosition(position); }
    int ProgressPosition() const override { return View.ProgressPosition(); }
    void StepProgress() override { View.StepProgress(); }
    void DescribeProgress(const QString& unit, int bytesPerStep) override
    {
        View.DescribeProgress(unit, bytesPerStep);
    }
    void ShowErrorBox(const QString& text) override { View.ShowErrorBox(text); }
    void SetCaption(const QString& caption) override { View.SetCaption(caption); }
    bool CommandEnabled(int command) const override { return View.CommandEnabled(command); }
    void SetCommandEnabled(int command, bool enabled) override { View.SetCommandEnabled(command, enabled); }

private:
    TOperatorView& View;
    TFactsRecorder& Recorder;
};

#pragma once

#include "update/TFactsRecorder.h"
#include "view/TOperatorView.h"

// The view a session's steps talk to: passes everything on to the operator's
// view, and records every failure line with its cause in the run's facts.
class TFactsView : public TOperatorView {
public:
    TFactsView(TOperatorView& view, TFactsRecorder& recorder)
        : View(view)
        , Recorder(recorder)
    {
    }

    void AddLine(const QString& line) override { View.AddLine(line); }
    void AddStepLine(const QString& line) override { View.AddStepLine(line); }
    void AddFailureLine(TFailureCause cause, const QString& line) override
    {
        Recorder.Failed(cause, line);
        View.AddFailureLine(cause, line);
    }
    void ClearLog() override { View.ClearLog(); }
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override
    {
        View.BeginProgress(unit, bytesPerStep, maximum);
    }
    void ShowProgress(int position, int maximum) override { View.ShowProgress(position, maximum); }
    void ShowErrorBox(const QString& text) override { View.ShowErrorBox(text); }
    void ShowBusy() override { View.ShowBusy(); }
    void ShowIdle() override { View.ShowIdle(); }

private:
    TOperatorView& View;
    TFactsRecorder& Recorder;
};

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
    // A line that is no text of the program's is recorded as it stands.
    void AddFailureLine(TFailureCause cause, const QString& line) override
    {
        AddFailureLine(cause, TText::Data(line));
    }
    // The facts keep the line as shown and as the records keep it; the
    // operator's view shows it.
    void AddFailureLine(TFailureCause cause, const TText& line) override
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

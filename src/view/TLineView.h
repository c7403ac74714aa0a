#pragma once

#include <QStringList>

#include "view/TOperatorView.h"

// A view that keeps the log lines and nothing else, for the programs that
// drive the core without an operator (benchmarks, fuzzers).
class TLineView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void SetProgressMaximum(int) override { }
    void SetProgressPosition(int) override { }
    int ProgressPosition() const override { return 0; }
    void ShowErrorBox(const QString&) override { }
    void SetCaption(const QString&) override { }
    bool CommandEnabled(int) const override { return true; }
    void SetCommandEnabled(int, bool) override { }

    QStringList Lines;
};

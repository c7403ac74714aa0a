#pragma once

#include <QStringList>

#include "view/TOperatorView.h"

// A view that keeps the log lines and nothing else, for the programs that
// drive the core without an operator (benchmarks, fuzzers).
class TLineView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void BeginProgress(const QString&, int, int) override { }
    void ShowProgress(int, int) override { }
    void ShowErrorBox(const QString&) override { }
    void ShowBusy() override { }
    void ShowIdle() override { }

    QStringList Lines;
};

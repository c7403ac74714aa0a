#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "view/TOperatorView.h"

// A TOperatorView that records everything, for tests of the core.
class TRecordingView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void SetProgressMaximum(int maximum) override { ProgressMax = maximum; }
    void SetProgressPosition(int position) override { Position = position; }
    int ProgressPosition() const override { return Position; }
    void ShowErrorBox(const QString& text) override { Boxes << text; }
    void SetCaption(const QString& caption) override { Caption = caption; }
    bool CommandEnabled(int command) const override { return Enabled.at(command); }
    void SetCommandEnabled(int command, bool enabled) override { Enabled.at(command) = enabled; }

    QStringList Lines;
    QStringList Boxes;
    QString Caption;
    int ProgressMax = 100;
    int Position = 0;
    std::array<bool, 4> Enabled{false, true, true, false};
};

// Writes bytes to a file, creating folders; returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);

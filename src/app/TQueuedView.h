#pragma once

#include <QObject>
#include <deque>
#include <functional>

#include "view/TOperatorView.h"

// The operator view a command running on the device's thread reports to: it
// hands every report, in the order made, to the window's own view on the
// window's thread, so that no wait or pause of the command ever holds the
// window. Lives on the window's thread; its reports are made on the device's.
//
// It keeps no state of the window's: every report carries what it tells.
//
// The error box is modal: while it is open, reports that come after it wait,
// and are shown once it is closed, as they would be if the command itself
// waited for the box.
class TQueuedView : public QObject, public TOperatorView {
    Q_OBJECT
public:
    explicit TQueuedView(TOperatorView& target, QObject* parent = nullptr);

    // Runs `action` on the window's thread after every report handed over
    // so far has been shown (and its box closed); never before it returns.
    void After(std::function<void()> action);

    // TOperatorView, on the device's thread.
    void AddLine(const QString& line) override;
    void ClearLog() override;
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override;
    void ShowProgress(int position, int maximum) override;
    void ShowErrorBox(const QString& text) override;
    void ShowBusy() override;
    void ShowIdle() override;

private:
    // From any thread: queues a report to the window's view.
    void Hand(std::function<void(TOperatorView&)> report);
    // From any thread: queues a report for the window's thread.
    void Post(std::function<void()> report);
    // On the window's thread: shows the reports in order; one that opens a
    // box holds the rest back until it is closed.
    void Deliver(std::function<void()> report);

    TOperatorView& Target;
    std::deque<std::function<void()>> Pending;
    bool Delivering = false;
};

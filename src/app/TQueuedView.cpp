#include "app/TQueuedView.h"

#include <utility>

TQueuedView::TQueuedView(TOperatorView& target, QObject* parent) : QObject(parent), Target(target) {}

void TQueuedView::TakeStates()
{
    for (int command : {CommandOpen, CommandInfo, CommandFullUpdate})
        Enabled.at(size_t(command)) = Target.CommandEnabled(command);
    Position = Target.ProgressPosition();
}

void TQueuedView::After(std::function<void()> action) { Post(std::move(action)); }

void TQueuedView::Hand(std::function<void(TOperatorView&)> report)
{
    Post([this, report = std::move(report)] { report(Target); });
}

void TQueuedView::Post(std::function<void()> report)
{
    // Posted events reach the window's thread in the order they were posted.
    QMetaObject::invokeMethod(
        this, [this, report = std::move(report)]() mutable { Deliver(std::move(report)); }, Qt::QueuedConnection);
}

void TQueuedView::Deliver(std::function<void()> report)
{
    Pending.push_back(std::move(report));
    if (Delivering)
        return;  // an open box: shown when it is closed
    Delivering = true;
    while (!Pending.empty()) {
        const std::function<void()> next = std::move(Pending.front());
        Pending.pop_front();
        next();
    }
    Delivering = false;
}

void TQueuedView::AddLine(const QString& line)
{
    Hand([line](TOperatorView& view) { view.AddLine(line); });
}

void TQueuedView::ClearLog()
{
    Hand([](TOperatorView& view) { view.ClearLog(); });
}

void TQueuedView::SetProgressMaximum(int maximum)
{
    Hand([maximum](TOperatorView& view) { view.SetProgressMaximum(maximum); });
}

void TQueuedView::SetProgressPosition(int position)
{
    Position = position;
    Hand([position](TOperatorView& view) { view.SetProgressPosition(position); });
}

void TQueuedView::DescribeProgress(const QString& unit, int bytesPerStep)
{
    Hand([unit, bytesPerStep](TOperatorView& view) { view.DescribeProgress(unit, bytesPerStep); });
}

void TQueuedView::ShowErrorBox(const QString& text)
{
    Hand([text](TOperatorView& view) { view.ShowErrorBox(text); });
}

void TQueuedView::SetCaption(const QString& caption)
{
    Hand([caption](TOperatorView& view) { view.SetCaption(caption); });
}

void TQueuedView::SetCommandEnabled(int command, bool enabled)
{
    Enabled.at(size_t(command)) = enabled;
    Hand([command, enabled](TOperatorView& view) { view.SetCommandEnabled(command, enabled); });
}

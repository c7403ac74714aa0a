#include "app/TQueuedView.h"

#include <utility>

TQueuedView::TQueuedView(TOperatorView& target, QObject* parent)
    : QObject(parent)
    , Target(target)
{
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
        this, [this, report = std::move(report)]() mutable { Deliver(std::move(report)); },
        Qt::QueuedConnection);
}

void TQueuedView::Deliver(std::function<void()> report)
{
    Pending.push_back(std::move(report));
    if (Delivering)
        return; // an open box: shown when it is closed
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

void TQueuedView::BeginProgress(const QString& unit, int bytesPerStep, int maximum)
{
    Hand([unit, bytesPerStep, maximum](
             TOperatorView& view) { view.BeginProgress(unit, bytesPerStep, maximum); });
}

void TQueuedView::ShowProgress(int position, int maximum)
{
    Hand([position, maximum](TOperatorView& view) { view.ShowProgress(position, maximum); });
}

void TQueuedView::ShowErrorBox(const QString& text)
{
    Hand([text](TOperatorView& view) { view.ShowErrorBox(text); });
}

void TQueuedView::ShowBusy()
{
    Hand([](TOperatorView& view) { view.ShowBusy(); });
}

void TQueuedView::ShowIdle()
{
    Hand([](TOperatorView& view) { view.ShowIdle(); });
}

// The window's relay of a command's reports: everything a command on another
// thread tells reaches the window's view on the window's thread, in the order
// it was told, and a modal box holds back what came after it until it closes.
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "TestSupport.h"
#include "app/TQueuedView.h"

namespace {

// A window's view: records each report as a line, with the thread it came on.
class TThreadCheckingView : public TRecordingView {
public:
    void AddLine(const QString& line) override
    {
        Note();
        TRecordingView::AddLine(line);
    }
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override
    {
        Note();
        TRecordingView::BeginProgress(unit, bytesPerStep, maximum);
        Lines << QStringLiteral("begin %1:%2 of %3").arg(unit).arg(bytesPerStep).arg(maximum);
    }
    void ShowProgress(int position, int maximum) override
    {
        Note();
        TRecordingView::ShowProgress(position, maximum);
        Lines << QStringLiteral("at %1 of %2").arg(position).arg(maximum);
    }
    void ShowBusy() override
    {
        Note();
        TRecordingView::ShowBusy();
        Lines << QStringLiteral("busy");
    }
    void ShowIdle() override
    {
        Note();
        TRecordingView::ShowIdle();
        Lines << QStringLiteral("idle");
    }
    // A modal box: events run while it is open, until the test closes it.
    void ShowErrorBox(const QString& text) override
    {
        Note();
        TRecordingView::ShowErrorBox(text);
        Lines << QStringLiteral("box ") + text;
        if (OnBox)
            OnBox();
        QEventLoop box;
        CloseBox = [&box] { box.quit(); };
        box.exec();
        CloseBox = nullptr;
        Lines << QStringLiteral("box closed");
    }

    std::function<void()> OnBox;
    std::function<void()> CloseBox;
    bool OnlyOnItsThread = true;

private:
    void Note() { OnlyOnItsThread = OnlyOnItsThread && QThread::currentThread() == qApp->thread(); }
};

// Runs reports on a thread of their own, as a command's device thread does.
void TellFromAnotherThread(const std::function<void()>& reports)
{
    std::unique_ptr<QThread> thread(QThread::create(reports));
    thread->start();
    thread->wait();
}

} // namespace

class TstQueuedView : public QObject {
    Q_OBJECT
private slots:
    void ReportsArriveInOrderOnTheWindowsThread();
    void BoxHoldsBackLaterReports();
    void AfterRunsOnceEverythingIsShown();
};

void TstQueuedView::ReportsArriveInOrderOnTheWindowsThread()
{
    TThreadCheckingView window;
    TQueuedView relay(window);
    TellFromAnotherThread([&relay] {
        relay.AddLine(QStringLiteral("first"));
        relay.ShowBusy();
        relay.BeginProgress(QStringLiteral("pages"), 528, 3);
        relay.ShowProgress(1, 3);
        relay.ShowProgress(2, 3);
        relay.ShowIdle();
        relay.AddLine(QString());
    });
    QVERIFY(window.Lines.isEmpty()); // nothing is shown before the window's thread runs
    QTRY_COMPARE(window.Lines.size(), 7);
    QCOMPARE(window.Lines,
        (QStringList { QStringLiteral("first"), QStringLiteral("busy"),
            QStringLiteral("begin pages:528 of 3"), QStringLiteral("at 1 of 3"), QStringLiteral("at 2 of 3"),
            QStringLiteral("idle"), QString() }));
    QVERIFY(window.OnlyOnItsThread);
    QVERIFY(!window.Busy);
}

void TstQueuedView::BoxHoldsBackLaterReports()
{
    TThreadCheckingView window;
    TQueuedView relay(window);
    QStringList shownWhileOpen;
    bool ended = false;
    window.OnBox = [&] {
        // While the box is open, the window's thread runs its events: the
        // report after the box arrives, and must wait.
        QTimer::singleShot(0, [&] {
            shownWhileOpen = window.Lines;
            window.CloseBox();
        });
    };
    TellFromAnotherThread([&relay] {
        relay.AddLine(QStringLiteral("before"));
        relay.ShowErrorBox(QStringLiteral("failed"));
        relay.AddLine(QStringLiteral("after"));
    });
    relay.After([&ended] { ended = true; });
    QTRY_VERIFY(ended);
    QCOMPARE(shownWhileOpen, (QStringList { QStringLiteral("before"), QStringLiteral("box failed") }));
    QCOMPARE(window.Lines,
        (QStringList { QStringLiteral("before"), QStringLiteral("box failed"), QStringLiteral("box closed"),
            QStringLiteral("after") }));
    QVERIFY(window.OnlyOnItsThread);
}

void TstQueuedView::AfterRunsOnceEverythingIsShown()
{
    TThreadCheckingView window;
    TQueuedView relay(window);
    QStringList shownAtTheEnd;
    TellFromAnotherThread([&relay] {
        for (int i = 0; i < 100; ++i)
            relay.AddLine(QString::number(i));
    });
    relay.After([&] { shownAtTheEnd = window.Lines; });
    QVERIFY(shownAtTheEnd.isEmpty()); // never before it returns
    QTRY_COMPARE(shownAtTheEnd.size(), 100);
    QCOMPARE(shownAtTheEnd.last(), QStringLiteral("99"));
}

QTEST_MAIN(TstQueuedView)
#include "tst_queued_view.moc"

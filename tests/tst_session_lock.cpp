// The busy lock: the window saves its toolbar's states when the session says
// it is busy and gives them back when it is idle, and the session tells busy
// only while it holds the device.
#include <QAction>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "TSessionRig.h"
#include "app/TMainForm.h"

namespace {

// The states of Open, Info and the full update, as the toolbar shows them.
QVector<bool> Commands(const TMainForm& form)
{
    QVector<bool> states;
    for (const char* name : { "ToolOpen", "ToolInfo", "ToolFullFlash" })
        states << form.findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
    return states;
}

void SetCommands(TMainForm& form, const QVector<bool>& states)
{
    int i = 0;
    for (const char* name : { "ToolOpen", "ToolInfo", "ToolFullFlash" })
        form.findChild<QAction*>(QString::fromLatin1(name))->setEnabled(states.at(i++));
}

} // namespace

class TstSessionLock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void BusySavesAndIdleRestores_data();
    void BusySavesAndIdleRestores();
    void SecondLockKeepsTheFirstStates();
    void UnlockWithoutLockChangesNothing();
    void CancelOnlyWhileOccupied();

private:
    std::unique_ptr<QTemporaryDir> Dir;
};

void TstSessionLock::init() { Dir = std::make_unique<QTemporaryDir>(); }

void TstSessionLock::BusySavesAndIdleRestores_data()
{
    QTest::addColumn<QVector<bool>>("states");
    QTest::newRow("no package open") << QVector<bool> { true, true, false };
    QTest::newRow("package open") << QVector<bool> { true, true, true };
    QTest::newRow("all disabled") << QVector<bool> { false, false, false };
    QTest::newRow("only the update") << QVector<bool> { false, false, true };
}

void TstSessionLock::BusySavesAndIdleRestores()
{
    QFETCH(QVector<bool>, states);
    TMainForm form(Dir->filePath(QStringLiteral("talyn.ini")));
    SetCommands(form, states);
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("Progress"));

    TOperatorView& view = form;
    view.ShowBusy();
    QCOMPARE(Commands(form), (QVector<bool> { false, false, false }));
    view.BeginProgress(QStringLiteral("pages"), 528, 9);
    view.ShowProgress(7, 9);
    QCOMPARE(bar->value(), 7);
    QCOMPARE(bar->maximum(), 9);

    view.ShowIdle();
    QCOMPARE(Commands(form), states);
    QCOMPARE(bar->value(), 0);
}

void TstSessionLock::SecondLockKeepsTheFirstStates()
{
    TMainForm form(Dir->filePath(QStringLiteral("talyn.ini")));
    SetCommands(form, { true, true, false });

    form.LockControls();
    form.findChild<QAction*>(QStringLiteral("ToolFullFlash"))
        ->setEnabled(true); // changed behind the lock's back
    form.LockControls(); // held already: nothing is saved or disabled again
    QCOMPARE(Commands(form), (QVector<bool> { false, false, true }));

    form.UnlockControls(); // one release undoes any number of locks
    QCOMPARE(Commands(form), (QVector<bool> { true, true, false }));
    form.UnlockControls();
    QCOMPARE(Commands(form), (QVector<bool> { true, true, false }));
}

void TstSessionLock::UnlockWithoutLockChangesNothing()
{
    TMainForm form(Dir->filePath(QStringLiteral("talyn.ini")));
    SetCommands(form, { true, false, true });

    form.UnlockControls();
    QCOMPARE(Commands(form), (QVector<bool> { true, false, true }));
}

void TstSessionLock::CancelOnlyWhileOccupied()
{
    TWatchingView view;
    TUpdateSession session(view);

    session.RequestCancel(); // nothing waits on the device
    QVERIFY(!session.Link().CancelRequested());
    QCOMPARE(view.BusyReports, 0);
}

QTEST_MAIN(TstSessionLock)
#include "tst_session_lock.moc"

// The busy lock of the update session: saved states, idempotence, what the
// release does, and what a stop or close request does while it is held.
#include <QtTest>

#include "TSessionRig.h"

// Takes and releases the session's lock with no device involved and checks what TWatchingView
// recorded: four enabled flags, a progress position, the lines shown and a count of enable
// changes. LockControls must come first, because the saved flags, the stop request and the close
// refusal all depend on the lock being held. UnlockControls then puts the flags back, resets the
// position and writes one empty line. Each test builds its own view and session, so nothing
// carries over between tests.
class TstSessionLock : public QObject {
    Q_OBJECT
private slots:
    void LockSavesAndUnlockRestores_data();
    void LockSavesAndUnlockRestores();
    void SecondLockKeepsTheFirstStates();
    void UnlockWithoutLockChangesNothing();
    void CancelOnlyWhileOccupied();
    void CloseRefusedWhileBusy();
};

void TstSessionLock::LockSavesAndUnlockRestores_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("full");
    QTest::newRow("no package open") << true << true << false;
    QTest::newRow("package open") << true << true << true;
    QTest::newRow("all disabled") << false << false << false;
    // A mixed row: a release that simply enabled everything, or left everything disabled, would
    // fail here.
    QTest::newRow("only the update") << false << false << true;
}

void TstSessionLock::LockSavesAndUnlockRestores()
{
    QFETCH(bool, open);
    QFETCH(bool, info);
    QFETCH(bool, full);
    TWatchingView view;
    TUpdateSession session(view);
    // Set after the session exists, so the flags to restore must be the ones in force when the
    // lock is taken.
    view.Enabled = {false, open, info, full};

    session.LockControls();
    QVERIFY(session.Busy());
    QVERIFY(session.Occupied());
    QCOMPARE(view.Enabled, (std::array<bool, 4>{false, false, false, false}));
    QVERIFY(view.Lines.isEmpty());

    // A non-zero position makes the reset to 0 on release visible.
    view.Position = 7;
    session.UnlockControls();
    QVERIFY(!session.Busy());
    QCOMPARE(view.Enabled, (std::array<bool, 4>{false, open, info, full}));
    QCOMPARE(view.Position, 0);
    QCOMPARE(view.Lines, QStringList{QString()});  // the operation's closing empty line
    QVERIFY(!session.Link().Port().IsOpen());
}

void TstSessionLock::SecondLockKeepsTheFirstStates()
{
    TWatchingView view;
    TUpdateSession session(view);
    view.Enabled = {false, true, true, false};

    session.LockControls();
    view.SetCommandEnabled(CommandFullUpdate, true);  // changed behind the lock's back
    // Counted after the direct change above, so that only the second lock could alter the number.
    const int changes = view.EnableChanges;
    session.LockControls();  // held already: nothing is saved or disabled again
    QCOMPARE(view.EnableChanges, changes);
    QVERIFY(view.Enabled[CommandFullUpdate]);

    session.UnlockControls();  // one release undoes any number of locks
    QVERIFY(!session.Busy());
    // The full update command, enabled while the lock was held, ends disabled again: the states of
    // the first lock win.
    QCOMPARE(view.Enabled, (std::array<bool, 4>{false, true, true, false}));
    session.UnlockControls();
    QCOMPARE(view.Lines, QStringList{QString()});
}

void TstSessionLock::UnlockWithoutLockChangesNothing()
{
    TWatchingView view;
    TUpdateSession session(view);
    view.Enabled = {false, true, false, true};
    // A release that did its work without a lock would turn this 5 into 0.
    view.Position = 5;

    session.UnlockControls();
    QCOMPARE(view.EnableChanges, 0);
    QCOMPARE(view.Enabled, (std::array<bool, 4>{false, true, false, true}));
    QCOMPARE(view.Position, 5);
    QVERIFY(view.Lines.isEmpty());
}

void TstSessionLock::CancelOnlyWhileOccupied()
{
    TWatchingView view;
    TUpdateSession session(view);

    session.RequestCancel();  // nothing waits on the device
    QVERIFY(!session.Link().CancelRequested());

    session.LockControls();
    // The same call that had no effect before the lock now reaches the link.
    session.RequestCancel();
    QVERIFY(session.Link().CancelRequested());
    session.UnlockControls();
}

void TstSessionLock::CloseRefusedWhileBusy()
{
    TWatchingView view;
    TUpdateSession session(view);

    session.LockControls();
    QVERIFY(!session.CloseQuery());
    // The refused close leaves the lock held; only the release lets the next query succeed.
    QVERIFY(session.Busy());
    session.UnlockControls();
    QVERIFY(session.CloseQuery());
}

QTEST_GUILESS_MAIN(TstSessionLock)
#include "tst_session_lock.moc"

// A device's run tells the thread that shows it (the command line's main
// thread) the progress of a transfer: its first and last step always, and
// between them no more often than TDeviceLog::PositionIntervalMs, however
// fast the blocks and pages go; each told position wakes that thread.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "fleet/TDeviceLog.h"

class TDeviceLogTest : public QObject {
    Q_OBJECT
private slots:
    void quickTransferIsToldAFewTimes_data();
    void quickTransferIsToldAFewTimes();
};

void TDeviceLogTest::quickTransferIsToldAFewTimes_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("445 blocks") << 445;
    QTest::newRow("4096 pages") << 4096;
}

void TDeviceLogTest::quickTransferIsToldAFewTimes()
{
    QFETCH(int, steps);
    TDeviceLog log;
    QSignalSpy told(&log, &TDeviceLog::ProgressShown);
    QElapsedTimer clock;
    clock.start();
    // The procedures set the maximum one step past their last block or page.
    log.BeginProgress(QStringLiteral("pages"), 528, steps + 1);
    for (int position = 1; position <= steps; ++position)
        log.ShowProgress(position, steps + 1);
    const qint64 took = clock.elapsed();

    QVERIFY(told.size() >= 2);
    QCOMPARE(told.first().at(0).toInt(), 1);
    QCOMPARE(told.last().at(0).toInt(), steps);
    QCOMPARE(told.last().at(1).toInt(), steps + 1);
    // The first, the last, and one for each interval that passed.
    QVERIFY2(told.size() <= 2 + took / TDeviceLog::PositionIntervalMs,
        qPrintable(QStringLiteral("%1 positions told in %2 ms").arg(told.size()).arg(took)));
    // A new transfer is told from its first step again.
    told.clear();
    log.BeginProgress(QStringLiteral("blocks"), 69, 3);
    log.ShowProgress(1, 3);
    QCOMPARE(told.size(), 1);
}

QTEST_GUILESS_MAIN(TDeviceLogTest)
#include "tst_device_log.moc"

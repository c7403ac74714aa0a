/*
 * Helpers that let tests meet awkward conditions: a reader stuck on a FIFO, a port held by a
 * process, file modes that root would ignore, events still queued. The FIFO guard runs the work on
 * the calling thread and a watchdog beside it, the two sharing flags under one mutex. The
 * unprivileged run starts this same test program again for one case and passes its result back as
 * an exit status.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

bool FinishesWithoutFifoWriter(const QString& fifoPath, int timeoutMs, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool helped = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; }))
            return;
        helped = true;
        // The help is repeated every 10 ms because one opening may come before the reader blocks,
        // or the work may open the FIFO again.
        while (!finished) {
            HelpBlockedReader(fifoPath);
            done.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; });
        }
    });
    work();
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // watchdog's check and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    // After the join no other thread touches helped, so it is read without the lock.
    return !helped;
}

QString HolderText(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QString name
        = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    return QStringLiteral("%1 (process %2)").arg(name).arg(pid);
}

QString HolderTextOfThisProcess() { return HolderText(QCoreApplication::applicationPid()); }

void AddNotRegularFileRows()
{
    QTest::addColumn<QString>("kind");
    for (const auto& [row, kind] : NotRegularFileKinds())
        QTest::newRow(row) << kind;
}

const char* const Unprivileged = "nobody";

int RunCurrentCaseUnprivileged(QString* output)
{
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    const QString self = QCoreApplication::applicationFilePath();
    if (runuser.isEmpty()) {
        *output = QStringLiteral("running as another user needs runuser");
        return -1;
    }
    // Tried beforehand, so that a program file the user cannot reach gives -1, which the macro
    // turns into a skip, and not a failed run.
    if (QProcess::execute(runuser, { "-u", Unprivileged, "--", "test", "-x", self }) != 0) {
        *output = QStringLiteral("%1 cannot run %2").arg(Unprivileged, self);
        return -1;
    }
    // Qt Test selects one row as function:tag, such as "quiet:info"; a case without data is named
    // by its function alone.
    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        testCase += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(runuser, { "-u", Unprivileged, "--", self, testCase });
    if (!run.waitForFinished(60000)) {
        run.kill();
        run.waitForFinished();
        *output = QStringLiteral("the run as %1 did not end in 60 s").arg(Unprivileged);
        return 1;
    }
    *output = QString::fromLocal8Bit(run.readAll());
    // After a crash the exit code means nothing, so 1 stands for the failure.
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
}

void DeliverDueEvents()
{
    // Two rounds: an event delivered in the first may post another.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

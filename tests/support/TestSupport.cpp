#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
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
        if (done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; })) return;
        helped = true;
        while (!finished) {
            HelpBlockedReader(fifoPath);
            done.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; });
        }
    });
    work();
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return !helped;
}

void AddNotRegularFileRows()
{
    QTest::addColumn<QString>("kind");
    for (const auto& [row, kind] : NotRegularFileKinds()) QTest::newRow(row) << kind;
}

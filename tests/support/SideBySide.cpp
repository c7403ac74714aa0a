/*
 * Worker threads draw indexes from one shared counter until count is reached, while the caller's
 * event loop keeps running.
 */
#include "SideBySide.h"

#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

void RunSideBySide(int count, const std::function<void(int)>& job, int atOnce)
{
    std::atomic<int> next { 0 };
    std::vector<std::unique_ptr<QThread>> threads;
    QEventLoop loop;
    int running = std::min(count, std::max(atOnce, 1));
    for (int i = 0, n = running; i < n; ++i) {
        threads.emplace_back(QThread::create([&next, &job, count] {
            for (int row = next++; row < count; row = next++)
                job(row);
        }));
        // With loop as the context, the slot runs on the caller's thread, so running needs no
        // lock.
        QObject::connect(threads.back().get(), &QThread::finished, &loop, [&loop, &running] {
            if (--running == 0)
                loop.quit();
        });
        threads.back()->start();
    }
    // With a count of 0 no thread would ever quit the loop.
    if (running > 0)
        loop.exec();
    for (const auto& thread : threads)
        thread->wait();
}

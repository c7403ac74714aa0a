#include "RunAtOnce.h"

#include <QThread>
#include <memory>

void RunAtOnce(const std::vector<std::function<void()>>& jobs)
{
    // A QThread, unlike a bare std::thread, has the event dispatcher that a
    // QProcess started on it wants.
    std::vector<std::unique_ptr<QThread>> threads;
    for (const std::function<void()>& job : jobs) {
        threads.emplace_back(QThread::create(job));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
}

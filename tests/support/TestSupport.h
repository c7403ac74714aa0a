#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <unistd.h>

#include "view/TOperatorView.h"

// A TOperatorView that records everything, for tests of the core.
class TRecordingView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void BeginProgress(const QString&, int, int maximum) override
    {
        Position = 0;
        ProgressMax = maximum;
    }
    void ShowProgress(int position, int maximum) override
    {
        Position = position;
        ProgressMax = maximum;
    }
    void ShowErrorBox(const QString& text) override { Boxes << text; }
    void ShowBusy() override
    {
        Busy = true;
        ++BusyReports;
    }
    void ShowIdle() override
    {
        Busy = false;
        Position = 0;
        ++IdleReports;
    }

    QStringList Lines;
    QStringList Boxes;
    int ProgressMax = 100;
    int Position = 0;
    bool Busy = false;  // told busy and not idle since
    int BusyReports = 0;
    int IdleReports = 0;
};

// Writes bytes to a file, creating folders; returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Runs work, which may read the FIFO (Windows: the pipe) at fifoPath. Should
// work still run after timeoutMs, the FIFO is opened for writing and closed
// (the pipe is closed), so that a reader blocked on it sees the end of the
// file and work returns. True when work returned within the time without
// that help.
bool FinishesWithoutFifoWriter(const QString& fifoPath, int timeoutMs, const std::function<void()>& work);

// The kinds of file that are not regular files, each as a row name and a
// kind: POSIX a FIFO nobody writes, /dev/zero, a folder; Windows a pipe
// nobody writes, the device NUL, a folder.
QList<QPair<const char*, QString>> NotRegularFileKinds();
// Frees a reader blocked on the FIFO (pipe) at fifoPath, as its writer
// would: POSIX a writer comes and goes, Windows the pipe is closed.
void HelpBlockedReader(const QString& fifoPath);
// The same kinds as rows of a data table (column "kind").
void AddNotRegularFileRows();
// A path of that kind: the FIFO (pipe) is made in folder (for the test's
// run), the folder is folder itself. Other kinds (device names such as
// /dev/zero or NUL, or any fixture) are returned as they are.
QString NotRegularFilePath(const QString& kind, const QString& folder);

// How a port's hint names a process that holds the port: its command name
// as the system keeps it (/proc/PID/comm), and its id.
QString HolderText(qint64 pid);
// ... this very process, holding a port as another program would.
QString HolderTextOfThisProcess();

// The user a case runs as when file modes must stop it (root ignores them).
extern const char* const Unprivileged;
// Runs the current case of this suite as the user Unprivileged. Exit status of
// the run, or -1 with the reason when it cannot be run that way.
int RunCurrentCaseUnprivileged(QString* output);

// As root, hands the whole case to a run as Unprivileged and ends it here.
#define RUN_AS_A_USER_WHEN_ROOT()                                                                                      \
    if (::geteuid() == 0) {                                                                                            \
        QString output;                                                                                                \
        const int status = RunCurrentCaseUnprivileged(&output);                                                        \
        if (status < 0)                                                                                                \
            QSKIP(qPrintable(output));                                                                                 \
        QVERIFY2(status == 0, qPrintable(QStringLiteral("as %1:\n").arg(Unprivileged) + output));                      \
        return;                                                                                                        \
    }

// Delivers every event already due in this thread (notifiers of open
// descriptors, posted events, queued signals), and those they post in turn,
// so that what a closed port or a lost line could still report has been
// reported when it returns.
void DeliverDueEvents();

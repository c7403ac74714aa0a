// The files that are not regular files on Windows: a named pipe nobody
// writes, the device NUL, a folder.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <windows.h>

namespace {

QMutex PipesLock;
QHash<QString, HANDLE> Pipes; // the server ends of the pipes made, by path

} // namespace

void HelpBlockedReader(const QString& fifoPath)
{
    // A reader blocked on the pipe sees it broken once its server end goes.
    QMutexLocker lock(&PipesLock);
    const HANDLE server = Pipes.take(fifoPath);
    if (server) {
        DisconnectNamedPipe(server);
        CloseHandle(server);
    }
}

QList<QPair<const char*, QString>> NotRegularFileKinds()
{
    return {{"pipe with no writer", QStringLiteral("pipe")},
            {"NUL", QStringLiteral("NUL")},
            {"folder", QStringLiteral("folder")}};
}

QString NotRegularFilePath(const QString& kind, const QString& folder)
{
    if (kind == QLatin1String("folder")) return folder;
    if (kind != QLatin1String("pipe")) return kind;
    // One pipe per folder (each test case has its own), open until the test ends.
    const QString path = QStringLiteral("\\\\.\\pipe\\talyn-test-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(qHash(folder), 0, 16);
    QMutexLocker lock(&PipesLock);
    if (Pipes.contains(path)) return path;
    const HANDLE server = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(path.utf16()), PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    if (server == INVALID_HANDLE_VALUE) qFatal("cannot make the pipe %s", qPrintable(path));
    Pipes.insert(path, server);
    return path;
}

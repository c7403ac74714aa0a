#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString KindError(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? FolderRefusal() : NotRegularRefusal();
}

}  // namespace

bool TRecordFile::Open(const QString& path, QString* error)
{
    Close();
    // O_NONBLOCK: a FIFO with no reader fails at once instead of waiting.
    // Read access lets the last byte be seen; a file that may only be
    // written is appended to all the same.
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(name.constData(), O_WRONLY | flags, 0666);
    if (fd < 0) {
        const int code = errno;
        *error = code == EISDIR ? FolderRefusal() : code == ENXIO ? NotRegularRefusal() : SystemError(code);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = KindError(info);
        ::close(fd);
        return false;
    }
    Handle = fd;
    return true;
}

void TRecordFile::Close()
{
    if (Handle == -1) return;
    ::close(int(Handle));  // also releases a lock taken on it
    Handle = -1;
}

bool TRecordFile::AppendWhole(const QByteArray& line, QString* error)
{
    const int fd = int(Handle);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = SystemError(errno);
        return false;
    }
    const off_t before = info.st_size;
    QByteArray bytes = line;
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') bytes.prepend('\n');

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            // Nothing of a record that did not go in whole stays behind.
            while (::ftruncate(fd, before) != 0 && errno == EINTR) {
            }
            *error = SystemError(code);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool CheckRecordPath(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            *why = KindError(info);
            return false;
        }
        // Opening for writing finds a read-only file system, or a file this
        // user may not write; nothing is written.
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            *why = SystemError(errno);
            return false;
        }
        ::close(fd);
        return true;
    }
    if (errno != ENOENT) {
        *why = SystemError(errno);
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    if (::stat(folderName.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *why = NoFolderRefusal(folder);
        return false;
    }
    // access() tells a read-only file system (EROFS) even to root.
    if (::access(folderName.constData(), W_OK | X_OK) != 0) {
        *why = QCoreApplication::translate("RecordFile", "cannot write in the folder %1: %2")
                   .arg(folder, SystemError(errno));
        return false;
    }
    return true;
}

bool SameFile(const QString& first, const QString& second)
{
    struct stat a {}, b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

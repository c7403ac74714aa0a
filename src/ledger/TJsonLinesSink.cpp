#include "ledger/TJsonLinesSink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>

#include "ledger/LedgerFile.h"
#include "ledger/TWaitGate.h"
#include "platform/FileLock.h"
#include "platform/RecordFile.h"

namespace {

// flock and LockFileEx have no timed form: the lock is tried again after a
// pause that grows to this, which a stop request cuts short.
constexpr int FirstLockPauseMs = 5;
constexpr int LongestLockPauseMs = 100;

}  // namespace

QByteArray JsonLine(const QJsonObject& record) { return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n'; }

bool TJsonLinesSink::Open(QString* error) { return CheckRecordPath(Path, error); }

bool TJsonLinesSink::Write(const QJsonObject& record, TWaitGate& gate, QString* error)
{
    TRecordFile file;
    if (!file.Open(Path, error)) return false;
    QDeadlineTimer deadline(LockWaitMs);
    for (int pause = FirstLockPauseMs;; pause = std::min(pause * 2, LongestLockPauseMs)) {
        QString lockError;
        const TLockResult lock = TryLockExclusive(file.NativeHandle(), &lockError);
        // A file system without locks still takes whole appends.
        if (lock != TLockResult::Busy) break;
        const int left = int(deadline.remainingTime());
        if (left <= 0) {
            *error = QCoreApplication::translate("TJsonLinesSink", "another program held its lock for %1 s")
                         .arg(LockWaitMs / 1000);
            return false;
        }
        if (!gate.Pause(std::min(pause, left))) {
            *error = QCoreApplication::translate(
                "TJsonLinesSink", "another program held its lock when the stop was asked");
            return false;
        }
    }
    if (gate.Withdrawn()) {
        *error = QCoreApplication::translate(
            "TJsonLinesSink", "the record was set aside before the lock was free");
        return false;
    }
    return file.AppendWhole(JsonLine(record), error);  // closing the file releases the lock
}

bool TJsonLinesSink::Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error)
{
    Passed = TSkippedRecords();
    if (!ReadableLedgerFile(Path, error)) return false;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // A line with more than a record may have is passed over, read in
    // pieces of that size and never held whole.
    const qint64 piece = TSkippedRecords::MaxRecordBytes + 2;
    for (qint64 number = 1; !file.atEnd(); ++number) {
        const QByteArray line = file.readLine(piece);
        if (line.size() - (line.endsWith('\n') ? 1 : 0) > TSkippedRecords::MaxRecordBytes) {
            for (QByteArray rest = line; !rest.endsWith('\n') && !file.atEnd();) rest = file.readLine(piece);
            Passed.Note(TSkippedRecords::TooLong, number);
            continue;
        }
        QJsonObject record;
        if (Passed.Take(line, number, &record) && MatchesQuery(record, query)) records->append(record);
    }
    return true;
}

QString TJsonLinesSink::Skipped() const
{
    return Passed.Text(QCoreApplication::translate("TJsonLinesSink", "line"),
        QCoreApplication::translate("TJsonLinesSink", "lines"));
}

/*
 * Prints a ledger's runs as an aligned table or as CSV, one row per run or per group, with a
 * summary of the counts. RunHistory opens the ledger, reads the records within the time bounds and
 * slot asked for, and counts the passes before it picks a layout. RunCells or ReportRows then
 * turns records into rows of text, which CsvText or AlignedColumns joins. The rows go to standard
 * output; notes, errors and the CSV summary go to standard error, so redirected CSV holds nothing
 * but its header and rows.
 */
#include "cli/HistoryCommand.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <cstdio>
#include <vector>

#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "cli/TextTable.h"
#include "ledger/LedgerTarget.h"
#include "ledger/ShiftReport.h"

namespace {

// The byte count is passed, so a zero character inside a cell does not cut the text short. The
// flush after each call keeps rows and notes in the order written when both streams reach one
// terminal.
void Write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

// The cells of one run, in the order of the header.
QStringList RunCells(const QJsonObject& record)
{
    // A missing object or member reads as an empty object or string, so an incomplete record still
    // gives six cells, some blank. The order must match both headers in RunHistory: the CSV
    // literal and the table's translated row.
    const QJsonObject device = record.value(QLatin1String("device")).toObject();
    const QJsonObject package = record.value(QLatin1String("package")).toObject();
    return {record.value(QLatin1String("start")).toString(),
            RecordSlot(record),
            record.value(QLatin1String("result")).toString(),
            record.value(QLatin1String("failure")).toString().trimmed(),
            device.value(QLatin1String("version")).toString(),
            package.value(QLatin1String("vers")).toString()};
}

// A CSV field: quoted when it holds a separator, a quote, a line end or a
// blank at either end. A field that a spreadsheet would take for a formula
// (it starts with =, +, - or @) is kept as text by a leading apostrophe, as
// spreadsheet programs read it.
QString CsvField(const QString& cell)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    // The apostrophe goes in before the quoting test, so it lands inside the quotes: =A1,B1
    // becomes '=A1,B1 and then "'=A1,B1". The isEmpty test must come first, as at(0) needs a
    // character.
    const QString text = !cell.isEmpty() && formulaStarts.contains(cell.at(0)) ? QLatin1Char('\'') + cell : cell;
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       text.trimmed() != text;
    if (!quote) return text;
    // replace edits in place and the argument is const, hence the copy. Quotes inside are doubled:
    // a "b" goes out as "a ""b""".
    QString escaped = text;
    return QLatin1Char('"') + escaped.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Zero runs give a dash instead of a division by zero. The factor 100.0 makes the arithmetic
// floating point: 2 of 3 gives 66.7%.
QString YieldText(int runs, int passed)
{
    return runs == 0 ? QStringLiteral("-") : QString::number(100.0 * passed / runs, 'f', 1) + QLatin1Char('%');
}

// Failed is whatever did not pass, so the two counts add up to runs. The yield is filled in last
// because its text ends in a percent sign, the character that also begins a placeholder.
QString SummaryText(int runs, int passed)
{
    return QCoreApplication::translate("HistoryCommand", "runs %1, passed %2, failed %3, yield %4")
        .arg(runs)
        .arg(passed)
        .arg(runs - passed)
        .arg(YieldText(runs, passed));
}

// A cycle time in seconds: to the tenth in the table, to the millisecond in CSV.
QString Seconds(qint64 ms, int decimals) { return QString::number(double(ms) / 1000.0, 'f', decimals); }

// The header over the failures' reasons, in the runs' table and as a group.
const char* const ReasonHeader = QT_TRANSLATE_NOOP("HistoryCommand", "REASON");

// The table's header over the groups.
QString GroupHeader(TShiftGroup by)
{
    switch (by) {
    case TShiftGroup::Socket:
        return QCoreApplication::translate("HistoryCommand", "SOCKET");
    case TShiftGroup::Reason:
        return QCoreApplication::translate("HistoryCommand", ReasonHeader);
    case TShiftGroup::Hour:
        return QCoreApplication::translate("HistoryCommand", "HOUR");
    case TShiftGroup::Day:
        return QCoreApplication::translate("HistoryCommand", "DAY");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new group has no header here.
    return QString();
}

// The rows of the report, in the order of the header, with the header
// first: the table's (cycle times in seconds with their unit, a blank cell
// as -) or the CSV's (bare seconds, a blank cell empty).
std::vector<QStringList> ReportRows(const std::vector<TShiftRow>& report, TShiftGroup by, bool csv)
{
    std::vector<QStringList> rows;
    // The CSV names stay untranslated, so a script finds the same columns whatever the language;
    // the table's are translated. Both lists have seven entries, in the order the loop below fills
    // them.
    rows.push_back(csv ? QStringList { ShiftGroupName(by), QStringLiteral("runs"), QStringLiteral("passed"),
                       QStringLiteral("failed"), QStringLiteral("yield"), QStringLiteral("median_s"),
                       QStringLiteral("p95_s") }
                       : QStringList { GroupHeader(by), QCoreApplication::translate("HistoryCommand", "RUNS"),
                           QCoreApplication::translate("HistoryCommand", "PASSED"),
                           QCoreApplication::translate("HistoryCommand", "FAILED"),
                           QCoreApplication::translate("HistoryCommand", "YIELD"),
                           QCoreApplication::translate("HistoryCommand", "MEDIAN"),
                           QCoreApplication::translate("HistoryCommand", "P95") });
    const QString none = csv ? QString() : QStringLiteral("-");
    // With no timed run in the group there is no median or percentile to show, so the cell is
    // blank rather than 0. Otherwise 12345 ms reads 12.345 in CSV and 12.3 s in the table.
    const auto time = [&](const TShiftRow& row, qint64 ms) {
        if (row.Timed == 0) return none;
        return csv ? Seconds(ms, 3) : Seconds(ms, 1) + QStringLiteral(" s");
    };
    for (const TShiftRow& row : report) {
        const QString yield = YieldText(row.Runs, row.Passed);
        rows.push_back({row.Group.isEmpty() ? none : row.Group, QString::number(row.Runs), QString::number(row.Passed),
                        QString::number(row.Runs - row.Passed), csv ? QString(yield).remove(QLatin1Char('%')) : yield,
                        time(row, row.MedianMs), time(row, row.P95Ms)});
    }
    return rows;
}

// The header row from ReportRows passes through here like the others. The last row ends in a line
// end too, and no rows give an empty text.
QString CsvText(const std::vector<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row) fields << CsvField(cell);
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

int RunHistory(const TCliOptions& options)
{
    QString why;
    const std::unique_ptr<TLedgerSink> sink = MakeLedgerSink(options.ReportPath, &why);
    QList<QJsonObject> records;
    if (options.Level != TConsoleView::Quiet)
        for (const QString& line : options.TimesReadAs)
            Write(stderr,
                QCoreApplication::translate("HistoryCommand", "history: %1.").arg(line) + QLatin1Char('\n'));
    // A null sink skips the read, and why then holds what MakeLedgerSink left there. The
    // failed-only choice is not part of this query: the summary needs the passed runs too.
    if (!sink || !sink->Read({options.SinceUtc, options.UntilUtc, options.Slot}, &records, &why)) {
        Write(stderr,
            QCoreApplication::translate("HistoryCommand", "talyn: cannot read the report %1: %2.")
                    .arg(sink ? sink->Name() : ShownLedgerTarget(options.ReportPath), why)
                + QLatin1Char('\n'));
        return 1;
    }
    // Asked after the read, for the entries it passed over. They are reported without changing the
    // exit status, which stays 0.
    const QString skipped = sink->Skipped();
    if (!skipped.isEmpty())
        Write(stderr,
            QCoreApplication::translate("HistoryCommand", "history: %1: passed over %2.")
                    .arg(sink->Name(), skipped)
                + QLatin1Char('\n'));
    int passed = 0;
    for (const QJsonObject& record : records)
        passed += record.value(QLatin1String("result")).toString() == QLatin1String("ok") ? 1 : 0;
    // Counted over every record read, before failed-only drops rows: with 10 runs and 9 passed,
    // one row is listed but the summary still says runs 10, passed 9.
    const QString summary = SummaryText(int(records.size()), passed);
    if (options.Grouped) {
        const std::vector<QStringList> rows =
            ReportRows(ShiftReport(records, options.GroupBy), options.GroupBy, options.Csv);
        if (options.Csv) {
            Write(stdout, CsvText(rows));
            Write(stderr, summary + QLatin1Char('\n'));
        } else {
            Write(stdout, AlignedColumns(rows) + QLatin1Char('\n') + summary + QLatin1Char('\n'));
        }
        return 0;
    }
    std::vector<QStringList> rows;
    for (const QJsonObject& record : records) {
        const bool ok = record.value(QLatin1String("result")).toString() == QLatin1String("ok");
        if (!ok || !options.FailedOnly) rows.push_back(RunCells(record));
    }
    if (options.Csv) {
        // This header is written as it stands, outside CsvField, and its six names follow
        // RunCells' order.
        Write(stdout, QStringLiteral("time,slot,result,reason,device_version,package_vers\n") + CsvText(rows));
        Write(stderr, summary + QLatin1Char('\n'));
        return 0;
    }
    // Dashes are filled in only after the CSV branch has returned, so blank CSV fields stay empty.
    for (QStringList& row : rows)
        for (QString& cell : row)
            if (cell.isEmpty()) cell = QStringLiteral("-");
    rows.insert(rows.begin(),
        { QCoreApplication::translate("HistoryCommand", "TIME"),
            QCoreApplication::translate("HistoryCommand", "SLOT"),
            QCoreApplication::translate("HistoryCommand", "RESULT"),
            QCoreApplication::translate("HistoryCommand", ReasonHeader),
            QCoreApplication::translate("HistoryCommand", "VERSION"),
            QCoreApplication::translate("HistoryCommand", "VERS") });
    Write(stdout, AlignedColumns(rows) + QLatin1Char('\n') + summary + QLatin1Char('\n'));
    return 0;
}

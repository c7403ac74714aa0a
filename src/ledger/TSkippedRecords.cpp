#include "ledger/TSkippedRecords.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Line numbers shown of each kind; the count tells the rest.
constexpr size_t ShownLineNumbers = 5;

QString WhyText(TSkippedRecords::TWhy why)
{
    switch (why) {
    case TSkippedRecords::NotJson:
        return QCoreApplication::translate("TSkippedRecords", "not JSON");
    case TSkippedRecords::NotAnObject:
        return QCoreApplication::translate("TSkippedRecords", "not a JSON object");
    case TSkippedRecords::NoResult:
        return QCoreApplication::translate("TSkippedRecords", "without the run's result");
    case TSkippedRecords::TooLong:
        return QCoreApplication::translate("TSkippedRecords", "longer than %1 MiB")
            .arg(TSkippedRecords::MaxRecordBytes / (1024 * 1024));
    }
    return QString();
}

} // namespace

bool TSkippedRecords::Take(const QByteArray& line, qint64 lineNumber, QJsonObject* record)
{
    if (line.trimmed().isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError) {
        Note(NotJson, lineNumber);
        return false;
    }
    if (!document.isObject()) {
        Note(NotAnObject, lineNumber);
        return false;
    }
    // Every run's record says how it ended; an object that does not is no run.
    if (!document.object().value(QLatin1String("result")).isString()) {
        Note(NoResult, lineNumber);
        return false;
    }
    *record = document.object();
    return true;
}

void TSkippedRecords::Note(TWhy why, qint64 lineNumber) { Lines[why].push_back(lineNumber); }

QString TSkippedRecords::Text(const QString& one, const QString& several) const
{
    if (Lines.empty())
        return QString();
    const auto word = [&](size_t count) { return count == 1 ? one : several; };
    const auto counted = [&](size_t count) { return QStringLiteral("%1 %2").arg(count).arg(word(count)); };
    size_t total = 0;
    QStringList parts;
    for (const auto& [why, numbers] : Lines) {
        total += numbers.size();
        QStringList shown;
        for (size_t i = 0; i < numbers.size() && i < ShownLineNumbers; ++i)
            shown << QString::number(numbers[i]);
        if (numbers.size() > ShownLineNumbers)
            shown << QStringLiteral("...");
        parts << QStringLiteral("%1 %2 (%3 %4)")
                     .arg(numbers.size())
                     .arg(WhyText(why), word(numbers.size()), shown.join(QStringLiteral(", ")));
    }
    return counted(total)
        + (total == 1 ? QCoreApplication::translate("TSkippedRecords", " that holds no run: ")
                      : QCoreApplication::translate("TSkippedRecords", " that hold no run: "))
        + parts.join(QStringLiteral(", "));
}

#include "cli/HelpLayout.h"

#include <QStringList>
#include <algorithm>

namespace {

const QLatin1String OptionIndent("  ");
const QLatin1String ColumnGap("  ");

// "-p, --port <PORT>"
QString Names(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// The words of text in lines of at most HelpColumns characters: the first
// line begins with lead, the others with indent blanks. A word never breaks;
// one longer than a line has a line of its own.
QString WrappedLines(const QString& lead, const QString& text, int indent)
{
    QString lines;
    QString line = lead;
    bool lineHasWord = false;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lineHasWord && line.size() + 1 + word.size() > HelpColumns) {
            lines += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            lineHasWord = false;
        }
        if (lineHasWord)
            line += QLatin1Char(' ');
        line += word;
        lineHasWord = true;
    }
    return lines + line + QLatin1Char('\n');
}

} // namespace

QString OptionLines(const std::vector<const QCommandLineOption*>& options)
{
    int width = 0;
    for (const QCommandLineOption* option : options)
        width = std::max(width, int(Names(*option).size()));
    QString text;
    for (const QCommandLineOption* option : options)
        text += WrappedLines(OptionIndent + Names(*option).leftJustified(width) + ColumnGap,
            option->description(), int(OptionIndent.size() + width + ColumnGap.size()));
    return text;
}

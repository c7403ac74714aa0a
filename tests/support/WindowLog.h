#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

// The lines of the window's log as its Memo shows them, one per line; none
// while the log is empty (a log of one empty line reads as empty too).
inline QStringList LogLines(const QWidget& window)
{
    const auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    QStringList lines;
    if (!memo || memo->document()->isEmpty())
        return lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

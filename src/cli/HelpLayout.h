#pragma once

#include <QCommandLineOption>
#include <QString>
#include <vector>

// The layout of a program's --help: lines of at most HelpColumns characters,
// in whichever language the texts come.
constexpr int HelpColumns = 79;

// The words of text in lines of at most HelpColumns characters: the first
// line begins with lead, the others with indent blanks. A word never breaks;
// one longer than a line has a line of its own.
QString WrappedLines(const QString& lead, const QString& text, int indent);

// The options as --help lists them, one or more lines each: the names and
// the value ("  -p, --port <PORT>"), then the description, every option's
// in the same column.
QString OptionLines(const std::vector<const QCommandLineOption*>& options);

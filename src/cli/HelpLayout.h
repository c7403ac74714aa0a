#pragma once

#include <QCommandLineOption>
#include <vector>

// The layout of a program's --help: lines of at most HelpColumns characters,
// in whichever language the texts come.
constexpr int HelpColumns = 79;

// The options as --help lists them, one or more lines each: the names and
// the value ("  -p, --port <PORT>"), then the description in words wrapped
// within HelpColumns, every option's in the same column.
QString OptionLines(const std::vector<const QCommandLineOption*>& options);

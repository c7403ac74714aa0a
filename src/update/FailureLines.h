#pragma once

#include <QString>
#include <QStringList>

// Telling, from a run's log, why it failed.

// True for a log line that reports an error or a stop: the error lines of the
// package loader, of the device search and of the procedures (they all say
// "ОШИБКА" or "Ошибка"), and "Прервано пользователем!". The overall verdict
// "Обновление завершено с ошибками!" is not one of them.
bool IsFailureLine(const QString& line);

// The line that says why a run failed: the first line of the last run of
// consecutive failure lines, where the specific line (the loader's, the
// read-back's) stands before the step's general one. Empty when the log holds
// no failure line.
QString FailureCause(const QStringList& log);

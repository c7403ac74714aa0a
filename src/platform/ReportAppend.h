#pragma once

#include <QByteArray>
#include <QString>

// Appends one line (ending with its own line end) to the file at path,
// creating it when missing, as one piece that other programs appending to
// the same file cannot cut in two. False with the system's reason.
bool AppendLine(const QString& path, const QByteArray& line, QString* error);

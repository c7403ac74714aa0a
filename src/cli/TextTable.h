#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Rows of cells as aligned columns, two blanks apart, one line per row (each
// with its line end); the last column is not padded.
QString AlignedColumns(const std::vector<QStringList>& rows);

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Rows of cells as aligned columns, two blanks apart, one line per row (each
// with its line end); the last column is not padded. A cell's control
// characters show as "?": a cell never breaks its row.
QString AlignedColumns(std::vector<QStringList> rows);

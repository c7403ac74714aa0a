/*
 * Builds a text table in two passes: the first finds each column's width, the second pads the
 * cells to it.
 */
#include "cli/TextTable.h"

#include "view/ShownText.h"

QString AlignedColumns(std::vector<QStringList> rows)
{
    // Done before measuring, so that the widths are those of the text printed.
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell = ShownText(cell);
    std::vector<int> widths;
    for (const QStringList& row : rows) {
        if (widths.size() < size_t(row.size())) widths.resize(size_t(row.size()), 0);
        for (int c = 0; c < row.size(); ++c) widths[size_t(c)] = qMax(widths[size_t(c)], int(row[c].size()));
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0) line += QStringLiteral("  ");
            line += c + 1 < row.size() ? row[c].leftJustified(widths[size_t(c)]) : row[c];
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

#include "fleet/TLiveBlock.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/Console.h"

QStringList FitLiveLines(const std::vector<TLiveLine>& lines, int rows)
{
    QStringList shown;
    if (rows <= 0 || int(lines.size()) <= rows) {
        for (const TLiveLine& line : lines) shown << line.Text;
        return shown;
    }
    std::vector<const TLiveLine*> order;
    for (const TLiveLine& line : lines) order.push_back(&line);
    std::stable_sort(order.begin(), order.end(),
                     [](const TLiveLine* a, const TLiveLine* b) { return a->Rank < b->Rank; });
    const size_t kept = size_t(rows - 1);
    for (size_t i = 0; i < kept; ++i) shown << order[i]->Text;
    // The folded lines counted by kind, the kinds in the order they come.
    QStringList kinds;
    std::vector<int> counts;
    for (size_t i = kept; i < order.size(); ++i) {
        const int at = int(kinds.indexOf(order[i]->Kind));
        if (at >= 0) {
            ++counts[size_t(at)];
        } else {
            kinds << order[i]->Kind;
            counts.push_back(1);
        }
    }
    QStringList parts;
    for (int i = 0; i < kinds.size(); ++i) parts << QStringLiteral("%1 %2").arg(counts[size_t(i)]).arg(kinds.at(i));
    shown << QCoreApplication::translate("TLiveBlock", "... %1 more: %2")
                 .arg(QString::number(order.size() - kept), parts.join(QStringLiteral(", ")));
    return shown;
}

void TLiveBlock::Draw(const QStringList& head, const std::vector<TLiveLine>& lines, TOutputWriter::TKind kind)
{
    const int rows = TerminalRows(Output.Stream()), columns = TerminalColumns(Output.Stream());
    // The row under the block keeps the cursor.
    const int room = rows > 0 ? qMax(1, rows - 1 - int(head.size())) : 0;
    const QStringList block = head + FitLiveLines(lines, room);
    QByteArray bytes;
    if (DrawnRows > 0) bytes += QByteArrayLiteral("\x1b[") + QByteArray::number(DrawnRows) + 'A';
    for (QString line : block) {
        // A line as wide as the terminal would wrap and push the others down.
        if (columns > 0 && line.size() >= columns) line.truncate(columns - 1);
        bytes += '\r' + line.toUtf8() + QByteArrayLiteral("\x1b[K\n");
    }
    // A block shorter than the last one leaves nothing of it below.
    if (block.size() < DrawnRows) bytes += QByteArrayLiteral("\x1b[J");
    if (Output.Write(bytes, kind)) DrawnRows = int(block.size());
}

void TLiveBlock::WriteAbove(const QString& text)
{
    QByteArray bytes;
    if (DrawnRows > 0)
        bytes += QByteArrayLiteral("\x1b[") + QByteArray::number(DrawnRows) + QByteArrayLiteral("A\r\x1b[J");
    // A line lost to a full queue leaves the block where it was drawn.
    if (Output.Write(bytes + (text + QLatin1Char('\n')).toUtf8())) DrawnRows = 0;
}

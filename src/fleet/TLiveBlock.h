#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/OutputWriter.h"

// One line of a live display, and where it stands when the terminal is too
// short for all of them.
struct TLiveLine {
    QString Text;
    int Rank = 0;  // lower ranks come first when not all fit: busy 0, failed 1, the rest 2
    QString Kind;  // what the fold line counts it as: "passed", "empty", ...
};

// The lines that fit in rows rows. When all fit: all of them, in their order.
// Otherwise the lowest ranks first (in their order within a rank), and what
// does not fit folded into one last line of counts:
// "... 12 more: 9 passed, 3 empty". rows <= 0: no limit.
QStringList FitLiveLines(const std::vector<TLiveLine>& lines, int rows);

// A block of lines redrawn in place at the bottom of a terminal: a few head
// lines, then the live lines fitted to the terminal's height (asked again at
// every draw, so the block follows the terminal's resizing), each cut to its
// width. The block never grows past the terminal, so a redraw never leaves
// copies of its lines in the scrollback. Written through the output's own
// writer: a draw that the output cannot take yet is dropped (the next one
// shows the state), and the terminal's rows are counted from what was taken.
class TLiveBlock {
public:
    explicit TLiveBlock(TOutputWriter& output) : Output(output) {}

    // kind: Redraw while things change; Kept for a last picture that must show.
    void Draw(const QStringList& head, const std::vector<TLiveLine>& lines,
              TOutputWriter::TKind kind = TOutputWriter::Redraw);
    // Wipes the block and writes text (with a line end) where it stood; the
    // block is drawn again by the next Draw().
    void WriteAbove(const QString& text);
    // Leaves the block as it stands: what is written next comes under it.
    void Leave() { DrawnRows = 0; }

private:
    TOutputWriter& Output;
    int DrawnRows = 0;  // rows of the block taken for the terminal, the cursor below them
};

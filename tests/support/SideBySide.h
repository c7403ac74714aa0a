#pragma once

#include <QTest>
#include <functional>
#include <vector>

// Runs job(0) .. job(count - 1), each on a thread of its own with its own
// event loop, at most atOnce of them at the same time, and returns once all
// have ended. The jobs must share nothing but what they only read. A run
// against a device waits on it far longer than it computes (a few
// milliseconds of a second), so this many at once leave a processor idle
// most of the time, even under a sanitizer.
constexpr int SideBySideRuns = 16;
void RunSideBySide(int count, const std::function<void(int)>& job, int atOnce = SideBySideRuns);

// The records of a data-driven test function whose rows are independent
// runs: the first row checked runs every row side by side, each with its own
// simulator, port and files, and each row then checks its own record.
template <typename TRecord> class TRowRecords {
public:
    // The record of rows[row], made by run(rows[i]) for every i.
    template <typename TRow>
    const TRecord& Of(int row, const std::vector<TRow>& rows, TRecord (*run)(const TRow&))
    {
        if (Records.empty()) {
            Records.resize(rows.size());
            RunSideBySide(
                int(rows.size()), [this, &rows, run](int i) { Records[size_t(i)] = run(rows[size_t(i)]); });
        }
        static const TRecord none; // a row past the table: nothing ran
        return row >= 0 && row < int(Records.size()) ? Records[size_t(row)] : none;
    }

private:
    std::vector<TRecord> Records;
};

// What make returns, made once, the first time it is asked for (by
// whichever thread asks first).
template <auto make> const auto& MadeOnce()
{
    static const auto made = make();
    return made;
}

// A data function over a table of rows, each with its Tag: one column,
// "row", the row's index in the table.
template <typename TRow> void AddRowIndexes(const std::vector<TRow>& rows)
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(rows.size()); ++row)
        QTest::newRow(rows[size_t(row)].Tag.constData()) << row;
}

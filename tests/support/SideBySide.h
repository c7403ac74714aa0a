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

// Runs each job on a thread of its own, all at the same time, and returns
// once every one has returned. For runs that do not depend on each other
// (each with its own simulator and its own files): a job may start and wait
// for programs and simulators (a QThread has the event dispatcher a QProcess
// wants), but leaves the test's checks (QVERIFY and the like) to the test's
// own thread, after this returns.
inline void RunAtOnce(const std::vector<std::function<void()>>& jobs)
{
    RunSideBySide(int(jobs.size()), [&jobs](int i) { jobs[size_t(i)](); }, int(jobs.size()));
}

// Two jobs at the same time: the common case of a run and its counterpart.
inline void RunAtOnce(const std::function<void()>& first, const std::function<void()>& second)
{
    RunAtOnce(std::vector<std::function<void()>> { first, second });
}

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
        return At(row);
    }

    // As Of, for runs that must be made and ended on the calling thread (they
    // use what lives on one thread): runAll(rows) starts every row's run at
    // once on it, waits for all, and returns their records in the rows' order.
    template <typename TRow>
    const TRecord& OfRunHere(
        int row, const std::vector<TRow>& rows, std::vector<TRecord> (*runAll)(const std::vector<TRow>&))
    {
        if (Records.empty())
            Records = runAll(rows);
        return At(row);
    }

private:
    const TRecord& At(int row) const
    {
        static const TRecord none; // a row past the table: nothing ran
        return row >= 0 && row < int(Records.size()) ? Records[size_t(row)] : none;
    }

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

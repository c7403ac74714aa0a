#pragma once

#include <functional>
#include <vector>

// Runs each job on a thread of its own, all at the same time, and returns
// once every one has returned. For runs that do not depend on each other
// (each with its own simulator and its own files): a job may start and wait
// for programs and simulators, but leaves the test's checks (QVERIFY and the
// like) to the test's own thread, after this returns.
void RunAtOnce(const std::vector<std::function<void()>>& jobs);

// Two jobs at the same time: the common case of a run and its counterpart.
inline void RunAtOnce(const std::function<void()>& first, const std::function<void()>& second)
{
    RunAtOnce(std::vector<std::function<void()>> { first, second });
}

// The exact cover search against trying every choice of columns, on small random instances.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "popmap/setcoverlp.h"

namespace davrenta::fastsearch_detail {
namespace {

using Columns = std::vector<std::vector<int>>;

// The fewest columns covering every row, by trying every subset; columns.size() + 1 when none
// does.
int FewestByEveryChoice(int rows, const Columns& columns) {
    const int n = static_cast<int>(columns.size());
    int fewest = n + 1;
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
        std::vector<char> covered(static_cast<std::size_t>(rows), 0);
        for (int j = 0; j < n; ++j)
            if (mask >> j & 1U)
                for (int i : columns[static_cast<std::size_t>(j)])
                    covered[static_cast<std::size_t>(i)] = 1;
        if (std::all_of(covered.begin(), covered.end(), [](char c) { return c != 0; }))
            fewest = std::min(fewest, __builtin_popcount(mask));
    }
    return fewest;
}

void ExpectCover(int rows, const Columns& columns, int k, const std::vector<int>& chosen) {
    EXPECT_LE(static_cast<int>(chosen.size()), k);
    std::vector<char> covered(static_cast<std::size_t>(rows), 0);
    std::vector<int> sorted = chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    for (int j : chosen) {
        ASSERT_GE(j, 0);
        ASSERT_LT(j, static_cast<int>(columns.size()));
        for (int i : columns[static_cast<std::size_t>(j)])
            covered[static_cast<std::size_t>(i)] = 1;
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](char c) { return c != 0; }));
}

// Columns of random density; or, when few, of two or three rows each, where the LP often
// falls short of the cover and the search must branch.
Columns RandomColumns(std::mt19937& rng, int rows, int n, bool few = false) {
    std::uniform_real_distribution<double> unit(0, 1);
    if (few) {
        Columns columns(static_cast<std::size_t>(n));
        for (auto& c : columns) {
            const int size = 2 + static_cast<int>(rng() % 2);
            for (int s = 0; s < size; ++s)
                c.push_back(static_cast<int>(rng() % static_cast<unsigned>(rows)));
            std::sort(c.begin(), c.end());
            c.erase(std::unique(c.begin(), c.end()), c.end());
        }
        return columns;
    }
    const double density = 0.1 + 0.4 * unit(rng);
    Columns columns(static_cast<std::size_t>(n));
    for (auto& c : columns)
        for (int i = 0; i < rows; ++i)
            if (unit(rng) < density)
                c.push_back(i);
    return columns;
}

TEST(LpCover, AnswersEveryBudgetAsTryingEveryChoice) {
    std::mt19937 rng(20261211);
    int infeasible = 0, needsBranching = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int rows = 1 + static_cast<int>(rng() % 16);
        const int n = 1 + static_cast<int>(rng() % 13);
        const Columns columns = RandomColumns(rng, rows, n, trial % 2 == 1);
        const int fewest = FewestByEveryChoice(rows, columns);
        infeasible += fewest > n;
        // One search object for every budget, up and then down, as the sample's search asks
        // it: each answer must come from a clean state.
        LpCover cover(rows, columns, [] { return false; });
        const int lower = cover.Lower();
        if (fewest > n) {
            EXPECT_EQ(lower, rows + 1) << "trial " << trial;
        } else {
            EXPECT_LE(lower, fewest) << "trial " << trial;
            EXPECT_GE(lower, 1) << "trial " << trial;
        }
        std::vector<int> budgets;
        for (int k = 0; k <= n; ++k)
            budgets.push_back(k);
        for (int k = n; k >= 0; --k)
            budgets.push_back(k);
        for (int k : budgets) {
            std::vector<int> chosen;
            const CoverAnswer a = cover.Solve(k, chosen);
            ASSERT_EQ(a, fewest <= k ? CoverAnswer::Yes : CoverAnswer::No)
                << "trial " << trial << " k " << k << " fewest " << fewest;
            if (a == CoverAnswer::Yes)
                ExpectCover(rows, columns, k, chosen);
        }
        // More nodes than questions: some answer needed a branch.
        needsBranching += cover.Nodes() > static_cast<long long>(budgets.size());
    }
    // The draws reach both kinds of instance the search must get right.
    EXPECT_GT(infeasible, 0);
    EXPECT_GT(needsBranching, 0);
}

// Rows on an odd cycle, each column two neighbours: the LP takes every column at one half,
// (2t + 1) / 2, so the bound must round up to the true t + 1.
TEST(LpCover, OddCycleBoundRoundsUpToTheCover) {
    for (int t = 1; t <= 6; ++t) {
        const int rows = 2 * t + 1;
        Columns columns;
        for (int i = 0; i < rows; ++i)
            columns.push_back({i, (i + 1) % rows});
        LpCover cover(rows, columns, [] { return false; });
        EXPECT_EQ(cover.Lower(), t + 1);
        std::vector<int> chosen;
        EXPECT_EQ(cover.Solve(t, chosen), CoverAnswer::No);
        EXPECT_EQ(cover.Solve(t + 1, chosen), CoverAnswer::Yes);
        ExpectCover(rows, columns, t + 1, chosen);
    }
}

TEST(LpCover, StoppedSearchLeavesAStateThatAnswersRightAfter) {
    std::mt19937 rng(7);
    int stopped = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const int rows = 12, n = 12;
        const Columns columns = RandomColumns(rng, rows, n);
        const int fewest = FewestByEveryChoice(rows, columns);
        if (fewest > n)
            continue;
        int asked = 0, stopAt = 1 + static_cast<int>(rng() % 4);
        LpCover cover(rows, columns, [&] { return ++asked >= stopAt; });
        std::vector<int> chosen;
        const CoverAnswer first = cover.Solve(fewest - 1 > 0 ? fewest - 1 : fewest, chosen);
        if (first != CoverAnswer::Stopped)
            continue;
        ++stopped;
        stopAt = 1 << 30;
        for (int k = 1; k <= n; ++k) {
            ASSERT_EQ(cover.Solve(k, chosen), fewest <= k ? CoverAnswer::Yes : CoverAnswer::No)
                << "trial " << trial << " k " << k;
        }
    }
    EXPECT_GT(stopped, 0);
}

} // namespace
} // namespace davrenta::fastsearch_detail

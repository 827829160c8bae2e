#pragma once

// Exact covers of a few rows by at most k columns (each column the rows one candidate covers),
// by branch and bound on the covering LP. The LP is solved by a dual simplex that keeps its
// basis from node to node, but no answer rests on its arithmetic: a "no" needs a bound
// recomputed from the duals alone (valid for any duals), and a "yes" a cover checked row by
// row.

#include <functional>
#include <memory>
#include <vector>

namespace davrenta::fastsearch_detail {

enum class CoverAnswer { Yes, No, Stopped };

class LpCover {
  public:
    // columns[j]: the rows column j covers, each in 0..rows-1. stopping is asked now and then.
    LpCover(int rows, std::vector<std::vector<int>> columns, std::function<bool()> stopping);
    ~LpCover();
    LpCover(const LpCover&) = delete;
    LpCover& operator=(const LpCover&) = delete;

    // Whether at most k columns cover every row; chosen is then such a cover.
    CoverAnswer Solve(int k, std::vector<int>& chosen);
    // The fewest columns every cover needs, at least: the LP bound rounded up (rows + 1 when a
    // row has no column).
    int Lower();
    long long Nodes() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace davrenta::fastsearch_detail

#include "popmap/setcoverlp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

// The LP: minimize the columns taken, x_j in [lo_j, up_j] within [0, 1], each row covered at
// least once (a surplus s_i >= 0 per row: A x - s = 1). The slack basis is dual feasible, so a
// dual simplex needs no first phase, and a node's bound changes leave the basis dual feasible:
// each child starts where its parent ended. Branching fixes a fractional column to 1, then
// to 0; the 1 first dives to covers quickly.
//
// Bounds: for any duals y, clipped at 0, sum(y) + sum_j min over x_j in [lo_j, up_j] of
// (1 - y(column j)) x_j is at most every cover's size in the node (the cover's rows each add
// at least y_i). It is recomputed from y alone, so the simplex's rounding can make it weaker
// but never wrong; the same terms fix a column whose other value alone would pass k.

namespace davrenta::fastsearch_detail {

namespace {

constexpr double kFeasible = 1e-9; // primal bound violation that counts
constexpr double kPivot = 1e-9;    // smallest pivot taken
constexpr double kIntegral = 1e-6;
// The rounding room of a sum of a few thousand terms of a few units: a bound above k by more
// than this is above k.
constexpr double kBoundAllowance = 1e-7;
constexpr int kRefactorEvery = 100;
constexpr double kPerturbation = 1e-6;
constexpr double kDrop = 1e-12; // entries of the inverse taken as zero
constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class Lp { Optimal, Cutoff, Unfinished };

} // namespace

struct LpCover::Impl {
    int m, n;
    std::vector<std::vector<int>> col, rowCols;
    std::function<bool()> stopping;
    std::vector<double> lo, up; // the columns' bounds in the node
    std::vector<double> cost;   // 1 each, perturbed a little against degenerate steps
    // The basis: variables 0..n-1 are the columns, n + i row i's surplus.
    std::vector<int> head, pos;
    std::vector<char> atUpper;
    std::vector<double> binv; // m x m, by row
    std::vector<double> norm; // each row's squared length, for the choice of the leaving row
    std::vector<double> xB, y, d, alpha, ftran, clipped, reduced;
    std::vector<int> nz, touched; // a pivot's nonzeros of the inverse's row, columns it reaches
    std::vector<char> mark;
    int pivots = 0;
    long long nodes = 0;

    Impl(int rows, std::vector<std::vector<int>> columns, std::function<bool()> stop)
        : m(rows), n(static_cast<int>(columns.size())), col(std::move(columns)),
          rowCols(static_cast<std::size_t>(rows)), stopping(std::move(stop)) {
        for (auto& rows : col)
            std::sort(rows.begin(), rows.end());
        for (int j = 0; j < n; ++j)
            for (int i : col[static_cast<std::size_t>(j)])
                rowCols[static_cast<std::size_t>(i)].push_back(j);
        // The LP of a cover is very degenerate (many columns of equal reduced cost), and the
        // dual simplex may then stall; costs slightly apart make every step make progress. The
        // bound is taken with costs of 1 all the same.
        std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
        cost.resize(static_cast<std::size_t>(n));
        for (double& c : cost) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            c = 1.0 + kPerturbation * (0.5 + 0.5 * static_cast<double>(seed >> 11) * 0x1.0p-53);
        }
        lo.assign(static_cast<std::size_t>(n), 0.0);
        up.assign(static_cast<std::size_t>(n), 1.0);
        const std::size_t vars = static_cast<std::size_t>(n + m);
        pos.assign(vars, -1);
        atUpper.assign(vars, 0);
        d.assign(vars, 0.0);
        alpha.assign(vars, 0.0);
        mark.assign(vars, 0);
        xB.assign(static_cast<std::size_t>(m), 0.0);
        y.assign(static_cast<std::size_t>(m), 0.0);
        ftran.assign(static_cast<std::size_t>(m), 0.0);
        clipped.assign(static_cast<std::size_t>(m), 0.0);
        reduced.assign(static_cast<std::size_t>(n), 0.0);
        SlackBasis();
    }

    double Lower(int v) const { return v < n ? lo[static_cast<std::size_t>(v)] : 0.0; }
    double Upper(int v) const { return v < n ? up[static_cast<std::size_t>(v)] : kInfinity; }
    double& B(int r, int c) {
        return binv[static_cast<std::size_t>(r) * static_cast<std::size_t>(m) +
                    static_cast<std::size_t>(c)];
    }

    void SlackBasis() {
        head.resize(static_cast<std::size_t>(m));
        std::fill(pos.begin(), pos.end(), -1);
        for (int i = 0; i < m; ++i) {
            head[static_cast<std::size_t>(i)] = n + i;
            pos[static_cast<std::size_t>(n + i)] = i;
        }
        binv.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
        for (int i = 0; i < m; ++i)
            B(i, i) = -1.0;
        Duals();
    }

    // y = c_B B^-1 and the reduced costs, from the inverse; and the rows' lengths.
    void Duals() {
        norm.assign(static_cast<std::size_t>(m), 0.0);
        for (int r = 0; r < m; ++r)
            for (int i = 0; i < m; ++i)
                norm[static_cast<std::size_t>(r)] += B(r, i) * B(r, i);
        std::fill(y.begin(), y.end(), 0.0);
        for (int r = 0; r < m; ++r)
            if (head[static_cast<std::size_t>(r)] < n)
                for (int i = 0; i < m; ++i)
                    y[static_cast<std::size_t>(i)] +=
                        cost[static_cast<std::size_t>(head[static_cast<std::size_t>(r)])] * B(r, i);
        for (int j = 0; j < n; ++j) {
            double s = cost[static_cast<std::size_t>(j)];
            for (int i : col[static_cast<std::size_t>(j)])
                s -= y[static_cast<std::size_t>(i)];
            d[static_cast<std::size_t>(j)] = pos[static_cast<std::size_t>(j)] >= 0 ? 0.0 : s;
        }
        for (int i = 0; i < m; ++i)
            d[static_cast<std::size_t>(n + i)] =
                pos[static_cast<std::size_t>(n + i)] >= 0 ? 0.0 : y[static_cast<std::size_t>(i)];
    }

    // The inverse again from the basis, against drift; the slack basis when it is singular.
    // Most basic variables are surpluses, so only the block of the rows without a basic
    // surplus (R) and the basic columns (T) needs inverting: with S the other rows,
    // x_T = A_RT^-1 b_R and x_S = A_ST x_T - b_S.
    void Refactor() {
        pivots = 0;
        std::vector<int> T, R;
        std::vector<char> slackRow(static_cast<std::size_t>(m), 0);
        for (int p = 0; p < m; ++p) {
            const int v = head[static_cast<std::size_t>(p)];
            if (v < n)
                T.push_back(p);
            else
                slackRow[static_cast<std::size_t>(v - n)] = 1;
        }
        std::vector<int> inR(static_cast<std::size_t>(m), -1);
        for (int i = 0; i < m; ++i)
            if (!slackRow[static_cast<std::size_t>(i)]) {
                inR[static_cast<std::size_t>(i)] = static_cast<int>(R.size());
                R.push_back(i);
            }
        const std::size_t t = T.size();
        // [A_RT | I] to [I | A_RT^-1] by Gauss-Jordan with partial pivoting.
        std::vector<double> a(t * t, 0.0), inv(t * t, 0.0);
        for (std::size_t c = 0; c < t; ++c) {
            for (int i : col[static_cast<std::size_t>(head[static_cast<std::size_t>(T[c])])])
                if (inR[static_cast<std::size_t>(i)] >= 0)
                    a[static_cast<std::size_t>(inR[static_cast<std::size_t>(i)]) * t + c] = 1.0;
            inv[c * t + c] = 1.0;
        }
        for (std::size_t c = 0; c < t; ++c) {
            std::size_t best = c;
            for (std::size_t r = c + 1; r < t; ++r)
                if (std::abs(a[r * t + c]) > std::abs(a[best * t + c]))
                    best = r;
            if (std::abs(a[best * t + c]) < 1e-12) {
                SlackBasis();
                return;
            }
            if (best != c)
                for (std::size_t k = 0; k < t; ++k) {
                    std::swap(a[best * t + k], a[c * t + k]);
                    std::swap(inv[best * t + k], inv[c * t + k]);
                }
            const double f = 1.0 / a[c * t + c];
            for (std::size_t k = 0; k < t; ++k) {
                a[c * t + k] *= f;
                inv[c * t + k] *= f;
            }
            for (std::size_t r = 0; r < t; ++r) {
                const double g = a[r * t + c];
                if (r == c || g == 0.0)
                    continue;
                for (std::size_t k = 0; k < t; ++k) {
                    a[r * t + k] -= g * a[c * t + k];
                    inv[r * t + k] -= g * inv[c * t + k];
                }
            }
        }
        // inv's row c belongs to basic column T[c], its columns to the rows R.
        std::fill(binv.begin(), binv.end(), 0.0);
        for (std::size_t c = 0; c < t; ++c)
            for (std::size_t k = 0; k < t; ++k)
                B(T[c], R[k]) = inv[c * t + k];
        for (int p = 0; p < m; ++p) {
            const int v = head[static_cast<std::size_t>(p)];
            if (v < n)
                continue;
            const int s = v - n;
            B(p, s) = -1.0;
            for (std::size_t c = 0; c < t; ++c) {
                const auto& rows =
                    col[static_cast<std::size_t>(head[static_cast<std::size_t>(T[c])])];
                if (!std::binary_search(rows.begin(), rows.end(), s))
                    continue;
                for (std::size_t k = 0; k < t; ++k)
                    B(p, R[k]) += inv[c * t + k];
            }
        }
        Duals();
    }

    // Nonbasic columns at the bound their reduced cost asks for (so the basis stays dual
    // feasible whatever the node's bounds), and the basic values that follow.
    void Place() {
        std::vector<double> rhs(static_cast<std::size_t>(m), 1.0);
        for (int j = 0; j < n; ++j) {
            if (pos[static_cast<std::size_t>(j)] >= 0)
                continue;
            atUpper[static_cast<std::size_t>(j)] = d[static_cast<std::size_t>(j)] < 0 ? 1 : 0;
            const double v = atUpper[static_cast<std::size_t>(j)] ? up[static_cast<std::size_t>(j)]
                                                                  : lo[static_cast<std::size_t>(j)];
            if (v != 0.0)
                for (int i : col[static_cast<std::size_t>(j)])
                    rhs[static_cast<std::size_t>(i)] -= v;
        }
        for (int r = 0; r < m; ++r) {
            double s = 0;
            for (int i = 0; i < m; ++i)
                s += B(r, i) * rhs[static_cast<std::size_t>(i)];
            xB[static_cast<std::size_t>(r)] = s;
        }
    }

    double Value(int v) const {
        const int p = pos[static_cast<std::size_t>(v)];
        if (p >= 0)
            return xB[static_cast<std::size_t>(p)];
        return atUpper[static_cast<std::size_t>(v)] ? Upper(v) : Lower(v);
    }

    // The bound from the duals alone (see above); reduced holds each column's term.
    double Bound() {
        double s = 0;
        for (int i = 0; i < m; ++i) {
            clipped[static_cast<std::size_t>(i)] = std::max(y[static_cast<std::size_t>(i)], 0.0);
            s += clipped[static_cast<std::size_t>(i)];
        }
        for (int j = 0; j < n; ++j) {
            double r = 1.0;
            for (int i : col[static_cast<std::size_t>(j)])
                r -= clipped[static_cast<std::size_t>(i)];
            reduced[static_cast<std::size_t>(j)] = r;
            s += r < 0 ? r * up[static_cast<std::size_t>(j)] : r * lo[static_cast<std::size_t>(j)];
        }
        return s;
    }

    // Dual simplex from the current basis, until optimal, the bound passes cutoff, or the
    // step limit.
    Lp Simplex(double cutoff) {
        const int limit = 20 * m + 200;
        for (int step = 0; step < limit; ++step) {
            if (pivots >= kRefactorEvery) {
                Refactor();
                Place();
            }
            if ((step & 7) == 7 && Bound() > cutoff)
                return Lp::Cutoff;
            // The basic variable farthest outside its bounds leaves, the distance measured
            // against the length of its row of the inverse (steepest edge).
            int r = -1;
            double worst = 0;
            for (int p = 0; p < m; ++p) {
                const int v = head[static_cast<std::size_t>(p)];
                const double x = xB[static_cast<std::size_t>(p)];
                const double over = std::max(Lower(v) - x, x - Upper(v));
                if (!(over > kFeasible))
                    continue;
                const double score =
                    over * over / std::max(norm[static_cast<std::size_t>(p)], 1e-12);
                if (score > worst) {
                    worst = score;
                    r = p;
                }
            }
            if (r < 0)
                return Lp::Optimal;
            const int h = head[static_cast<std::size_t>(r)];
            const bool toLower = xB[static_cast<std::size_t>(r)] < Lower(h);
            const double* rho = &binv[static_cast<std::size_t>(r) * static_cast<std::size_t>(m)];
            // The entering variable: the smallest ratio that keeps every reduced cost's sign,
            // the largest pivot among near ties.
            int q = -1;
            double ratio = kInfinity, pivotSize = 0;
            auto consider = [&](int v, double a) {
                alpha[static_cast<std::size_t>(v)] = a;
                if (v < n && lo[static_cast<std::size_t>(v)] == up[static_cast<std::size_t>(v)])
                    return;
                const bool upper = atUpper[static_cast<std::size_t>(v)] != 0;
                // Leaving to its lower bound needs sum(alpha dx) < 0, to its upper > 0.
                const double s = (upper ? -a : a) * (toLower ? -1.0 : 1.0);
                if (!(s > kPivot))
                    return;
                const double dv = d[static_cast<std::size_t>(v)];
                const double t = std::max(upper ? -dv : dv, 0.0) / s;
                if (t < ratio - 1e-12 || (t <= ratio + 1e-12 && s > pivotSize)) {
                    ratio = std::min(ratio, t);
                    pivotSize = s;
                    q = v;
                }
            };
            // Row r of the tableau from the nonzeros of row r of the inverse, column by column
            // through the rows' lists: the inverse's rows are mostly zero.
            nz.clear();
            for (int i = 0; i < m; ++i)
                if (std::abs(rho[i]) > kDrop)
                    nz.push_back(i);
                else
                    binv[static_cast<std::size_t>(r) * static_cast<std::size_t>(m) +
                         static_cast<std::size_t>(i)] = 0.0; // rounding dust, kept from spreading
            touched.clear();
            for (int i : nz)
                for (int j : rowCols[static_cast<std::size_t>(i)]) {
                    if (pos[static_cast<std::size_t>(j)] >= 0)
                        continue;
                    if (!mark[static_cast<std::size_t>(j)]) {
                        mark[static_cast<std::size_t>(j)] = 1;
                        alpha[static_cast<std::size_t>(j)] = 0;
                        touched.push_back(j);
                    }
                    alpha[static_cast<std::size_t>(j)] += rho[i];
                }
            for (int j : touched) {
                mark[static_cast<std::size_t>(j)] = 0;
                consider(j, alpha[static_cast<std::size_t>(j)]);
            }
            for (int i : nz)
                if (pos[static_cast<std::size_t>(n + i)] < 0) {
                    touched.push_back(n + i);
                    consider(n + i, -rho[i]);
                }
            if (q < 0)
                return Lp::Unfinished; // no cover in the node, or rounding: the caller checks
            // The entering column through the inverse.
            for (int p = 0; p < m; ++p) {
                double s = 0;
                if (q < n) {
                    for (int i : col[static_cast<std::size_t>(q)])
                        s += B(p, i);
                } else {
                    s = -B(p, q - n);
                }
                ftran[static_cast<std::size_t>(p)] = s;
            }
            const double piv = ftran[static_cast<std::size_t>(r)];
            if (std::abs(piv) < kPivot ||
                std::abs(piv - alpha[static_cast<std::size_t>(q)]) > 1e-6 * (1 + std::abs(piv))) {
                // The inverse has drifted: start again from a fresh one.
                Refactor();
                Place();
                continue;
            }
            const double theta =
                d[static_cast<std::size_t>(q)] / alpha[static_cast<std::size_t>(q)];
            for (int v : touched)
                d[static_cast<std::size_t>(v)] -= theta * alpha[static_cast<std::size_t>(v)];
            for (int i : nz)
                y[static_cast<std::size_t>(i)] += theta * rho[i];
            const double target = toLower ? Lower(h) : Upper(h);
            const double enteringValue = Value(q);
            const double delta = (xB[static_cast<std::size_t>(r)] - target) / piv;
            for (int p = 0; p < m; ++p)
                xB[static_cast<std::size_t>(p)] -= delta * ftran[static_cast<std::size_t>(p)];
            xB[static_cast<std::size_t>(r)] = enteringValue + delta;
            // The inverse's update: pivot on row r.
            double* pr = &binv[static_cast<std::size_t>(r) * static_cast<std::size_t>(m)];
            const double inv = 1.0 / piv;
            for (int i : nz)
                pr[i] *= inv;
            const double normR = norm[static_cast<std::size_t>(r)] * inv * inv;
            norm[static_cast<std::size_t>(r)] = normR;
            for (int p = 0; p < m; ++p) {
                const double f = ftran[static_cast<std::size_t>(p)];
                if (p == r || f == 0.0)
                    continue;
                double* row = &binv[static_cast<std::size_t>(p) * static_cast<std::size_t>(m)];
                double dot = 0;
                for (int i : nz) {
                    dot += row[i] * pr[i];
                    row[i] -= f * pr[i];
                }
                double& w = norm[static_cast<std::size_t>(p)];
                w = std::max(w - 2 * f * dot + f * f * normR, 1e-12);
            }
            head[static_cast<std::size_t>(r)] = q;
            pos[static_cast<std::size_t>(q)] = r;
            pos[static_cast<std::size_t>(h)] = -1;
            d[static_cast<std::size_t>(q)] = 0;
            d[static_cast<std::size_t>(h)] = -theta;
            atUpper[static_cast<std::size_t>(h)] = toLower ? 0 : 1;
            ++pivots;
        }
        return Lp::Unfinished;
    }

    // Whether the columns fixed at 1 leave a row that no column may still cover.
    bool RowLost() const {
        for (int i = 0; i < m; ++i) {
            bool open = false;
            for (int j : rowCols[static_cast<std::size_t>(i)])
                if (up[static_cast<std::size_t>(j)] > 0) {
                    open = true;
                    break;
                }
            if (!open)
                return true;
        }
        return false;
    }

    // Whether the columns of value 1 cover every row with at most k.
    bool CoverOf(int k, std::vector<int>& chosen) const {
        chosen.clear();
        std::vector<char> covered(static_cast<std::size_t>(m), 0);
        for (int j = 0; j < n; ++j)
            if (Value(j) > 0.5) {
                chosen.push_back(j);
                for (int i : col[static_cast<std::size_t>(j)])
                    covered[static_cast<std::size_t>(i)] = 1;
            }
        return static_cast<int>(chosen.size()) <= k &&
               std::all_of(covered.begin(), covered.end(), [](char c) { return c != 0; });
    }

    // The column to branch on: the fractional one of largest value; failing that (rounding),
    // a free column of the row with the fewest free columns among those the fixed ones leave
    // open. -1 when the fixed columns cover every row.
    int BranchColumn() const {
        int best = -1;
        double most = -1;
        for (int j = 0; j < n; ++j) {
            if (lo[static_cast<std::size_t>(j)] == up[static_cast<std::size_t>(j)])
                continue;
            const double x = Value(j);
            if (x > kIntegral && x < 1 - kIntegral && x > most) {
                most = x;
                best = j;
            }
        }
        if (best >= 0)
            return best;
        std::vector<char> covered(static_cast<std::size_t>(m), 0);
        for (int j = 0; j < n; ++j)
            if (lo[static_cast<std::size_t>(j)] > 0.5)
                for (int i : col[static_cast<std::size_t>(j)])
                    covered[static_cast<std::size_t>(i)] = 1;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        for (int i = 0; i < m; ++i) {
            if (covered[static_cast<std::size_t>(i)])
                continue;
            std::size_t free = 0;
            int first = -1;
            for (int j : rowCols[static_cast<std::size_t>(i)])
                if (lo[static_cast<std::size_t>(j)] < up[static_cast<std::size_t>(j)]) {
                    ++free;
                    if (first < 0)
                        first = j;
                }
            if (first >= 0 && free < fewest) {
                fewest = free;
                best = first;
            }
        }
        return best;
    }

    CoverAnswer Node(int k, std::vector<int>& chosen) {
        ++nodes;
        if (stopping())
            return CoverAnswer::Stopped;
        if (RowLost())
            return CoverAnswer::No;
        const double cutoff = k + kBoundAllowance;
        Place();
        Lp lp = Simplex(cutoff);
        if (lp == Lp::Unfinished) {
            Refactor();
            Place();
            lp = Simplex(cutoff);
        }
        const double bound = Bound();
        if (bound > cutoff)
            return CoverAnswer::No;
        if (lp == Lp::Optimal && CoverOf(k, chosen))
            return CoverAnswer::Yes;
        // Columns whose other value alone would pass k keep the value the bound gives them.
        std::vector<std::pair<int, double>> fixed; // column, its former upper or lower bound
        for (int j = 0; j < n; ++j) {
            const double r = reduced[static_cast<std::size_t>(j)];
            if (lo[static_cast<std::size_t>(j)] == up[static_cast<std::size_t>(j)] ||
                !(bound + std::abs(r) > cutoff))
                continue;
            if (r >= 0) {
                fixed.emplace_back(j, up[static_cast<std::size_t>(j)]);
                up[static_cast<std::size_t>(j)] = lo[static_cast<std::size_t>(j)];
            } else {
                fixed.emplace_back(~j, lo[static_cast<std::size_t>(j)]);
                lo[static_cast<std::size_t>(j)] = up[static_cast<std::size_t>(j)];
            }
        }
        CoverAnswer answer = CoverAnswer::No;
        const int b = fixed.empty() ? BranchColumn() : -2;
        if (b == -2) {
            // Fixing changed the node: bound it again before branching.
            answer = Node(k, chosen);
        } else if (b < 0) {
            if (CoverOfFixed(k, chosen))
                answer = CoverAnswer::Yes;
        } else {
            lo[static_cast<std::size_t>(b)] = 1;
            answer = Node(k, chosen);
            lo[static_cast<std::size_t>(b)] = 0;
            if (answer == CoverAnswer::No) {
                up[static_cast<std::size_t>(b)] = 0;
                answer = Node(k, chosen);
                up[static_cast<std::size_t>(b)] = 1;
            }
        }
        for (auto it = fixed.rbegin(); it != fixed.rend(); ++it) {
            if (it->first >= 0)
                up[static_cast<std::size_t>(it->first)] = it->second;
            else
                lo[static_cast<std::size_t>(~it->first)] = it->second;
        }
        return answer;
    }

    // The columns fixed at 1, when they cover every row with at most k.
    bool CoverOfFixed(int k, std::vector<int>& chosen) const {
        chosen.clear();
        for (int j = 0; j < n; ++j)
            if (lo[static_cast<std::size_t>(j)] > 0.5)
                chosen.push_back(j);
        return static_cast<int>(chosen.size()) <= k;
    }
};

LpCover::LpCover(int rows, std::vector<std::vector<int>> columns, std::function<bool()> stopping)
    : impl_(std::make_unique<Impl>(rows, std::move(columns), std::move(stopping))) {}

LpCover::~LpCover() = default;

CoverAnswer LpCover::Solve(int k, std::vector<int>& chosen) {
    chosen.clear();
    if (impl_->m == 0)
        return CoverAnswer::Yes;
    if (k <= 0)
        return CoverAnswer::No;
    return impl_->Node(k, chosen);
}

int LpCover::Lower() {
    Impl& s = *impl_;
    if (s.RowLost())
        return s.m + 1;
    s.Place();
    Lp lp = s.Simplex(kInfinity);
    if (lp == Lp::Unfinished) {
        s.Refactor();
        s.Place();
        s.Simplex(kInfinity);
    }
    return static_cast<int>(std::ceil(s.Bound() - kBoundAllowance));
}

long long LpCover::Nodes() const {
    return impl_->nodes;
}

} // namespace davrenta::fastsearch_detail

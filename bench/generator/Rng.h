#pragma once

#include <QList>
#include <cstdint>
#include <random>

// Seeded random numbers that come out the same on every platform: the engine is
// fixed by the standard, and the ranges are cut here rather than by the library's
// distributions, whose results differ between standard libraries.
class Rng
{
    __extension__ typedef unsigned __int128 Wide;

public:
    explicit Rng(std::uint64_t seed) : m_engine(seed) {}

    std::uint64_t next() { return m_engine(); }
    // 0 <= result < n
    int below(int n) { return n <= 1 ? 0 : int((Wide(m_engine()) * std::uint64_t(n)) >> 64); }
    // lo <= result <= hi
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // true with the given chance (0..1)
    bool chance(double p) { return double(m_engine() >> 11) * 0x1.0p-53 < p; }
    template <typename T> const T &pick(const QList<T> &list) { return list[below(int(list.size()))]; }
    // Index into `weights` chosen in proportion to them.
    int weighted(const QList<int> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }

private:
    std::mt19937_64 m_engine;
};

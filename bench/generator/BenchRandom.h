#pragma once

#include <QString>

#include <cstdint>
#include <random>

// The generator's only source of chance: one seeded engine, read through plain
// modulo arithmetic so that a seed gives the same company with any standard library.
class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : engine_(seed) {}

    // A whole number from lo to hi, both included.
    int between(int lo, int hi) { return lo + int(engine_() % std::uint64_t(hi - lo + 1)); }
    // True with the given chance (0..1).
    bool chance(double p) { return double(engine_() % 1000000) < p * 1000000.0; }
    // An index below n, leaning towards the front: a few items are picked far more often
    // than the rest, as the best sellers and the biggest customers of a real firm.
    int skewed(int n) {
        const double u = double(engine_() % 1000000) / 1000000.0;
        return int(double(n) * u * u) % n;
    }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[between(0, int(N) - 1)];
    }

private:
    std::mt19937_64 engine_;
};

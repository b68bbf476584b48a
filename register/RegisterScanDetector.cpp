#include "register/RegisterScanDetector.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <limits>

namespace {

RegisterScanDetector::Clock& keyClock() {
    static RegisterScanDetector::Clock c;
    return c;
}

}  // namespace

qint64 RegisterScanDetector::now() {
    if (keyClock()) return keyClock()();
    static QElapsedTimer steady;
    if (!steady.isValid()) steady.start();
    return steady.elapsed();
}

void RegisterScanDetector::setClock(Clock c) {
    keyClock() = std::move(c);
}

bool RegisterScanDetector::typed(const QString& text, qint64 ms) {
    const bool fresh = run_.isEmpty() || ms - last_ > kMaxGapMs || ms < last_;
    if (fresh) {
        unended_ = run_.size() >= kMinLength ? Run{run_, times_} : Run{};
        run_.clear();
        times_.clear();
    }
    run_ += text;
    times_.insert(times_.end(), size_t(text.size()), ms);
    last_ = ms;
    return fresh;
}

std::optional<QString> RegisterScanDetector::returned(qint64 ms) {
    const bool scan = run_.size() >= kMinLength && ms >= last_ && ms - last_ <= kMaxGapMs;
    const QString code = run_;
    run_.clear();
    if (!scan) {
        unended_ = {};
        return std::nullopt;
    }
    scanTimes_ = std::exchange(times_, {});
    return code;
}

void RegisterScanDetector::interrupted() {
    run_.clear();
    times_.clear();
    unended_ = {};
}

QStringList RegisterScanDetector::joinedCodes(const QString& text, const std::vector<qint64>& times,
                                              const std::function<bool(const QString&)>& names) {
    constexpr int kMostCodes = 4;
    const qsizetype n = text.size();
    if (n < 2 * kMinLength || n > kMostCodes * 32) return {};
    QHash<QString, bool> named;
    const auto piece = [&](qsizetype from, qsizetype to) {
        const QString p = text.mid(from, to - from);
        auto it = named.find(p);
        if (it == named.end()) it = named.insert(p, names(p));
        return *it;
    };
    // Every cut of the text into pieces that each name a product, as the places it is cut at.
    std::vector<std::vector<qsizetype>> cuts;
    std::vector<qsizetype> at;
    const std::function<void(qsizetype)> cutFrom = [&](qsizetype from) {
        for (qsizetype to = from + kMinLength; to <= n; ++to) {
            if (to < n && n - to < kMinLength) continue;
            if (!piece(from, to)) continue;
            if (to == n) {
                if (!at.empty()) cuts.push_back(at);
            } else if (qsizetype(at.size()) + 2 <= kMostCodes) {
                at.push_back(to);
                cutFrom(to);
                at.pop_back();
            }
        }
    };
    cutFrom(0);
    // A fragment of a code names that code's product too: the fewest codes.
    if (cuts.empty()) return {};
    const size_t fewest = std::min_element(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) {
                              return a.size() < b.size();
                          })->size();
    std::erase_if(cuts, [fewest](const auto& c) { return c.size() > fewest; });
    size_t chosen = 0;
    if (cuts.size() > 1) {
        // Told by the pace: the gap before the first key of the next code.
        if (times.size() != size_t(n)) return {};
        const auto gapAt = [&](qsizetype k) { return times[size_t(k)] - times[size_t(k - 1)]; };
        std::vector<qint64> gaps;
        for (qsizetype k = 1; k < n; ++k) gaps.push_back(gapAt(k));
        std::nth_element(gaps.begin(), gaps.begin() + qsizetype(gaps.size() / 2), gaps.end());
        const qint64 usual = gaps[gaps.size() / 2];
        std::vector<qint64> slowest;
        for (const auto& c : cuts) {
            qint64 least = std::numeric_limits<qint64>::max();
            for (const qsizetype k : c) least = std::min(least, gapAt(k));
            slowest.push_back(least);
        }
        chosen = size_t(std::max_element(slowest.begin(), slowest.end()) - slowest.begin());
        if (slowest[chosen] <= usual) return {};
        for (size_t c = 0; c < cuts.size(); ++c)
            if (c != chosen && slowest[c] >= slowest[chosen]) return {};
    }
    QStringList codes;
    qsizetype from = 0;
    for (const qsizetype k : cuts[chosen]) {
        codes << text.mid(from, k - from);
        from = k;
    }
    codes << text.mid(from);
    return codes;
}

RegisterScanDetector::Cuts RegisterScanDetector::paceCuts(const std::vector<std::vector<qint64>>& times) {
    // A scanner's usual gap is a few milliseconds; the gap before a code scanned straight after
    // another, its Return lost, is several times that.
    constexpr qint64 kTimesUsual = 4;
    constexpr qint64 kLeastCodeGapMs = 10;
    std::vector<qint64> gaps;
    for (const auto& t : times)
        for (size_t k = 1; k < t.size(); ++k) gaps.push_back(t[k] - t[k - 1]);
    Cuts cuts(times.size());
    if (gaps.empty()) return cuts;
    std::nth_element(gaps.begin(), gaps.begin() + qsizetype(gaps.size() / 2), gaps.end());
    const qint64 least = std::max(kTimesUsual * std::max<qint64>(gaps[gaps.size() / 2], 1), kLeastCodeGapMs);
    for (size_t p = 0; p < times.size(); ++p)
        for (size_t k = 1; k < times[p].size(); ++k)
            if (times[p][k] - times[p][k - 1] >= least) cuts[p].push_back(qsizetype(k));
    return cuts;
}

std::vector<bool> RegisterScanDetector::returnsInsideCodes(const QStringList& parts,
                                                           const std::function<bool(const QString&)>& names,
                                                           const Cuts& cuts) {
    // The parts cut again where the pace ended a code; between two pieces either a Return (its
    // index) or such a cut (-1), which no code spans.
    QStringList pieces;
    std::vector<qsizetype> between;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        if (p > 0) between.push_back(p - 1);
        qsizetype from = 0;
        if (size_t(p) < cuts.size())
            for (const qsizetype at : cuts[size_t(p)]) {
                if (at <= from || at >= parts[p].size()) continue;
                pieces << parts[p].mid(from, at - from);
                between.push_back(-1);
                from = at;
            }
        pieces << parts[p].mid(from);
    }
    // The burst cut into codes, each one piece or pieces joined across the Returns between them:
    // the fewest pieces left that are no code (too short), no join that names no product, and
    // then the fewest codes, as a fragment of a code names that code's product too.
    constexpr int kMostParts = 4;  // a code holds at most three Returns typed inside it
    const qsizetype n = pieces.size();
    struct Best {
        int cost = 0;
        int codes = 0;
        qsizetype from = 0;
    };
    std::vector<Best> best(size_t(n) + 1);
    for (qsizetype to = 1; to <= n; ++to) {
        std::optional<Best> chosen;
        // No code runs on across a cut.
        qsizetype first = std::max<qsizetype>(0, to - kMostParts);
        for (qsizetype k = first; k + 1 < to; ++k)
            if (between[size_t(k)] < 0) first = k + 1;
        for (qsizetype from = first; from < to; ++from) {
            QString code;
            for (qsizetype k = from; k < to; ++k) code += pieces[k];
            const int cost = to - from == 1 ? (code.size() < kMinLength ? 1 : 0)
                                            : (code.size() >= kMinLength && names(code) ? 0 : 2);
            const Best b{best[size_t(from)].cost + cost, best[size_t(from)].codes + 1, from};
            if (!chosen || b.cost < chosen->cost || (b.cost == chosen->cost && b.codes < chosen->codes))
                chosen = b;
        }
        best[size_t(to)] = *chosen;
    }
    std::vector<bool> inside(size_t(std::max<qsizetype>(0, parts.size() - 1)), false);
    for (qsizetype to = n; to > 0; to = best[size_t(to)].from)
        for (qsizetype k = best[size_t(to)].from; k + 1 < to; ++k)
            if (between[size_t(k)] >= 0) inside[size_t(between[size_t(k)])] = true;
    return inside;
}

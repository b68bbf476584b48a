#include "register/RegisterScanDetector.h"

#include <QElapsedTimer>

#include <algorithm>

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
    if (fresh) run_.clear();
    run_ += text;
    last_ = ms;
    return fresh;
}

std::optional<QString> RegisterScanDetector::returned(qint64 ms) {
    const bool scan = run_.size() >= kMinLength && ms >= last_ && ms - last_ <= kMaxGapMs;
    const QString code = run_;
    run_.clear();
    if (!scan) return std::nullopt;
    return code;
}

void RegisterScanDetector::interrupted() {
    run_.clear();
}

std::vector<bool> RegisterScanDetector::returnsInsideCodes(const QStringList& parts,
                                                           const std::function<bool(const QString&)>& names) {
    // The burst cut into codes, each one part or parts joined across the Returns between them:
    // the fewest parts left that are no code (too short), no join that names no product, and
    // then the fewest codes, as a fragment of a code names that code's product too.
    constexpr int kMostParts = 4;  // a code holds at most three Returns typed inside it
    const qsizetype n = parts.size();
    struct Best {
        int cost = 0;
        int codes = 0;
        qsizetype from = 0;
    };
    std::vector<Best> best(size_t(n) + 1);
    for (qsizetype to = 1; to <= n; ++to) {
        std::optional<Best> chosen;
        for (qsizetype from = std::max<qsizetype>(0, to - kMostParts); from < to; ++from) {
            QString code;
            for (qsizetype k = from; k < to; ++k) code += parts[k];
            const int cost = to - from == 1 ? (code.size() < kMinLength ? 1 : 0)
                                            : (code.size() >= kMinLength && names(code) ? 0 : 2);
            const Best b{best[size_t(from)].cost + cost, best[size_t(from)].codes + 1, from};
            if (!chosen || b.cost < chosen->cost || (b.cost == chosen->cost && b.codes < chosen->codes))
                chosen = b;
        }
        best[size_t(to)] = *chosen;
    }
    std::vector<bool> inside(size_t(std::max<qsizetype>(0, n - 1)), false);
    for (qsizetype to = n; to > 0; to = best[size_t(to)].from)
        for (qsizetype k = best[size_t(to)].from; k + 1 < to; ++k) inside[size_t(k)] = true;
    return inside;
}

#include "register/RegisterScanDetector.h"

#include <QElapsedTimer>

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

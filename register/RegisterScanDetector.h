#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Tells a scanner's code from a cashier's typing by the keys' timing: a scanner types a
// whole code at a few milliseconds a character and ends it with Return, a cashier types
// a few keys with human gaps between them. A run is the printable keys that came at
// most kMaxGapMs apart; Return that follows the run as quickly ends a scan when the run
// holds at least kMinLength characters.
class RegisterScanDetector {
public:
    static constexpr qint64 kMaxGapMs = 40;
    static constexpr int kMinLength = 4;

    // Milliseconds on a steady clock, for keys whose event carries no time of its own.
    using Clock = std::function<qint64()>;
    static qint64 now();
    // Replaces the clock (tests); an empty function puts the steady clock back.
    static void setClock(Clock clock);

    // A burst of keys (each at most kMaxGapMs after the one before) cut at its Returns into
    // `parts`, the characters between them. A scanner ends each code with its Return; a Return
    // a person types into the burst (to answer a dialog) can fall inside a code. For each Return
    // between two parts: whether it fell inside one code, the parts about it being one: a part
    // shorter than a code cannot be a code of its own, and two parts that together name a
    // product (`names`) are its code; two codes run together name none.
    static std::vector<bool> returnsInsideCodes(const QStringList& parts,
                                                const std::function<bool(const QString&)>& names);

    // A printable key at `ms`: true when it begins a new run.
    bool typed(const QString& text, qint64 ms);
    // Return at `ms`: the run's text when the run was a scan, else nothing. The run ends.
    std::optional<QString> returned(qint64 ms);
    // Any other key ends the run.
    void interrupted();
    const QString& run() const { return run_; }

private:
    QString run_;
    qint64 last_ = 0;
};

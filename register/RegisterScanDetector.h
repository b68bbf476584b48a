#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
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
    // `cuts`: for each part, the places in it where the pace ended a code (paceCuts); no code runs
    // on across one.
    using Cuts = std::vector<std::vector<qsizetype>>;
    static std::vector<bool> returnsInsideCodes(const QStringList& parts,
                                                const std::function<bool(const QString&)>& names,
                                                const Cuts& cuts = {});
    // For each part of a burst, given when each of its characters came: the places where a gap far
    // slower than the burst's usual one ends a code whose Return the window system dropped (pressed
    // while a person's Return was down), the next code's scan following at once.
    static Cuts paceCuts(const std::vector<std::vector<qint64>>& times);

    // A scan's text that names no product as a whole, with the time each of its characters came
    // (`times`, ignored unless one per character): the codes of two or more scans that ran
    // together with no Return between them (the window system drops a scanner's Return pressed
    // while a person's Return is still down). Each piece is at least kMinLength long and names
    // a product, in the fewest pieces; of several such cuts the pace tells, the one whose
    // slowest cut is slower than every other's and than the run's usual gap. Empty when the
    // text cannot be told apart.
    static QStringList joinedCodes(const QString& text, const std::vector<qint64>& times,
                                   const std::function<bool(const QString&)>& names);

    // A printable key at `ms`: true when it begins a new run.
    bool typed(const QString& text, qint64 ms);
    // Return at `ms`: the run's text when the run was a scan, else nothing. The run ends.
    std::optional<QString> returned(qint64 ms);
    // Any other key ends the run.
    void interrupted();
    const QString& run() const { return run_; }
    // The time each character of the scan returned last came.
    const std::vector<qint64>& scanTimes() const { return scanTimes_; }
    // A run as long as a code, at a scanner's pace, that no Return ended before the scan
    // returned last began (its Return dropped), with the time of each character: taken once;
    // empty when there was none.
    struct Run {
        QString text;
        std::vector<qint64> times;
    };
    Run takeUnended() { return std::exchange(unended_, Run{}); }

private:
    QString run_;
    std::vector<qint64> times_;
    std::vector<qint64> scanTimes_;
    Run unended_;
    qint64 last_ = 0;
};

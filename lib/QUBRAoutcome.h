#pragma once

#include "lib/QUBRAresult.h"

// A write's result with the end it came to, for the callers that must tell ends apart
// (deleted, still in use, gone meanwhile). A failed statement is a failure of the result,
// as for every write, told by the library; the outcome names the end of a write that ran
// without one. A check that finds a problem returns it the same way: a failure whose
// message is the problem (QUBRArefusal).
template <class Outcome>
class [[nodiscard]] QUBRAoutcome : public QUBRAresult {
public:
    // A write that ran and came to `outcome`.
    QUBRAoutcome(Outcome outcome) : outcome_(outcome) {}
    // The write's result; `outcome` is its end when the result is ok.
    QUBRAoutcome(const QUBRAresult& result, Outcome outcome) : QUBRAresult(result), outcome_(outcome) {}

    // The end of a write that ran; for a failure, the one given with it.
    Outcome outcome() const { return outcome_; }
    // True for a write that ran and came to `outcome`.
    bool is(Outcome outcome) const { return ok() && outcome_ == outcome; }

private:
    Outcome outcome_;
};

// A check's finding: nothing was run, and `problem` tells the user why it cannot be.
inline QUBRAresult QUBRArefusal(const QString& problem) {
    return QUBRAresult::refusal(problem);
}

#pragma once

#include <QString>

// What a write, or a step of a transaction, came to. It has no conversion to bool,
// so every caller says which it means (ok() or failed()), and a result left unread
// does not compile. A failure carries the statement and the engine's message; the
// library has reported it to the user (or will, once its transaction has rolled
// back) unless errors were silenced, so callers only decide what to do next.
class [[nodiscard]] QUBRAresult {
public:
    QUBRAresult() = default;
    // Done, with the key of the row it created (or the number it handed out).
    static QUBRAresult withKey(qint64 key) {
        QUBRAresult r;
        r.key_ = key;
        return r;
    }
    // `reported`: the user has been told (or will be, after the rollback).
    static QUBRAresult failure(const QString& statement, const QString& message, bool reported = false) {
        QUBRAresult r;
        r.failed_ = true;
        r.reported_ = reported;
        r.statement_ = statement;
        r.message_ = message;
        return r;
    }

    // A check's finding: nothing was run, and `problem` (the message) tells the user why it
    // cannot be. It comes again the same way until what was checked changes.
    static QUBRAresult refusal(const QString& problem) {
        QUBRAresult r = failure(QString(), problem);
        r.refused_ = true;
        return r;
    }

    bool ok() const { return !failed_; }
    bool failed() const { return failed_; }
    const QString& statement() const { return statement_; }
    const QString& message() const { return message_; }
    // A failure the library has told the user of; callers add only their own notice.
    bool reported() const { return reported_; }
    // A failure that is a refusal (see refusal()), not a fault of the database.
    bool refused() const { return failed_ && refused_; }
    // A failure the library has told the user of as a lost connection to the server (it said
    // what became of the operation): callers show nothing more, not even their own notice.
    bool lostConnectionTold() const { return failed_ && reported_ && lost_; }
    // The connection went after the server had been sent the write or its COMMIT: it may
    // have been done. Never to be told as "nothing was saved".
    bool outcomeUnknown() const { return failed_ && unknown_; }
    // The failure as a lost connection (`unknown`: after the server had been sent it).
    QUBRAresult asLostConnection(bool unknown) const {
        QUBRAresult r = *this;
        r.lost_ = r.failed_;
        r.unknown_ = r.failed_ && unknown;
        return r;
    }
    // See withKey(); 0 for a failure, but for one whose outcome is unknown that kept the key
    // the unit gave its new row (keptKey()), by which to find out later whether it is stored.
    qint64 key() const { return key_; }
    QUBRAresult keptKey(qint64 key) const {
        QUBRAresult r = *this;
        if (r.outcomeUnknown()) r.key_ = key;
        return r;
    }

    // Keeps the first failure of several steps.
    QUBRAresult& operator&=(const QUBRAresult& next) {
        if (!failed_) {
            const qint64 key = key_;
            *this = next;
            if (!next.failed_ && next.key_ == 0) key_ = key;
        }
        return *this;
    }

    // For the few writes whose failure is expected and harmless (creating what may
    // exist already); say why at the call.
    void ignore() const {}

private:
    bool failed_ = false;
    bool reported_ = false;
    bool refused_ = false;
    bool lost_ = false;
    bool unknown_ = false;
    qint64 key_ = 0;
    QString statement_;
    QString message_;
};

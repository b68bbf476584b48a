#include "lib/QUBRAkeptSelect.h"

#include <QRegularExpression>

#include <algorithm>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlocalStatement.h"
#include "lib/QUBRAsqlText.h"

// A select on the local file prepared for one text, kept for the next run of that text.
struct QUBRAkeptSelect::Kept::Select {
    QString text;
    QSqlQuery query;
};

QUBRAkeptSelect::Kept::Kept() = default;

QUBRAkeptSelect::Kept::~Kept() = default;

void QUBRAkeptSelect::Kept::forget() {
    forgetSelects();
    schemaCheck_ = QSqlQuery();
    schemaCheckPrepared_ = false;
}

void QUBRAkeptSelect::Kept::forgetSelects() {
    for (auto& k : selects_) k.reset();
    schema_ = -1;
    ++epoch_;
}

// Reads the file's schema version and holds the read open, so that the select run next
// sees the same schema (another program may change it any time). A version other than
// the one the selects were prepared on drops them, and has the connection read the
// schema anew: a select prepared on what it knew of the file before would be prepared
// again at its first step, with other columns than the driver counted. False when the
// version could not be read: nothing is kept then.
bool QUBRAkeptSelect::Kept::holdSchema(const QSqlDatabase& db) {
    if (!schemaCheckPrepared_) {
        schemaCheck_ = QSqlQuery(db);
        schemaCheck_.setForwardOnly(true);
        schemaCheckPrepared_ = schemaCheck_.prepare(QStringLiteral("PRAGMA schema_version"));
    }
    // The driver steps to the first row as it runs the statement: the read stays open on it
    // until the query is finished.
    const qint64 version = schemaCheckPrepared_ && schemaCheck_.exec() && schemaCheck_.next()
                               ? schemaCheck_.value(0).toLongLong()
                               : -1;
    if (version >= 0 && version == schema_) return true;
    forgetSelects();
    if (version < 0) return false;
    // Any read of a table does it: the engine finds the schema changed at its first step.
    QString error;
    const auto reread =
        QUBRAlocalStatement::prepare(db, QStringLiteral("select 1 from sqlite_master where 0"), error);
    QString code;
    if (!reread || !reread->exec({}, error, code)) return false;
    schema_ = version;
    return true;
}

namespace {

// Whether a select reads from a subquery (a derived table: "join (select …"). The server
// keeps what it decided about a derived table at a prepared statement's first run for each
// later run, whatever values that brings: a ledger list's month read so reads three times
// the rows.
bool readsDerivedTable(const QString& text) {
    static const QRegularExpression derived(QStringLiteral("(\\b(from|join)|,)\\s*\\(\\s*select\\b"));
    return QUBRAsqlText(text).lowerCode().contains(derived);
}

}  // namespace

QUBRAkeptSelect::QUBRAkeptSelect(Kept& kept, const QString& text, bool localFile, bool keepable)
    : kept_(kept) {
    // First the connection: a thread whose company was opened again drops what it kept.
    const QSqlDatabase db = QUBRAdbConnection();
    if (localFile) {
        holding_ = true;
        if (!kept_.holdSchema(db)) keepable = false;
    }
    epoch_ = kept_.epoch_;
    if (keepable && (localFile || !readsDerivedTable(text))) {
        for (auto& k : kept_.selects_) {
            if (!k || k->text != text) continue;
            held_ = std::move(k);
            prepared_ = true;
            return;
        }
        held_ = std::make_unique<Kept::Select>();
        held_->text = text;
    }
    QSqlQuery& q = query();
    q = QSqlQuery(db);
    q.setForwardOnly(true);
}

QUBRAkeptSelect::~QUBRAkeptSelect() {
    ran();
    if (!held_) return;
    // The engine lets go of the file only once a statement is reset.
    held_->query.finish();
    if (!keep_ || epoch_ != kept_.epoch_) return;
    auto& kept = kept_.selects_;
    auto slot = std::find(kept.begin(), kept.end(), nullptr);
    if (slot == kept.end()) slot = kept.begin() + (kept_.next_++ % kept.size());
    *slot = std::move(held_);
}

QSqlQuery& QUBRAkeptSelect::query() {
    return held_ ? held_->query : fresh_;
}

void QUBRAkeptSelect::ran() {
    if (!holding_) return;
    holding_ = false;
    kept_.schemaCheck_.finish();
}

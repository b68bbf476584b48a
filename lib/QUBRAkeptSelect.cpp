#include "lib/QUBRAkeptSelect.h"

#include <QStringView>

#include <algorithm>
#include <atomic>

#include "lib/QUBRAdb.h"

namespace {

// Counts the statements of this program that may change what a table holds as columns,
// each once it has run: a select kept from before one is prepared again. A table changed
// by another program reaches a kept select as it reaches a new one, both being prepared
// on what this connection knows of the file.
std::atomic<quint64> schemaChanges{0};

}  // namespace

// A select on the local file prepared for one text, kept for the next run of that text.
struct QUBRAkeptSelect::Kept::Select {
    QString text;
    QSqlQuery query;
    quint64 schema = 0;  // schemaChanges when it was prepared
};

QUBRAkeptSelect::Kept::Kept() = default;

QUBRAkeptSelect::Kept::~Kept() = default;

void QUBRAkeptSelect::Kept::forget() {
    for (auto& k : selects_) k.reset();
    ++epoch_;
}

QUBRAkeptSelect::QUBRAkeptSelect(Kept& kept, const QString& text, bool keepable) : kept_(kept) {
    // First the connection: a thread whose company was opened again drops what it kept.
    const QSqlDatabase db = QUBRAdbConnection();
    epoch_ = kept_.epoch_;
    if (keepable) {
        const quint64 schema = schemaChanges.load();
        for (auto& k : kept_.selects_) {
            if (!k || k->text != text) continue;
            if (k->schema != schema) {
                k.reset();
                continue;
            }
            held_ = std::move(k);
            prepared_ = true;
            return;
        }
        held_ = std::make_unique<Kept::Select>();
        held_->text = text;
        held_->schema = schema;
    }
    QSqlQuery& q = query();
    q = QSqlQuery(db);
    q.setForwardOnly(true);
}

QUBRAkeptSelect::~QUBRAkeptSelect() {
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

bool QUBRAkeptSelect::mayChangeSchema(const QString& runText) {
    qsizetype i = 0;
    while (i < runText.size() && runText[i].isSpace()) ++i;
    qsizetype end = i;
    while (end < runText.size() && runText[end].isLetter()) ++end;
    const QStringView word = QStringView(runText).mid(i, end - i);
    for (const char* rows : {"insert", "update", "delete", "replace", "select", "with"})
        if (word.compare(QLatin1String(rows), Qt::CaseInsensitive) == 0) return false;
    return true;
}

QUBRAkeptSelect::SchemaChangeNote::~SchemaChangeNote() {
    if (changes) schemaChanges.fetch_add(1);
}

#include "maintenance/BackupRestore.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QVariantList>

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "data/MSTbackupBlock.h"
#include "data/MSTschema.h"
#include "data/MSTtableRegistry.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAtext.h"
#include "data/MSTversion.h"

namespace {

const QString kNothingChanged = QStringLiteral("データは何も変更していません。");
const QString kStopped = QStringLiteral("中止しました。") + kNothingChanged;

QUBRAresult refuse(const QString& message) {
    return QUBRAresult::failure(QString(), message);
}

// Lines ending in CR, LF or CR LF, as UTF-8 text without a leading byte-order mark.
// A line that is not UTF-8 ends the reading (next() is false, notUtf8() true): a
// decoder would put U+FFFD in place of every Japanese character and store that.
class LineReader {
public:
    explicit LineReader(const QString& path) : file_(path) {}
    bool open() { return file_.open(QIODevice::ReadOnly); }
    qint64 lineNumber() const { return number_; }
    qint64 position() const { return file_.pos() - (buffer_.size() - at_); }
    qint64 size() const { return file_.size(); }
    bool notUtf8() const { return notUtf8_; }

    bool next(QString& line) {
        if (notUtf8_) return false;
        for (;;) {
            const char* data = buffer_.constData();
            const qsizetype size = buffer_.size();
            qsizetype i = at_;
            while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
            if (i < size && (data[i] == '\n' || i + 1 < size || end_)) {
                if (!take(data + at_, i - at_, line)) return false;
                at_ = i + 1;
                if (data[i] == '\r' && at_ < size && data[at_] == '\n') ++at_;
                return true;
            }
            if (end_) {
                if (at_ >= size) return false;
                if (!take(data + at_, size - at_, line)) return false;
                at_ = size;
                return true;
            }
            buffer_.remove(0, at_);
            at_ = 0;
            const QByteArray more = file_.read(1 << 20);
            if (more.isEmpty()) end_ = true;
            buffer_ += more;
        }
    }

private:
    bool take(const char* from, qsizetype length, QString& line) {
        ++number_;
        std::optional<QString> text = QUBRAstrictUtf8(QByteArrayView(from, length));
        if (!text) {
            notUtf8_ = true;
            return false;
        }
        line = std::move(*text);
        if (number_ == 1 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        return true;
    }

    QFile file_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    bool end_ = false;
    bool notUtf8_ = false;
    qint64 number_ = 0;
};

// Nothing but half- and full-width spaces (as QUBRAtrimAll removes them).
bool blank(const QString& line) {
    for (QChar c : line)
        if (c != u' ' && c != QChar(0x3000)) return false;
    return true;
}

bool digitsAt(QStringView t, qsizetype from, qsizetype count) {
    for (qsizetype i = from; i < from + count; ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
}

// "yyyy-MM-dd HH:mm:ss", or a date alone, as the tables store them.
bool dateText(QStringView t) {
    if (t.size() < 10 || !digitsAt(t, 0, 4) || t[4] != u'-' || !digitsAt(t, 5, 2) || t[7] != u'-' ||
        !digitsAt(t, 8, 2))
        return false;
    if (t.size() == 10) return true;
    return t.size() == 19 && t[10] == u' ' && digitsAt(t, 11, 2) && t[13] == u':' && digitsAt(t, 14, 2) &&
           t[16] == u':' && digitsAt(t, 17, 2);
}

bool integerText(QStringView t) {
    const qsizetype from = t.startsWith(u'-') ? 1 : 0;
    return t.size() > from && t.size() - from <= 18 && digitsAt(t, from, t.size() - from);
}

// The value of an integerText: at most eighteen digits, so it cannot overflow.
qint64 integerOf(QStringView t) {
    const bool negative = t.startsWith(u'-');
    qint64 n = 0;
    for (qsizetype i = negative ? 1 : 0; i < t.size(); ++i) n = n * 10 + (t[i].unicode() - u'0');
    return negative ? -n : n;
}

// A decimal as the writer writes it ("-12", "0.5", ".5"), read without Qt's general
// conversion, which took longer than all the rest of a row; false for anything else,
// which then goes the general way. Both round to the nearest double.
bool plainDecimal(QStringView t, double& out) {
    char text[64];
    if (t.isEmpty() || t.size() > qsizetype(sizeof text)) return false;
    bool digit = false, point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c != u'-' || i != 0) {
            return false;
        }
        text[i] = char(c);
    }
    const char* end = text + t.size();
    const auto [stop, error] = std::from_chars(text, end, out);
    return digit && error == std::errc() && stop == end;
}

// Splits a row line at its TABs into `fields`, whose storage is kept from line to line.
void splitFields(QStringView line, QList<QStringView>& fields) {
    fields.clear();
    const QChar* data = line.data();
    qsizetype from = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (data[i] == u'\t') {
            fields.append(QStringView(data + from, i - from));
            from = i + 1;
        }
    fields.append(QStringView(data + from, line.size() - from));
}

// One field of a row line as the value bound for its column; false when it is no
// well-formed literal of the column's kind. Flags are bare; the older quoted forms
// are read too. Every other value is between apostrophes: the text between the
// first and the last character, apostrophes inside included.
// Checking only (`keep` false), texts are not copied.
bool valueOf(QStringView field, MSTkind kind, QVariant& out, bool keep) {
    if (kind == MSTkind::Boolean) {
        if (field.size() >= 2 && field.front() == u'\'' && field.back() == u'\'')
            field = field.mid(1, field.size() - 2);
        if (field == u"true" || field == u"1") {
            out = true;
        } else if (field == u"false" || field == u"0" || field.isEmpty()) {
            out = false;
        } else {
            return false;
        }
        return true;
    }
    if (field.size() < 2 || field.front() != u'\'' || field.back() != u'\'') return false;
    const QStringView v = field.mid(1, field.size() - 2);
    switch (kind) {
        case MSTkind::Text:
            if (!keep) return true;
            out = v.contains(u'<') ? MSTbackupBlock::decodeText(v.toString()) : v.toString();
            return true;
        case MSTkind::DateTime:
            // An empty date-time is no date.
            if (v.isEmpty()) {
                out = QVariant();
                return true;
            }
            if (!dateText(v)) return false;
            if (keep) out = v.toString();
            return true;
        case MSTkind::Integer:
            if (v.isEmpty()) {
                out = QVariant();
                return true;
            }
            if (integerText(v)) {
                out = integerOf(v);
                return true;
            }
            [[fallthrough]];  // a fractional line number written whole
        case MSTkind::Double: {
            if (v.isEmpty()) {
                out = QVariant();
                return true;
            }
            double d = 0;
            bool ok = plainDecimal(v, d);
            if (!ok) d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d)) return false;
            out = d;
            return true;
        }
        case MSTkind::Boolean:
            break;
    }
    return false;
}

// Reads the file from its start, checking it whole, and hands each block and each
// row's bound values to the callbacks (none while only checking).
struct Reader {
    const QString& path;
    QUBRAjobContext* context;
    std::function<QUBRAresult(const BackupRestore::Section&)> beginSection;
    std::function<QUBRAresult(const QVariantList&)> row;

    QUBRAresult read(BackupRestore::Plan& plan) {
        const bool processPrices = plan.processPrices;
        plan = {};
        plan.processPrices = processPrices;
        LineReader in(path);
        if (!in.open())
            return refuse(QStringLiteral("バックアップファイルを開くことができませんでした。") +
                          kNothingChanged);
        QString line;
        bool ok = false;
        const auto notUtf8 = [&] {
            return refuse(QStringLiteral("バックアップファイルの %1 行目に UTF-8 "
                                         "ではない文字があります。ファイルの文字コードが違うか，"
                                         "ファイルが壊れています。")
                              .arg(in.lineNumber()) +
                          kNothingChanged);
        };
        if (processPrices) {
            // No version line: the file begins with a block.
        } else {
            if (!in.next(line)) {
                if (in.notUtf8()) return notUtf8();
                return refuse(QStringLiteral("バックアップファイルが空です。") + kNothingChanged);
            }
            const QStringList first = line.split(u'\t');
            const int version = first.value(1).trimmed().toInt(&ok);
            plan.version = ok ? version : 0;
            if (plan.version < 1)
                return refuse(QStringLiteral("データのバージョンが不正なため，処理を継続できません。") +
                              kNothingChanged);
            if (plan.version > MSTversion::kSchemaVersion)
                return refuse(
                    QStringLiteral("データのバージョンが現在のプログラムのバージョンより新しいため，"
                                   "処理を継続できません。") +
                    kNothingChanged);
            if (plan.version < BackupRestore::kOldestVersion)
                return refuse(
                    QStringLiteral(
                        "大変申し訳ございません。対象バックアップファイルのバージョンは読み込めません。"
                        "Ver D51 未満と Ver D51 以降では互換性がありません。") +
                    kNothingChanged);
        }

        const auto tableNamed = [processPrices](const QString& name) {
            return processPrices ? MSTtableRegistry::processPriceTable(name)
                                 : MSTtableRegistry::backedUp(name);
        };
        // A block's header counts more or fewer rows than the block holds.
        const auto miscounted = [](const BackupRestore::Section& s) {
            return refuse(QStringLiteral("バックアップファイルの %1 の件数（%2 件）が行の数と合わないため，"
                                         "処理を継続できません。")
                              .arg(s.table->schema->table())
                              .arg(s.rows) +
                          kNothingChanged);
        };
        QSet<QString> seen;
        QVariantList values;
        QList<QStringView> f;
        while (in.next(line)) {
            if (blank(line)) continue;
            const QStringList header = line.split(u'\t');
            BackupRestore::Section s;
            s.table = tableNamed(header.value(0));
            if (!s.table) {
                // A row of the block before, where the next header was due.
                if (!plan.sections.isEmpty() && header.size() == plan.sections.last().columns.size() + 1 &&
                    header.last().isEmpty())
                    return miscounted(plan.sections.last());
                return refuse(QStringLiteral("バックアップファイルの %1 行目のテーブル名が不正なため，"
                                             "処理を継続できません。")
                                  .arg(in.lineNumber()) +
                              kNothingChanged);
            }
            const MSTschema& schema = *s.table->schema;
            // A process price block may come twice: the last one stands.
            if (!processPrices && seen.contains(schema.table()))
                return refuse(
                    QStringLiteral("バックアップファイルに %1 が２度あります。").arg(schema.table()) +
                    kNothingChanged);
            seen.insert(schema.table());
            const qint64 rows = header.value(1).trimmed().toLongLong(&ok);
            if (!ok || rows < 0)
                return refuse(QStringLiteral("バックアップファイルの %1 行目の件数が正しくありません。")
                                  .arg(in.lineNumber()) +
                              kNothingChanged);
            s.rows = rows;
            const auto cut = [&] {
                if (in.notUtf8()) return notUtf8();
                return refuse(
                    QStringLiteral("バックアップファイルが途中で終わっています（%1）。").arg(schema.table()) +
                    kNothingChanged);
            };
            if (processPrices) {
                for (const MSTschema::Column& c : schema.columns()) s.columns << c.name;
            } else {
                if (!in.next(line)) return cut();
                s.columns = line.split(u'\t');
            }
            for (const QString& c : s.columns) {
                const int d = schema.columnIndex(c);
                if (d < 0 || s.declared.contains(d))
                    return refuse(
                        QStringLiteral("バックアップファイルの %1 の列名「%2」はこのプログラムの %1 "
                                       "にありません。")
                            .arg(schema.table(), c.left(40)) +
                        kNothingChanged);
                s.declared.append(d);
            }
            if (beginSection)
                if (const QUBRAresult r = beginSection(s); r.failed()) return r;

            QVector<MSTkind> kinds;
            for (int d : s.declared) kinds.append(schema.columns()[d].kind);
            const qsizetype fields = s.columns.size() + 1;
            const bool keep = bool(row);
            for (qint64 n = 0; n < rows;) {
                if (!in.next(line)) return cut();
                if (blank(line)) continue;
                ++n;
                splitFields(line, f);
                const auto bad = [&] {
                    return refuse(
                        QStringLiteral("バックアップファイルの %1 行目（%2）の形式が正しくありません。")
                            .arg(in.lineNumber())
                            .arg(schema.table()) +
                        kNothingChanged);
                };
                if (f.size() != fields || !f.last().isEmpty()) {
                    // The next block's header, where a row was due.
                    if (f.size() >= 2 && integerText(f[1].trimmed()) && tableNamed(f[0].toString()))
                        return miscounted(s);
                    return bad();
                }
                values.resize(kinds.size());
                for (qsizetype j = 0; j < kinds.size(); ++j)
                    if (!valueOf(f[j], kinds[j], values[j], keep)) return bad();
                if (row)
                    if (const QUBRAresult r = row(values); r.failed()) return r;
                if (++plan.rows % 500 == 0 && context) {
                    if (context->stopRequested()) return refuse(kStopped);
                    context->setProgress(int(in.position() >> 10), int(in.size() >> 10));
                }
            }
            plan.sections.append(s);
        }
        if (in.notUtf8()) return notUtf8();
        if (!processPrices) {
            // Every table of the backup existed at the oldest version read, so every file
            // holds every block: one cut after a block would restore half a company.
            QStringList missing;
            for (const MSTregisteredTable* t : MSTtableRegistry::backupOrder())
                if (!seen.contains(t->schema->table())) missing << t->schema->table();
            if (!missing.isEmpty())
                return refuse(QStringLiteral("バックアップファイルに %1 がありません。ファイルが途中で"
                                             "終わっているか，壊れています。")
                                  .arg(missing.join(QStringLiteral("，"))) +
                              kNothingChanged);
        }
        return {};
    }
};

QString engineFailure(const QUBRAresult& r) {
    return QStringLiteral("データベースへの書き込みに失敗しました。") + kNothingChanged + u'\n' + r.message();
}

// Each checked row of a block into the block's bulk insert.
std::function<QUBRAresult(const QVariantList&)> rowsInto(std::unique_ptr<QUBRAbulkInsert>& insert) {
    return [&insert](const QVariantList& values) -> QUBRAresult {
        if (!insert->add(values)) return refuse(engineFailure(insert->result()));
        return {};
    };
}

QUBRAresult loadLocal(const QString& path, const BackupRestore::Plan& plan, QUBRAjobContext* context) {
    QUBRAtransaction tx;
    if (!tx.started()) return refuse(engineFailure(tx.result()));
    std::unique_ptr<QUBRAbulkInsert> insert;
    QStringList indexes;  // made once the rows are in: faster than keeping them up row by row
    const auto done = [&]() -> QUBRAresult {
        if (insert && !insert->flush()) return refuse(engineFailure(insert->result()));
        for (const QString& sql : indexes)
            if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql); r.failed())
                return refuse(engineFailure(r));
        indexes.clear();
        return {};
    };
    Reader reader{path, context,
                  [&](const BackupRestore::Section& s) -> QUBRAresult {
                      if (const QUBRAresult r = done(); r.failed()) return r;
                      const MSTschema& schema = *s.table->schema;
                      const QStringList statements = {
                          QStringLiteral("DROP TABLE IF EXISTS ") + schema.table(), schema.createStatement()};
                      indexes = schema.indexStatements(true);
                      for (const QString& sql : statements)
                          if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql); r.failed())
                              return refuse(engineFailure(r));
                      insert = std::make_unique<QUBRAbulkInsert>(schema.table(), s.columns);
                      return {};
                  },
                  rowsInto(insert)};
    BackupRestore::Plan loaded;
    loaded.processPrices = plan.processPrices;
    if (const QUBRAresult r = reader.read(loaded); r.failed()) return r;
    if (const QUBRAresult r = done(); r.failed()) return r;
    insert.reset();
    if (context && context->stopRequested()) return refuse(kStopped);
    if (const QUBRAresult r = tx.commit(); r.failed()) return refuse(engineFailure(r));
    return {};
}

const QString kStaging = QStringLiteral("RST_");
const QString kOld = QStringLiteral("OLD_");

// The staging and replaced tables a restore leaves: its own prefixes before the name
// of a table it restores, nothing else.
void dropStaging() {
    QSet<QString> ours;
    for (const MSTregisteredTable* t : MSTtableRegistry::backupOrder()) ours.insert(t->schema->table());
    for (const MSTregisteredTable& t : MSTtableRegistry::processPriceTables()) ours.insert(t.schema->table());
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select table_name from information_schema.tables where table_schema=database() "
                       "and left(table_name,4) in ('RST_','OLD_')"));
    for (int i = 0; rs.ok() && i < rs.RecordCount(); ++i) {
        const QString name = rs.row(i).value(0).toString();
        // A leftover that cannot be dropped now is tried again at the next start or restore.
        if ((name.startsWith(kStaging) || name.startsWith(kOld)) && ours.contains(name.mid(4)))
            QUBRA_SYS_DBsqlExecute(QStringLiteral("DROP TABLE IF EXISTS ") + name).ignore();
    }
}

// The server's named lock of a restore of this company, held for as long as its
// staging tables exist: leftovers are removed only where no restore is running.
const QString kRestoreLock = QStringLiteral("talvex_restore_");

QUBRAresult loadServer(const QString& path, const BackupRestore::Plan& plan, QUBRAjobContext* context) {
    const QUBRAnamedLock lock(kRestoreLock, 0);
    if (!lock.held())
        return refuse(QStringLiteral("ほかのパソコンでデータ復旧が行われています。終わってからもう一度"
                                     "行ってください。") +
                      kNothingChanged);
    // Leftovers of an earlier run that was cut off; none is the usual case.
    dropStaging();
    // A row keyed 0 keeps its key instead of taking the next number.
    const QUBRArecordSet mode = QUBRA_SYS_DBsqlSelect(QStringLiteral("select @@SESSION.sql_mode"));
    const QString savedMode = mode.ok() && mode.RecordCount() == 1 ? mode.IdxField(1).UTF8value() : QString();
    if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(
            QStringLiteral("SET SESSION sql_mode=CONCAT(@@SESSION.sql_mode,',NO_AUTO_VALUE_ON_ZERO')"));
        r.failed())
        return refuse(engineFailure(r));
    struct RestoreMode {
        QString saved;
        ~RestoreMode() {
            // Told by the library; left on, the mode only keeps an explicit key 0, which no insert gives.
            if (!saved.isEmpty())
                QUBRA_SYS_DBsqlExecute(QStringLiteral("SET SESSION sql_mode=") + QUBRAsq(saved)).ignore();
        }
    } restoreMode{savedMode};

    std::optional<QUBRAtransaction> tx;
    std::unique_ptr<QUBRAbulkInsert> insert;
    QStringList indexes;  // made once the rows are in
    const auto done = [&]() -> QUBRAresult {
        if (insert && !insert->flush()) return refuse(engineFailure(insert->result()));
        insert.reset();
        if (tx) {
            const QUBRAresult r = tx->commit();
            tx.reset();
            if (r.failed()) return refuse(engineFailure(r));
        }
        for (const QString& sql : indexes)
            if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql); r.failed())
                return refuse(engineFailure(r));
        indexes.clear();
        return {};
    };
    Reader reader{
        path, context,
        [&](const BackupRestore::Section& s) -> QUBRAresult {
            if (const QUBRAresult r = done(); r.failed()) return r;
            const MSTschema& schema = *s.table->schema;
            const QString staging = kStaging + schema.table();
            const QString create =
                QStringLiteral("CREATE TABLE ") + staging +
                schema.createStatement().mid(QStringLiteral("CREATE TABLE ").size() + schema.table().size());
            // A block read before under the same name is replaced by this one; a drop that
            // fails makes the create below fail, which refuses the file.
            QUBRA_SYS_DBsqlExecute(QStringLiteral("DROP TABLE IF EXISTS ") + staging).ignore();
            if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(create); r.failed())
                return refuse(engineFailure(r));
            for (const QString& sql : schema.indexStatements(false))
                indexes << QString(sql).replace(QStringLiteral(" on ") + schema.table() + u'(',
                                                QStringLiteral(" on ") + staging + u'(');
            tx.emplace();
            if (!tx->started()) return refuse(engineFailure(tx->result()));
            insert = std::make_unique<QUBRAbulkInsert>(staging, s.columns);
            return {};
        },
        rowsInto(insert)};
    BackupRestore::Plan loaded;
    loaded.processPrices = plan.processPrices;
    QUBRAresult r = reader.read(loaded);
    if (r.ok()) r = done();
    if (r.ok() && context && context->stopRequested()) r = refuse(kStopped);
    if (r.ok() && loaded.sections.size() != plan.sections.size())
        r = refuse(QStringLiteral("バックアップファイルが読み込み中に変わりました。") + kNothingChanged);
    if (r.failed()) {
        insert.reset();
        tx.reset();
        dropStaging();
        return r;
    }
    if (loaded.sections.isEmpty()) return {};
    // Every table at once: a reader sees the old tables or the new ones, never a mix.
    QStringList renames;
    QSet<QString> renamed;
    for (const BackupRestore::Section& s : loaded.sections) {
        const QString& t = s.table->schema->table();
        if (renamed.contains(t)) continue;
        renamed.insert(t);
        renames << t + QStringLiteral(" TO ") + kOld + t << kStaging + t + QStringLiteral(" TO ") + t;
    }
    if (const QUBRAresult rr = QUBRA_SYS_DBsqlExecute(QStringLiteral("RENAME TABLE ") + renames.join(u','));
        rr.failed()) {
        dropStaging();
        return refuse(engineFailure(rr));
    }
    dropStaging();
    QUBRArefreshStatistics(QStringList(renamed.cbegin(), renamed.cend()));
    return {};
}

}  // namespace

void BackupRestore::removeLeftovers() {
    // The local file's restore is one transaction: a cut one leaves nothing.
    if (QUBRAdbFLGrealSQL) return;
    QUBRAsilenceErrors quiet;
    const QUBRAnamedLock lock(kRestoreLock, 0);
    if (lock.held()) dropStaging();
}

QUBRAresult BackupRestore::check(const QString& path, Plan& plan, QUBRAjobContext* context) {
    Reader reader{path, context, {}, {}};
    return reader.read(plan);
}

QUBRAresult BackupRestore::load(const QString& path, const Plan& plan, QUBRAjobContext* context) {
    // The run tells its own failure once, with what it means for the data.
    QUBRAsilenceErrors quiet;
    return QUBRAdbFLGrealSQL ? loadLocal(path, plan, context) : loadServer(path, plan, context);
}

QUBRAresult BackupRestore::run(const QString& path, QUBRAjobContext* context, bool processPrices) {
    Plan plan;
    plan.processPrices = processPrices;
    if (const QUBRAresult r = check(path, plan, context); r.failed()) return r;
    return load(path, plan, context);
}

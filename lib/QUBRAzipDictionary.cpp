/*
 * Turns a postal-code text file into records in memory, then swaps them in for the rows of
 * TBLqubraZIP. The first line of the file gives the number of records and each following line
 * holds one, its fields split by tabs. The two steps share no state: the caller passes the vector
 * that read() filled on to replaceTable(). It must do so only when read() returned true, since a
 * failed read leaves the vector empty and an empty vector empties the table.
 */
#include "lib/QUBRAzipDictionary.h"

#include <QFile>
#include <QStringDecoder>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"

namespace {

// Accepts ASCII digits only, so full-width digits fail. An empty string passes, and read() relies
// on its own isEmpty() test where a field must not be empty.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// UTF-8 is tried first because its decoder reports bytes that do not fit. Stateless makes a
// sequence cut off at the end count as an error too. Without a Shift_JIS converter the UTF-8
// attempt is returned, with replacement characters where it failed.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder sjis("Shift_JIS");
    if (sjis.isValid()) return sjis.decode(bytes);
    return text;
}

}  // namespace

// Pads on the right and keeps the front: "06" gives "060", and "0600001" gives "060" as well.
QString QUBRAzipDictionary::normaliseZip1(const QString& field) {
    return (field + QStringLiteral("0000")).left(3);
}

// Pads on the left and keeps the end: "1" gives "0001", and an empty field gives "0000".
QString QUBRAzipDictionary::normaliseZip2(const QString& field) {
    return (QStringLiteral("0000") + field).right(4);
}

bool QUBRAzipDictionary::read(const QString& path, QVector<Record>& records, QString& error) {
    records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("郵便番号辞書ファイルを開くことができませんでした。");
        return false;
    }
    QString text = decode(file.readAll());
    // A byte-order mark left in front of the count would make toLongLong() fail.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The pairs go first: were lone CRs replaced before them, each CR LF would become two line
    // ends and put an empty line between records.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The line end after the last record yields one empty piece, which must not count as a record.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    bool ok = false;
    const qint64 count = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || count < 0) {
        error = QStringLiteral("郵便番号辞書ファイルの1行目に件数がありません。読み込みを中止しました。");
        return false;
    }
    // Too few lines is an error, while lines after the announced count are ignored. The check also
    // bounds `count` by the real number of lines before it is used to reserve memory and to index.
    if (lines.size() - 1 < count) {
        error =
            QStringLiteral(
                "郵便番号辞書ファイルが途中で終わっています（%1 件の予定が %2 件）。読み込みを中止しました。")
                .arg(count)
                .arg(lines.size() - 1);
        return false;
    }
    records.reserve(int(count));
    for (qint64 i = 1; i <= count; ++i) {
        const QStringList f = lines[i].split(u'\t');
        // The second field may be empty and is then stored as "0000"; the address may be empty
        // too, and fields after the third are ignored.
        if (f.size() < 3 || f[0].isEmpty() || !allDigits(f[0]) || !allDigits(f[1])) {
            error = QStringLiteral(
                        "郵便番号辞書ファイルの %1 行目の形式が正しくありません。読み込みを中止しました。")
                        .arg(i + 1);
            records.clear();
            return false;
        }
        records.append({normaliseZip1(f[0]), normaliseZip2(f[1]), f[2]});
    }
    return true;
}

// `context` may be null, which means no progress and no stopping. Each return before commit()
// leaves the delete and the inserts uncommitted.
QUBRAresult QUBRAzipDictionary::replaceTable(const QVector<Record>& records, QUBRAjobContext* context) {
    MSTqubraZIP table;
    table.checkTable();
    QUBRAtransaction tx({QStringLiteral("TBLqubraZIP")});
    if (!tx.started()) return tx.result();
    QUBRAresult r = QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLqubraZIP"));
    if (r.failed()) return r;
    // Many rows a statement: one round trip per row made a server load take minutes.
    QUBRAbulkInsert insert(QStringLiteral("TBLqubraZIP"),
                           {QStringLiteral("zip1"), QStringLiteral("zip2"), QStringLiteral("addr")});
    const int total = int(records.size());
    for (int i = 0; i < total; ++i) {
        if (context && context->stopRequested())
            return QUBRAresult::failure(QString(), QStringLiteral("中止しました。"));
        const Record& rec = records[i];
        if (!insert.add({rec.zip1, rec.zip2, rec.addr})) return insert.result();
        // Reports on every thousandth row and the last: 2500 rows give 1, 1001, 2001 and 2500.
        if (context && (i % 1000 == 0 || i + 1 == total)) context->setProgress(i + 1, total);
    }
    // Sends the rows still gathered; they have to be in the table before the commit.
    if (!insert.flush()) return insert.result();
    return tx.commit();
}

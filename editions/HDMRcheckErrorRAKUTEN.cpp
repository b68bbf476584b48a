/*
 * Reads the product master with one shared filter and turns what it finds into a single warning
 * text. rows() runs the query for one kind of fault, the report() with arguments builds the text
 * from such rows without touching the database, and run() shows it. For descriptions the query
 * only narrows the products to those holding a mark at all; whether the marks pair up is decided
 * afterwards in report().
 */
#include "editions/HDMRcheckErrorRAKUTEN.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

namespace {

const QChar kCR(13);

// The products a fault read looks at, meeting `fault` too.
QVector<HDMRcheckErrorRAKUTEN::Row> rows(const QString& fault, const QVariantList& values) {
    QVector<HDMRcheckErrorRAKUTEN::Row> out;
    // These two values fill the flag placeholders, which stand before `fault` in the statement, so
    // the values for `fault` have to follow them in its own order.
    QVariantList all = {false, false};
    all += values;
    // `fault` is put in parentheses because its own "or" would otherwise reach past the category
    // and retired conditions.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select TBLprod.kataban,TBLprod.memo from TBLprod left join TBLcatProd on "
            "TBLprod.PcatU_CODE=TBLcatProd.U_CODE where (TBLcatProd.FLGnoRakuten=? or "
            "TBLcatProd.FLGnoRakuten is null) and (TBLprod.FLGretire=? or TBLprod.FLGretire is null) "
            "and (") +
            fault + QStringLiteral(") order by TBLprod.kataban,TBLprod.U_CODE"),
        all);
    for (int i = 0; i < rs.RecordCount(); ++i)
        out.append({QUBRAfield(rs.row(i).at(0), rs.localFile()).UTF8value(),
                    QUBRAfield(rs.row(i).at(1), rs.localFile()).UTF8value()});
    return out;
}

// Each model number once under its heading; the heading stands as soon as a row does.
QString section(const QString& heading, const QVector<HDMRcheckErrorRAKUTEN::Row>& found) {
    if (found.isEmpty()) return {};
    QString text = heading + kCR;
    QString last;
    for (const HDMRcheckErrorRAKUTEN::Row& r : found) {
        // Comparing with the row before is enough because the rows come ordered by model number:
        // A1, a1, B2 lists A1 and B2. An empty model number equals the initial `last` and gets no
        // line.
        if (r.kataban.compare(last, Qt::CaseInsensitive) != 0) text += r.kataban + kCR;
        last = r.kataban;
    }
    return text + kCR;
}

}  // namespace

QString HDMRcheckErrorRAKUTEN::report(const QVector<Row>& names, const QVector<Row>& descriptions,
                                      const QVector<Row>& directories) {
    QString text = section(QStringLiteral("【品名または型番に < > が入っています】"), names);
    // Only descriptions whose marks do not pair up count; an empty model number lists nothing here.
    QString listed;
    QString last;
    for (const Row& r : descriptions) {
        if (QUBRAcheckCharNest(r.memo, QStringLiteral("<"), QStringLiteral(">"))) continue;
        // `last` moves only when a row is listed, so a variant with paired marks does not hide a
        // faulty one of the same model after it.
        if (r.kataban.compare(last, Qt::CaseInsensitive) == 0) continue;
        if (listed.isEmpty())
            listed = QStringLiteral("【説明文のタグが不正です。 < > が正しく閉じられていません】") + kCR;
        listed += r.kataban + kCR;
        last = r.kataban;
    }
    if (!listed.isEmpty()) text += listed + kCR;
    return text + section(QStringLiteral("【楽天ディレクトリ ID が設定されていません】"), directories);
}

QString HDMRcheckErrorRAKUTEN::report() {
    // The wildcards belong to the bound values, so a mark is found anywhere in the text.
    const QString lt = QStringLiteral("%<%"), gt = QStringLiteral("%>%");
    return report(
        rows(QStringLiteral("TBLprod.name like ? or TBLprod.name like ? or TBLprod.kataban like ? or "
                            "TBLprod.kataban like ?"),
             {lt, gt, lt, gt}),
        rows(QStringLiteral("TBLprod.memo like ? or TBLprod.memo like ?"), {lt, gt}),
        rows(QStringLiteral("TBLprod.PcatU_CODE3<1"), {}));
}

bool HDMRcheckErrorRAKUTEN::run() {
    const QString text = report();
    if (text.isEmpty()) return false;
    QUBRAseam::beep();
    QUBRAdialog::shared().mainLoop(
        QStringLiteral("警告"), QStringLiteral("商品データに以下の誤りが発見されました。") + kCR + kCR + text,
        QStringLiteral("はい"), QString(), QString());
    return true;
}

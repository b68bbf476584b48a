#include "slips/LBjyuchuSearch.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"

LBjyuchuSearch::LBjyuchuSearch(QWidget* parent) : LBlookupList(parent) {
    setColumnCount(5);
    setColumnWidths(QStringLiteral("0,*,*,90,90"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this, {false, true, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBjyuchuSearch::LBjyuchuSearch_Open);
    LBjyuchuSearch_Open();
}

void LBjyuchuSearch::LBjyuchuSearch_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("得意先"),
                                  QStringLiteral("件名/備考"), QStringLiteral("売上"),
                                  QStringLiteral("粗利")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

QString LBjyuchuSearch::amountText(double value) {
    return QUBRAformat::number(value, u"###,###,##0.00;-###,###,##0.00");
}

QString LBjyuchuSearch::customerText(const QString& cust1Name, const QString& cust2Name) {
    const QString first = QUBRAzenToHan(cust1Name);
    const QString second = QUBRAzenToHan(cust2Name);
    const QString bare = QUBRAtrimAll(second);
    if (bare.isEmpty() || bare.compare(QUBRAtrimAll(first), Qt::CaseInsensitive) == 0) return first;
    return first + QStringLiteral("【") + second + QStringLiteral("】");
}

QUBRArecordSet LBjyuchuSearch::select(const QString& searchText) {
    QString sql = QStringLiteral(
        "select "
        "TBLhead.U_CODE,TBLhead.cust1name,TBLhead.cust2name,TBLhead.kenmei,TBLhead.memo,TBLhead.price1,"
        "TBLhead.X_profit  from TBLhead where (TBLhead.Dcat='2') ");
    QVariantList values;
    if (!QUBRAtrimAll(searchText).isEmpty()) {
        sql += QStringLiteral(" and (TBLhead.X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) +
               QStringLiteral(") ");
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    sql += QStringLiteral(" order by date1 DESC ");
    return QUBRA_SYS_DBsqlSelectP(sql, values);
}

int LBjyuchuSearch::loadData(const QString& searchText) {
    const QUBRArecordSet rs = select(searchText);
    const bool local = rs.localFile();
    if (rs.RecordCount() == 1) return int(QUBRAfield(rs.row(0)[0], local).IntegerValue());

    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        auto text = [&](int c) { return QUBRAfield(r[c], local).UTF8value(); };
        rows.append({QString::number(QUBRAfield(r[0], local).IntegerValue()), customerText(text(1), text(2)),
                     text(3) + u' ' + text(4), amountText(QUBRAfield(r[5], local).DoubleValue()),
                     amountText(QUBRAfield(r[6], local).DoubleValue())});
    }
    showFound(rows, {3, 1, 1, 3, 3});
    return 0;
}

#include "slips/LBprodSearchHDMR.h"

#if TALVEX_HDMR

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"

LBprodSearchHDMR::LBprodSearchHDMR(QWidget* parent) : LBlookupList(parent) {
    setColumnCount(7);
    setColumnWidths(QStringLiteral("0,*,110,70,70,70,50"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setHeading(6, QStringLiteral("在庫"));
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBprodSearchHDMR::LBprodSearchHDMR_Open);
    LBprodSearchHDMR_Open();
}

void LBprodSearchHDMR::LBprodSearchHDMR_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("商品名"), QStringLiteral(" "),
                                  QStringLiteral("定価"),   QStringLiteral("売価"),   QStringLiteral("仕入")};
    for (int c = 0; c < headings.size(); ++c) setHeading(c, headings[c]);
    for (int c = 0; c < ColumnCount(); ++c) setColumnAlignment(c, 2);
}

QString LBprodSearchHDMR::amountText(double value) {
    return QUBRAformat::number(value, u"###,###,##0;-###,###,##0");
}

QUBRArecordSet LBprodSearchHDMR::select(const QString& searchText) {
    QString sql = QStringLiteral(
        "select U_CODE,name,Uprice1,Uprice2,Sprice,FLGretire,( select sum(total) from TBLmotoP where  "
        "(prodU_CODE=TBLprod.U_CODE) and  (targetYM=(select targetYM from TBLmotoP where "
        "prodU_CODE=TBLprod.U_CODE "
        "order by targetYM desc limit 0,1))) from TBLprod");
    QVariantList values;
    if (!QUBRAtrimAll(searchText).isEmpty()) {
        sql += QStringLiteral(" where (X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) + u')';
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    sql += QStringLiteral(" order by FLGretire,X_longProdNum,yomikana,name,U_CODE");
    return QUBRA_SYS_DBsqlSelectP(sql, values);
}

int LBprodSearchHDMR::loadData(const QString& searchText) {
    const QUBRArecordSet rs = select(searchText);
    const bool local = rs.localFile();
    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        const QStringList parts =
            QUBRAtrimAll(QUBRAzenToHan(QUBRAfield(r[1], local).UTF8value())).split(u':');
        const QString mark = QUBRAfield(r[5], local).BooleanValue() ? QStringLiteral("【停】") : QString();
        rows.append({QString::number(QUBRAfield(r[0], local).IntegerValue()), mark + parts.value(0),
                     parts.value(1), amountText(QUBRAfield(r[2], local).DoubleValue()),
                     amountText(QUBRAfield(r[3], local).DoubleValue()),
                     amountText(QUBRAfield(r[4], local).DoubleValue()),
                     amountText(double(QUBRAfield(r[6], local).IntegerValue()))});
    }
    showFound(rows, {3, 1, 1, 3, 3, 3, 3});
    return 0;
}

#endif

#include "masters/LBprodMaster.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"

namespace {

const int kAlign[9] = {3, 1, 1, 1, 1, 3, 3, 3, 1};

}  // namespace

LBprodMaster::LBprodMaster(QWidget* parent) : LBmasterList(parent) {
    setColumnCount(9);
    setColumnWidths(QStringLiteral("0,120,80,120,200,95,95,95,120"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setGridStyle(Qt::DotLine);
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBprodMaster::LBprodMaster_Open);
    LBprodMaster_Open();
}

void LBprodMaster::LBprodMaster_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("分類"), QStringLiteral("番号"),
                                  QStringLiteral("型番"),   QStringLiteral("品名"), QStringLiteral("定価"),
                                  QStringLiteral("売価"),   QStringLiteral("原価"), QStringLiteral("仕入先")};
    setHeadings(headings);
}

QString LBprodMaster::retiredMark() {
#if TALVEX_HDMR
    return QStringLiteral("【停】");
#else
    return QStringLiteral("【廃】");
#endif
}

QString LBprodMaster::priceText(double value) {
    return QUBRAformat::number(value, u"###,###,##0.00;-###,###,##0.00").rightJustified(15, u' ');
}

void LBprodMaster::getTotalDataCount() {
    countRows(QStringLiteral("select count(*) from TBLprod"));
}

QUBRArecordSet LBprodMaster::select(const QString& searchText) {
    QString sql = QStringLiteral(
        "select "
        "TBLprod.U_CODE,TBLcatProd.name,TBLprod.X_shortProdNum,TBLprod.kataban,TBLprod.name,TBLprod.Uprice1,"
        "TBLprod.Uprice2,TBLprod.Sprice,TBLcust.name,TBLprod.FLGretire ");
    if (QUBRAdbFLGrealSQL)
        sql += QStringLiteral(
            " from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE  left join TBLcust "
            "on "
            "TBLprod.ScustU_CODE=TBLcust.U_CODE ");
    else
        sql += QStringLiteral(
            " from (TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE) left join TBLcust "
            "on "
            "TBLprod.ScustU_CODE=TBLcust.U_CODE ");
    QVariantList values;
    if (QUBRAtrimAll(searchText).isEmpty()) {
        sql += u' ';
    } else {
        sql += QStringLiteral(" where (TBLprod.X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) +
               QStringLiteral(") ");
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    sql += QStringLiteral("order by TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.yomikana,TBLprod.U_CODE");
    return QUBRA_SYS_DBsqlSelectP(sql, values);
}

QStringList LBprodMaster::rowTexts(const QUBRArecordSet& rs, int at) {
    const QVector<QVariant>& r = rs.row(at);
    const bool local = rs.localFile();
    auto text = [&](int i) { return QUBRAfield(r[i], local).UTF8value(); };
    auto price = [&](int i) { return priceText(QUBRAfield(r[i], local).DoubleValue()); };
    const QString mark = QUBRAfield(r[9], local).BooleanValue() ? retiredMark() : QString();
    return {QString::number(QUBRAfield(r[0], local).IntegerValue()),
            text(1),
            text(2),
            text(3),
            mark + text(4),
            price(5),
            price(6),
            price(7),
            text(8)};
}

void LBprodMaster::alignRow(int row) {
    for (int c = 0; c < 9; ++c) setCellAlignment(row, c, kAlign[c]);
}

void LBprodMaster::loadData(const QString& searchText) {
    getTotalDataCount();
    const QUBRArecordSet rs = select(searchText);
    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) rows.append(rowTexts(rs, i));
    showRows(rows);
}

void LBprodMaster::dispOneLineForEditOrAdd(int code, bool append) {
    getTotalDataCount();
    MSTprod_.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {code});
    if (MSTprod_.recordCount != 1) return;
    const DMSTprod p = MSTprod_.dat[0];
    int row = -1;
    if (!append)
        for (int r = 0; r < ListCount() && row < 0; ++r)
            if (Cell(r, 0).toInt() == code) row = r;
    if (row < 0) row = AddRow(QString());
    if (row * DefaultRowHeight() > height() || row < ScrollPosition()) {
        setScrollPosition(row);
        setListIndex(row);
    }
    alignRow(row);
    setCell(row, 0, QString::number(p.U_CODE));
    MSTcatProd_.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {p.PcatU_CODE});
    if (MSTcatProd_.recordCount == 1) {
        setCell(row, 1, MSTcatProd_.dat[0].Name);
    } else {
        setCell(row, 1, QStringLiteral("-"));
        setCellAlignment(row, 1, 2);
    }
    setCell(row, 2, p.X_shortProdNum);
    setCell(row, 3, p.kataban);
    setCell(row, 4, p.Name);
    setCell(row, 5, priceText(p.Uprice1));
    setCell(row, 6, priceText(p.Uprice2));
    setCell(row, 7, priceText(p.Sprice));
    MSTcust_.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {p.ScustU_CODE});
    if (MSTcust_.recordCount == 1) {
        setCell(row, 8, MSTcust_.dat[0].name);
    } else {
        setCell(row, 8, QStringLiteral("-"));
        setCellAlignment(row, 8, 2);
    }
    for (int c = 0; c < 9; ++c) setCellType(row, c, 0);
}

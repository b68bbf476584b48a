#include "masters/LBcustMaster.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"

namespace {

const QString kSelect = QStringLiteral(
    "select U_CODE,name,yomikana,add1,add2,add3,addTel,URflag,URlimitDay,URincomeMonth,URincomeDay,SHflag,"
    "SHlimitDay,SHpayMonth,SHpayDay from TBLcust");
const QString kOrder = QStringLiteral(" order by yomikana,name,X_number");

QString dayPart(int day) {
    if (day > 28) return QStringLiteral("末");
    if (day < 1) return QStringLiteral("×");
    return QUBRAformat::number(qint64(day), u"00");
}

}  // namespace

LBcustMaster::LBcustMaster(QWidget* parent) : LBmasterList(parent) {
    setColumnCount(6);
    setColumnWidths(QStringLiteral("0,*,250,120,80,80"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBcustMaster::LBcustMaster_Open);
    LBcustMaster_Open();
}

void LBcustMaster::LBcustMaster_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("取引先名"),
                                  QStringLiteral("住所"),   QStringLiteral("TEL"),
                                  QStringLiteral("売上先"), QStringLiteral("仕入先")};
    setHeadings(headings);
}

QString LBcustMaster::makeLimitString(int limitDay, int month, int day) {
    QString monthPart;
    if (month < 1)
        monthPart = QStringLiteral("当");
    else if (month == 1)
        monthPart = QStringLiteral("翌");
    else if (month == 2)
        monthPart = QStringLiteral("翌々");
    else
        monthPart = QUBRAformat::number(qint64(month), u"00") + QStringLiteral("ヶ月");
    return dayPart(limitDay) + u'/' + monthPart + u'/' + dayPart(day);
}

void LBcustMaster::getTotalDataCount() {
    countRows(QStringLiteral("select count(*) from TBLcust"));
}

QStringList LBcustMaster::rowTexts(const QUBRArecordSet& rs, int at) {
    const QVector<QVariant>& r = rs.row(at);
    const bool local = rs.localFile();
    auto text = [&](int i) { return QUBRAfield(r[i], local).UTF8value(); };
    auto number = [&](int i) { return int(QUBRAfield(r[i], local).IntegerValue()); };
    return {QString::number(number(0)),
            QUBRAtrimAll(text(2)).left(1) + QStringLiteral("）") + QUBRAtrimAll(text(1)),
            QUBRAtrimAll(text(3) + text(4) + text(5)),
            QUBRAtrimAll(text(6)),
            QUBRAfield(r[7], local).BooleanValue() ? makeLimitString(number(8), number(9), number(10))
                                                   : QStringLiteral("-"),
            QUBRAfield(r[11], local).BooleanValue() ? makeLimitString(number(12), number(13), number(14))
                                                    : QStringLiteral("-")};
}

void LBcustMaster::alignRow(int row) {
    static const int kAlign[6] = {3, 1, 1, 1, 2, 2};
    for (int c = 0; c < 6; ++c) setCellAlignment(row, c, kAlign[c]);
}

QUBRArecordSet LBcustMaster::select(const QString& searchText) {
    QString condition;
    QVariantList values;
    if (!QUBRAtrimAll(searchText).isEmpty()) {
        condition = QStringLiteral(" where (X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) +
                    QStringLiteral(") ");
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    return QUBRA_SYS_DBsqlSelectP(kSelect + condition + kOrder, values);
}

void LBcustMaster::loadData(const QString& searchText) {
    getTotalDataCount();
    const QUBRArecordSet rs = select(searchText);
    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) rows.append(rowTexts(rs, i));
    showRows(rows);
}

void LBcustMaster::dispOneLineForEditOrAdd(int code) {
    getTotalDataCount();
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(kSelect + QStringLiteral(" where U_CODE=? ") + kOrder, {code});
    if (rs.RecordCount() != 1) return;
    int row = -1;
    for (int r = 0; r < ListCount() && row < 0; ++r)
        if (Cell(r, 0).toInt() == code) row = r;
    if (row < 0) row = AddRow(QString());
    const double rowsInView = double(height()) / DefaultRowHeight();
    const bool visible = row >= ScrollPosition() && row < ScrollPosition() + rowsInView;
    if (!visible) {
        setScrollPosition(row);
        setListIndex(row);
    }
    const QStringList texts = rowTexts(rs, 0);
    for (int c = 0; c < texts.size(); ++c) {
        setCell(row, c, texts[c]);
        setCellType(row, c, 0);
    }
    alignRow(row);
    emit addRowComplete();
}

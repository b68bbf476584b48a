#include "slips/LBheadDENPYO.h"

#include <QDateTime>
#include <QScrollBar>

#include "app/TALVEX.h"
#include "data/MSThead.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"
#include "slips/SlipCellText.h"

namespace {

const QString kColumns = QStringLiteral(
    "TBLhead.U_CODE,TBLhead.date1,TBLhead.X_Dno,TBLhead.cust1Name,TBLhead.cust2Name,TBLhead.price1,"
    "TBLhead.kenmei,TBLhead.memo,TBLhead.price2,TBLhead.price3,TBLhead.X_profit,TBLhead.Dcat,"
    "TBLhead.X_FLGinvalidData,TBLhead.printNo,TBLhead.DATEcreate,TBLhead.FLGtimeOut,TBLhead.DnoFree ");

enum Field {
    fCode,
    fDate,
    fDno,
    fCust1,
    fCust2,
    fPrice1,
    fKenmei,
    fMemo,
    fPrice2,
    fPrice3,
    fProfit,
    fDcat,
    fInvalid,
    fPrintNo,
    fCreate,
    fTimeOut,
    fDnoFree
};

QString dateTimeOf(const QString& text) {
    return QUBRAmakeDateFormat(text) + QStringLiteral(" 00:00:00");
}

bool nonBlank(const QString& text) {
    return !QUBRAtrimAll(text).isEmpty();
}

}  // namespace

LBheadDENPYO::LBheadDENPYO(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(7);
    setColumnWidths(QStringLiteral("0,90,100,240,100,*,30"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, true});
    Event_Open();
}

void LBheadDENPYO::Event_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"),    QStringLiteral("日付"),
                                  QStringLiteral("伝No/刷回"), QStringLiteral("取引先"),
                                  QStringLiteral("金額"),      QStringLiteral("件名/備考"),
                                  QStringLiteral(" ")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
    denCat = 0;
}

QUBRArecordSet LBheadDENPYO::select(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                                    const QString& searchText) {
    const bool searchMode = custU_CODE == 0 && !QUBRAisBlank(searchText);
    QString d1 = dateTimeOf(dateFrom);
    QString d2 = dateTimeOf(dateTo);
    if (d2 < d1) std::swap(d1, d2);

    QString sql = QStringLiteral("select ") + kColumns + QStringLiteral(" from ");
    sql += searchMode ? QStringLiteral("TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE ")
                      : QStringLiteral("TBLhead");
    sql +=
        QStringLiteral(" where (TBLhead.Dcat=") + QUBRAsq(QString::number(kind)) + QStringLiteral(") and ((");
    sql += QStringLiteral("((TBLhead.date1>=") + QUBRAsq(d1) + QStringLiteral(") and (TBLhead.date1<=") +
           QUBRAsq(d2) + QStringLiteral(")) ");
    QVariantList values;
    if (searchMode) {
        const QString like = QStringLiteral(" like ?");
        sql += QStringLiteral(" and ((TBLhead.X_SearchStr") + like +
               QStringLiteral(") or (TBLmeisai.X_SearchStr") + like + QStringLiteral(")) ");
        const QString pattern = u'%' + QUBRAmakeSearchStr(searchText) + u'%';
        values << pattern << pattern;
    } else if (custU_CODE > 0) {
        sql += QStringLiteral(" and (TBLhead.cust1U_CODE=") + QUBRAsq(QString::number(custU_CODE)) +
               QStringLiteral(") ");
    }
    sql += QStringLiteral(") or (TBLhead.X_FLGinvalidData is true))");
    sql += QStringLiteral(
        " order by TBLhead.X_FLGinvalidData DESC,TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.cust1U_CODE,"
        "TBLhead.U_CODE DESC");
    return values.isEmpty() ? QUBRA_SYS_DBsqlSelect(sql) : QUBRA_SYS_DBsqlSelectP(sql, values);
}

LBheadDENPYO::RowTexts LBheadDENPYO::rowTexts(const QVector<QVariant>& row, bool localFile, int kind) {
    auto f = [&](int c) { return QUBRAfield(row[c], localFile); };
    RowTexts out;
    const QString dnoFree = f(fDnoFree).UTF8value();
    QString number = nonBlank(QUBRAzenToHan(dnoFree)) ? dnoFree : f(fDno).UTF8value();
    const bool closed = f(fTimeOut).BooleanValue();
    const qint64 printNo = f(fPrintNo).IntegerValue();
    if (kind == 4 && printNo > 0)
        number += QStringLiteral("【") + QString::number(printNo) + QStringLiteral("】");
    else if ((kind == 1 || kind == 2) && closed)
        number += QStringLiteral("【完】");
    if (kind == 1 || kind == 2) out.tagClosed = closed ? QStringLiteral("1") : QStringLiteral("0");

    const QString cust1 = f(fCust1).UTF8value();
    const QString cust2 = f(fCust2).UTF8value();
    QString customer = cust1;
    if ((kind == 1 || kind == 2 || kind == 4) && nonBlank(cust2) &&
        QUBRAtrimAll(cust2) != QUBRAtrimAll(cust1))
        customer += QStringLiteral("【") + cust2 + QStringLiteral("】");

    const QString kenmei = f(fKenmei).UTF8value();
    const QString memo = f(fMemo).UTF8value();
    const QString subject = nonBlank(kenmei) && nonBlank(memo)
                                ? kenmei + QStringLiteral("【") + memo + QStringLiteral("】")
                                : kenmei + memo;

    out.cells = {QString::number(f(fCode).IntegerValue()),
                 f(fDate).DateXvalue().left(10),
                 number,
                 customer,
                 SlipCellText::padded(SlipCellText::amount(f(fPrice1).DoubleValue()), 12),
                 subject,
                 f(fInvalid).BooleanValue() ? QStringLiteral("×") : QStringLiteral(" ")};
    out.tagAmounts = SlipCellText::amount(f(fPrice2).DoubleValue()) + u'\t' +
                     SlipCellText::amount(f(fPrice3).DoubleValue()) + u'\t' +
                     SlipCellText::amount(f(fProfit).DoubleValue());
    return out;
}

void LBheadDENPYO::writeRow(int row, const RowTexts& texts) {
    static const int kAlign[7] = {3, 1, 1, 1, 3, 1, 2};
    for (int c = 0; c < 7; ++c) {
        setCell(row, c, texts.cells[c]);
        setCellAlignment(row, c, kAlign[c]);
    }
    setCellTag(row, 2, texts.tagClosed.isEmpty() ? QVariant() : QVariant(texts.tagClosed));
    setCellTag(row, 4, texts.tagAmounts);
}

void LBheadDENPYO::addToTotals(const QVector<QVariant>& row, bool localFile, Totals* totals) {
    const double price1 = QUBRAfield(row[fPrice1], localFile).DoubleValue();
    const double profit = QUBRAfield(row[fProfit], localFile).DoubleValue();
    totals->withoutTax += price1;
    totals->tax += QUBRAfield(row[fPrice2], localFile).DoubleValue();
    totals->withTax += QUBRAfield(row[fPrice3], localFile).DoubleValue();
    totals->profit += profit;
    if (!QUBRAfield(row[fTimeOut], localFile).BooleanValue()) {
        totals->withoutTaxYet += price1;
        totals->profitYet += profit;
    }
}

QVector<LBheadDENPYO::RowTexts> LBheadDENPYO::makeRows(const QUBRArecordSet& rs, int kind, Totals* totals) {
    const bool local = rs.localFile();
    QVector<RowTexts> texts;
    texts.reserve(rs.RecordCount());
    qint64 previous = 0;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        const qint64 code = QUBRAfield(r[fCode], local).IntegerValue();
        if (i > 0 && code == previous) continue;  // a search returns a slip once per matching line
        previous = code;
        texts.append(rowTexts(r, local, kind));
        addToTotals(r, local, totals);
    }
    return texts;
}

void LBheadDENPYO::takeOutOfTotals(int row) {
    const double shown = SlipCellText::readBack(Cell(row, 4));
    const QStringList tag = CellTag(row, 4).toString().split(u'\t');
    auto field = [&](int i) { return i < tag.size() ? SlipCellText::readBack(tag[i]) : 0.0; };
    TOTALpriceWithoutTax -= shown;
    TOTALpriceTax -= field(0);
    TOTALpriceWithTax -= field(1);
    TOTALpriceProfit -= field(2);
    if (CellTag(row, 2).toString() != QLatin1String("1")) {
        TOTALpriceWithoutTaxYet -= shown;
        TOTALpriceProfitYet -= field(2);
    }
}

void LBheadDENPYO::loadData(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                            const QString& searchText) {
    denCat = kind;
    const QUBRArecordSet rs = select(kind, dateFrom, dateTo, custU_CODE, searchText);
    RecordCount = rs.RecordCount();

    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    DeleteAllRows();
    if (kind != 4) setHeading(2, QStringLiteral("伝票No"));

    Totals totals;
    const QVector<RowTexts> texts = makeRows(rs, kind, &totals);
    TOTALpriceWithoutTax = totals.withoutTax;
    TOTALpriceTax = totals.tax;
    TOTALpriceWithTax = totals.withTax;
    TOTALpriceProfit = totals.profit;
    TOTALpriceWithoutTaxYet = totals.withoutTaxYet;
    TOTALpriceProfitYet = totals.profitYet;
    QVector<QStringList> cells;
    cells.reserve(texts.size());
    for (const RowTexts& t : texts) cells.append(t.cells);
    AddRows(cells);
    for (int i = 0; i < texts.size(); ++i) writeRow(i, texts[i]);

    sort_->reset();
    setScrollPosition(0);
    setScrollPositionX(0);
    setListIndex(-1);
    setEnabled(true);
    if (child) show();
    emit dispComplete();
}

void LBheadDENPYO::dispOneLineForEditOrAdd(int U_CODE) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,date1,X_Dno,cust1Name,cust2Name,price1,kenmei,memo,"
                       "price2,price3,X_profit,Dcat,X_FLGinvalidData,printNo,DATEcreate,FLGtimeOut,DnoFree "
                       " from TBLhead where U_CODE=") +
        QUBRAsq(QString::number(U_CODE)));
    if (rs.RecordCount() != 1) return;

    int row = -1;
    for (int i = 0; i < ListCount(); ++i) {
        if (qint64(SlipCellText::readBack(Cell(i, 0))) == U_CODE) {
            row = i;
            break;
        }
    }
    if (row >= 0) {
        takeOutOfTotals(row);
    } else {
        row = AddRow(QString());
    }
    const int first = ScrollPosition();
    const int shown = DefaultRowHeight() > 0 ? height() / DefaultRowHeight() : 0;
    if (row < first || row >= first + shown) setScrollPosition(row);
    setListIndex(row);

    RowTexts texts = rowTexts(rs.row(0), rs.localFile(), denCat);
    texts.cells[0] = QString::number(U_CODE);
    writeRow(row, texts);
    Totals added;
    addToTotals(rs.row(0), rs.localFile(), &added);
    TOTALpriceWithoutTax += added.withoutTax;
    TOTALpriceTax += added.tax;
    TOTALpriceWithTax += added.withTax;
    TOTALpriceProfit += added.profit;
    TOTALpriceWithoutTaxYet += added.withoutTaxYet;
    TOTALpriceProfitYet += added.profitYet;
    emit dispComplete();
}

void LBheadDENPYO::deleteOneLine() {
    const int row = ListIndex();
    if (row < 0) return;
    const int code = int(SlipCellText::readBack(Cell(row, 0)));
    if (App().WINdenpyoCheckOpened(denCat, code)) {
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"),
                                            QStringLiteral("指定された伝票は現在編集中のため削除できません"),
                                            QStringLiteral("はい"), QString(), QString());
        return;
    }
    if (QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除の確認"), QStringLiteral("指定された伝票を削除しますか？"),
            QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()) != 2)
        return;

    // The slip goes together with the ledger marks of what it touched, read under
    // the same locks: a slip deleted without its marks would stay in the ledgers.
    bool gone = false;  // deleted elsewhere meanwhile: nothing to do, as before
    const QUBRAresult deleted = App().MSThead->LIBdeleteSlip(code, denCat == 4 || denCat == 6, &gone);
    if (gone) return;
    if (deleted.failed()) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除エラー"),
            QStringLiteral("伝票を削除できませんでした。データベースは削除前のままです。"),
            QStringLiteral("はい"), QString(), QString());
        return;
    }

    takeOutOfTotals(row);
    RemoveRow(row);
    setListIndex(-1);
    emit dispComplete();
}

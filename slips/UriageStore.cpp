/*
 * Turns the sales slip window's values into the general SlipDocument and hands it to SlipStore,
 * which does the saving. Dates and number texts of the header are parsed on the way, and the
 * lines' exact amounts become doubles. The answer is then translated back into this class's own
 * Result.
 */
#include "slips/UriageStore.h"

#include "lib/QUBRAtext.h"
#include "slips/SlipStore.h"

// Only the first ten characters count, so a text with a time works as well; one that is no date
// passes on an invalid QDate.
QString UriageStore::markDate(const QString& salesDate, const QDateTime& openedSalesDate) {
    return SlipStore::markDate(QDate::fromString(salesDate.left(10), QStringLiteral("yyyy-MM-dd")),
                               openedSalesDate);
}

UriageStore::Result UriageStore::save(qint32 slipU_CODE, const Header& in, const QVector<Line>& lines,
                                      const QDateTime& openedSalesDate) {
    // Cuts off anything after the seconds, as the format must match the whole text. An empty or
    // malformed text gives an invalid QDateTime, not an error.
    const auto day = [](const QString& text) {
        return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    SlipDocument doc;
    DMSThead& h = doc.head;
    h.U_CODE = slipU_CODE;
    // Marks the document as a sale, whatever the caller passes.
    h.Dcat = storedValue(SlipKind::Sale);
    h.DnoFree = in.DnoFree;
    h.cust1U_CODE = in.cust1U_CODE;
    h.cust1Name = in.cust1Name;
    h.cust2U_CODE = in.cust2U_CODE;
    h.cust2Name = in.cust2Name;
    h.date1 = day(in.date1);
    h.date2 = day(in.date2);
    h.date3 = day(in.date3);
    h.staff1U_CODE = in.staff1U_CODE;
    h.staff2U_CODE = in.staff2U_CODE;
    h.staff3U_CODE = in.staff3U_CODE;
    h.kenmei = in.kenmei;
    h.memo = in.memo;
    h.price1 = QUBRAval(in.price1);
    h.price2 = QUBRAval(in.price2);
    h.price3 = QUBRAval(in.price3);
    h.taxCalc = in.taxCalc;
    h.taxRise = in.taxRise;
    h.taxRate = QUBRAval(in.taxRate);
    h.FLGuniqueIP = in.FLGuniqueIP;
    h.printTmpFLGuseInfo = in.printTmpFLGuseInfo;
    h.printPaperType = in.printPaperType;
    h.printTmpFLGcompany = in.printTmpFLGcompany;
    h.printTmpZip1 = in.printTmpZip1;
    h.printTmpZip2 = in.printTmpZip2;
    h.printTmpAdd1 = in.printTmpAdd1;
    h.printTmpAdd2 = in.printTmpAdd2;
    h.printTmpAdd3 = in.printTmpAdd3;
    h.printTmpTel = in.printTmpTel;
    h.printTmpFax = in.printTmpFax;
    h.ESTkigen = in.ESTkigen;
    h.ESTnouki = in.ESTnouki;
    h.ESTplace = in.ESTplace;
    h.ESTpayment = in.ESTpayment;
    h.X_profit = QUBRAval(in.X_profit);
    for (const Line& l : lines) {
        DMSTmeisai m;
        // The code goes through unchanged, below 1 for a line not stored yet. Lines are added in
        // the caller's order, which lets lineCodes be matched to them by position.
        m.U_CODE = l.U_CODE;
        m.no = l.no;
        m.prodU_CODE = l.prodU_CODE;
        m.prodKataban = l.prodKataban;
        m.prodName = l.prodName;
        m.prodTanka = l.prodTanka.toDouble();
        m.prodGenka = l.prodGenka.toDouble();
        m.prodCount = l.prodCount.toDouble();
        m.prodUnit = l.prodUnit;
        m.prodPrice = l.prodPrice.toDouble();
        m.prodTaxU = l.prodTaxU;
        m.prodTax = l.prodTax.toDouble();
        m.prodMemo = l.prodMemo;
        m.preStageU_CODE = l.preStageU_CODE;
        m.X_prodPriceForTax = l.X_prodPriceForTax.toDouble();
        m.X_profit = l.X_profit.toDouble();
        doc.lines << m;
    }
    const SlipStore::Result saved = SlipStore::save(doc, {}, openedSalesDate);
    Result result;
    // Any outcome other than Saved or Gone counts as Failed.
    result.outcome = saved.outcome == SlipStore::Outcome::Saved  ? Outcome::Saved
                     : saved.outcome == SlipStore::Outcome::Gone ? Outcome::Gone
                                                                 : Outcome::Failed;
    // These are copied whatever the outcome, so callers should check outcome before relying on
    // them.
    result.slipU_CODE = saved.slipU_CODE;
    result.X_Dno = saved.X_Dno;
    result.lineCodes = saved.lineCodes;
    return result;
}

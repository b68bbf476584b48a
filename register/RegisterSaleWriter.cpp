/*
 * Books a register sale as two slips in one transaction: the sales slip from the basket and the
 * receipt from the tenders. The hand-over with customer, staff and tax rate is prepared
 * beforehand; book() then reads the customer and the products under its locks, builds both slips
 * in memory, checks their figures, saves and commits. bookOnce() wraps book() for repeated tries:
 * when a commit's outcome is unknown, the caller's list keeps what was written, and the next call
 * settles that before it books again.
 */
#include "register/RegisterSaleWriter.h"

#include <QHash>
#include <QTime>

#include "data/DMSTdefParm.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcolumnNames.h"
#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAtext.h"
#include "slips/MoneyLine.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

// What a sale's line needs of its product.
struct Product {
    QString kataban;
    QString name;
    QUBRAcurrency listPrice;
    qint32 taxKind = 0;
    QUBRAcurrency cost;
    qint32 unit = 0;
};

// Integer division cuts the fraction for both signs: 12.7 becomes 12 and -12.7 becomes -12, where
// rounding down would give -13.
QUBRAcurrency towardZero(QUBRAcurrency v) {
    return QUBRAcurrency::fromUnits(v.units() / QUBRAcurrency::kScale * QUBRAcurrency::kScale);
}

// One "データ異常" notice, once the unit has let go of its locks.
RegisterSaleWriter::Result refused(QUBRAtransaction& tx, const QString& message) {
    // The notice waits for the user, and the locks would be held all that time if the rollback
    // came after it.
    tx.rollback();
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("データ異常"), message, QStringLiteral("はい"),
                                        QString(), QString());
    return RegisterSaleWriter::Result(QUBRAresult::failure(QString(), message, true));
}

const QString kNoCustomer = QStringLiteral("顧客データが正しく設定されていないため，処理が継続できません。");
const QString kNoProduct = QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。");

}  // namespace

QUBRAcurrency RegisterTender::received() const {
    QUBRAcurrency sum;
    for (QUBRAcurrency a : amount) sum += a;
    return sum;
}

QUBRAcurrency RegisterTender::amountOf(const QString& typed) {
    return towardZero(QUBRAcurrency::fromText(QUBRAtrimAll(QUBRAzenToHan(typed))));
}

QDateTime RegisterSaleWriter::now() {
    return QUBRAstampNow();
}

RegisterHandOver RegisterSaleWriter::handOver(const DMSTdefParm& settings, const QDate& today) {
    RegisterHandOver h;
    h.custU_CODE = settings.POScustU_CODE;
    MSTcust cust;
    // Each lookup hangs on the one before: customer, the customer's staff member, that member's
    // shitenU_CODE. Where one finds nothing, the later fields keep their defaults. The customer
    // code is kept even then, and book() refuses the sale if it finds no such customer.
    if (const std::optional<DMSTcust> c = cust.recordOf(h.custU_CODE)) {
        h.custName = c->name;
        h.staffU_CODE = c->staffU_CODE;
        MSTstaff staff;
        if (const std::optional<DMSTstaff> s = staff.recordOf(h.staffU_CODE))
            h.shitenU_CODE = s->shitenU_CODE;
    }
    MSTtax tax;
    h.taxRate = tax.LIBgetTaxRateByDate(today.toString(QStringLiteral("yyyy-MM-dd")));
    return h;
}

RegisterHandOver RegisterSaleWriter::handOverAtWorkstation(const DMSTdefParm& settings, const QDate& today,
                                                           qint32 workstationStaff) {
    RegisterHandOver h = handOver(settings, today);
    h.staffU_CODE = workstationStaff;
    MSTstaff staff;
    const std::optional<DMSTstaff> s = staff.recordOf(workstationStaff);
    // An unknown workstation member gives 0 here, not the value handOver() took from the
    // customer's staff member.
    h.shitenU_CODE = s ? s->shitenU_CODE : 0;
    h.entrantStaff = true;
    return h;
}

RegisterSaleWriter::Result RegisterSaleWriter::book(const RegisterHandOver& sale,
                                                    const RegisterBasket& basket,
                                                    const RegisterTender& tender, qint32 discountProdU_CODE,
                                                    const QDate& today) {
    // The checks and both slips under the locks of one unit, so that what was checked is what is saved.
    QUBRAtransaction tx(SlipStore::writtenTables(), SlipStore::readTables()
                                                        << MSTcatMoney::tableSchema().table());
    if (!tx.started()) return Result(tx.result());

    MSTcust cust;
    cust.searchDataP(MSTcolumnNames({&DMSTcust::U_CODE, &DMSTcust::URtaxCalc}).join(u','),
                     QStringLiteral("where U_CODE=?"), {sale.custU_CODE});
    if (cust.searchFailed()) return Result(tx.result());
    // A search that ran but did not find exactly one customer is told to the user; a search that
    // failed returns the transaction's own result instead.
    if (cust.recordCount != 1) return refused(tx, kNoCustomer);
    const RoundingCode rounding = RoundingCode(cust.dat[0].URtaxCalc);

    // Each code is listed once. Rows with codes 5, 8, 5 give two codes, which matches the two
    // products the hash will hold; a repeated code would make the size check below refuse the
    // sale.
    QVariantList codes;
    QStringList marks;
    for (const RegisterBasket::Row& r : basket.rows())
        if (r.code > 0 && !codes.contains(r.code)) {
            codes << r.code;
            marks << QStringLiteral("?");
        }
    QHash<qint32, Product> products;
    // Without codes the condition would read "in ()", so the query is skipped.
    if (!codes.isEmpty()) {
        MSTprod prod;
        prod.searchDataP(
            MSTcolumnNames({&DMSTprod::U_CODE, &DMSTprod::kataban, &DMSTprod::Name, &DMSTprod::Uprice1,
                            &DMSTprod::UtaxRise, &DMSTprod::Sprice, &DMSTprod::unitU_CODE})
                .join(u','),
            QStringLiteral("where U_CODE in (") + marks.join(u',') + u')', codes);
        if (prod.searchFailed()) return Result(tx.result());
        for (int i = 0; i < prod.recordCount; ++i) {
            const DMSTprod& p = prod.dat[i];
            products.insert(p.U_CODE, {p.kataban, p.Name, QUBRAcurrency::fromDouble(p.Uprice1), p.UtaxRise,
                                       QUBRAcurrency::fromDouble(p.Sprice), p.unitU_CODE});
        }
        // One missing product refuses the whole sale. The line loop relies on this, because
        // products[r.code] would quietly insert an empty product for an unknown code.
        if (products.size() != codes.size()) return refused(tx, kNoProduct);
    }

    const QDateTime day(today, QTime(0, 0));
    const QUBRAcurrency rate = QUBRAcurrency::fromDouble(sale.taxRate);

    // The sales slip: every product and discount row of the basket, in basket order.
    SlipDocument slip;
    DMSThead& h = slip.head;
    h.Dcat = storedValue(SlipKind::Sale);
    h.FLGuniqueIP = true;
    h.cust1U_CODE = h.cust2U_CODE = sale.custU_CODE;
    h.cust1Name = h.cust2Name = sale.custName.trimmed();
    h.date1 = h.date2 = h.date3 = day;
    h.staff1U_CODE = h.staff3U_CODE = sale.staffU_CODE;
    // With entrantStaff the second staff stays 0, and the receipt below names the member as
    // staff1U_CODE too.
    h.staff2U_CODE = sale.entrantStaff ? 0 : sale.staffU_CODE;
    h.X_shitenU_CODE = sale.shitenU_CODE;
    // The head gets HalfUp whatever the customer's setting; the customer's own rounding goes only
    // into the line tax below.
    h.taxCalc = storedValue(RoundingCode::HalfUp);
    h.taxRise = storedValue(PostingUnit::IncludedOrExempt);
    h.taxRate = SlipRules::rounded(rate, 2).toDouble();
    // Grows in step with slip.lines, so that index i means the same line in the tax loop; a row
    // left out of one must be left out of both.
    QVector<QUBRAcurrency> listPrices;
    for (const RegisterBasket::Row& r : basket.rows()) {
        if (r.code < 1) continue;
        const Product& p = products[r.code];
        DMSTmeisai l;
        l.no = slip.lines.size() + 1;
        l.prodU_CODE = r.code;
        l.prodKataban = p.kataban;
        l.prodName = r.shownName.trimmed();
        // The key finds the line by the product's own name, not the model number or a price note.
        l.X_searchStr = QUBRAmakeSearchStr(p.name);
        l.prodGenka = p.cost;
        l.prodUnit = p.unit;
        l.prodTaxU = p.taxKind;
        // A discount may also arrive as a row of another kind that carries the discount product's
        // code. Both forms take the row's amount instead of quantity times price. A discount code
        // of 0 matches nothing, as the codes here start at 1.
        if (r.kind == RegisterBasket::Kind::Discount || r.code == discountProdU_CODE) {
            SlipRules::makeRegisterDiscountLine(l, r.amount);
        } else {
            l.prodCount = r.quantity;
            l.prodTanka = r.unitPrice;
            l.prodPrice = r.quantity * r.unitPrice;
        }
        slip.lines << l;
        listPrices << p.listPrice;
    }
    // Nothing above sets head.price1, from which the change is reckoned, so the totals have to be
    // applied before the receipt is built.
    SlipRules::applyTotals(slip);
    SlipRules::applyRegisterProfit(slip);
    slip.ownLineSearchText = true;
    for (int i = 0; i < slip.lines.size(); ++i)
        SlipRules::applyRegisterLineTax(slip.lines[i], listPrices[i], rate, rounding);

    // The receipt: a line per tender amount, then the change given back, in the first category.
    SlipDocument receipt;
    DMSThead& r = receipt.head;
    r.Dcat = storedValue(SlipKind::Receipt);
    r.cust1U_CODE = sale.custU_CODE;
    r.cust1Name = sale.custName;
    r.date1 = r.date2 = r.date3 = day;
    r.staff3U_CODE = sale.staffU_CODE;
    if (sale.entrantStaff) r.staff1U_CODE = sale.staffU_CODE;
    r.X_shitenU_CODE = sale.shitenU_CODE;
    struct Money {
        qint32 category;
        QUBRAcurrency amount;
        QString memo;
    };
    QVector<Money> money;
    for (int i = 0; i < 4; ++i)
        if (tender.amount[i] != QUBRAcurrency()) money.append({tender.category[i], tender.amount[i], {}});
    const QUBRAcurrency change = tender.received() - slip.head.price1;
    // Tenders of 1000 and 500 for a sale of 1320 leave 180, entered as -180 so that the receipt's
    // lines add up to 1320. No line is added when the tenders equal the total or fall short of it.
    if (change > QUBRAcurrency()) money.append({tender.category[0], -change, sale.changeMemo});
    for (const auto& [category, amount, memo] : money) {
        DMSTmeisai l;
        if (const QUBRAresult filled = MoneyLine::fill(l, category, amount, memo); filled.failed())
            return refused(tx, filled.message());
        l.no = receipt.lines.size() + 1;
        l.prodCount = QUBRAcurrency::fromWhole(1);
        receipt.lines << l;
    }
    SlipRules::applyTotals(receipt);
    // A figure past what a slip holds (a tender, the change) is refused before anything is written.
    for (const SlipDocument* d : {&slip, &receipt})
        if (const QUBRAresult figures = SlipRules::checkFigures(*d); figures.failed())
            return refused(tx, figures.message());

    // The order matters: the sale is read back below as slips[0] and the receipt as slips[1], and
    // bookOnce() reads the written list the same way.
    const SlipStore::UnitResult saved = SlipStore::saveAll({{slip, {}, {}, -1}, {receipt, {}, {}, 0}});
    if (saved.failed()) return Result(QUBRAresult(saved));
    // An outcome other than Saved is turned into a failure even without an error, so the commit is
    // reached only after a full save.
    if (!saved.is(SlipStore::Outcome::Saved))
        return Result(QUBRAresult::failure(QString(), QStringLiteral("not saved")));
    Result done(tx.commit());
    if (done.failed()) {
        // The slips may be stored although the commit reported a failure, so what was written is
        // handed back for bookOnce() to settle.
        if (done.outcomeUnknown()) done.unsettled = saved.written;
        return done;
    }
    done.saleU_CODE = saved.slips[0].slipU_CODE;
    done.saleDno = saved.slips[0].X_Dno;
    done.receiptU_CODE = saved.slips[1].slipU_CODE;
    done.receiptDno = saved.slips[1].X_Dno;
    return done;
}

RegisterSaleWriter::Result RegisterSaleWriter::bookOnce(QVector<SlipStore::Written>& earlier,
                                                        const RegisterHandOver& sale,
                                                        const RegisterBasket& basket,
                                                        const RegisterTender& tender,
                                                        qint32 discountProdU_CODE, const QDate& today) {
    if (!earlier.isEmpty()) {
        const std::optional<bool> stored = SlipStore::settle(earlier);
        // While the outcome still cannot be found out, nothing is booked and the list is kept, so
        // the next try asks again.
        if (!stored) return Result(QUBRAtransaction::tellStillUnknown(QStringLiteral("登録")));
        // The sale is already in, so its numbers are returned and book() is not run a second time.
        // The arguments are not compared with it: the list must belong to the same sale.
        if (*stored && earlier.size() == 2) {
            Result done;
            done.saleU_CODE = earlier[0].U_CODE;
            done.saleDno = earlier[0].X_Dno;
            done.receiptU_CODE = earlier[1].U_CODE;
            done.receiptDno = earlier[1].X_Dno;
            earlier.clear();
            QUBRAdialogSheet::shared().mainLoop(
                QStringLiteral("登録"),
                QStringLiteral("この売上は先ほど登録されていました（伝票番号 %1）。").arg(done.saleDno),
                QStringLiteral("はい"), QString(), QString());
            return done;
        }
        earlier.clear();
    }
    Result booked = book(sale, basket, tender, discountProdU_CODE, today);
    // Only an unknown outcome refills the list; after a success or a plain failure it stays empty
    // and the next call books straight away.
    if (booked.outcomeUnknown()) earlier = booked.unsettled;
    return booked;
}

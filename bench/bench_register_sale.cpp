// A register sale of 20 basket rows (19 products and a discount) paid in three money
// categories with change, booked through the register's writer on the generated company
// (the customer and products checked, the sales slip and its receipt numbered and written
// with their lines and ledger marks in one locked transaction), against the bare
// statements of the same two slips in one transaction. The slips each run adds are
// deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QHash>

#include "bench/BenchRegisterSale.h"
#include "bench/BenchSupport.h"
#include "data/DMSTdefParm.h"
#include "data/MSThead.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "register/RegisterSaleWriter.h"

namespace {

// Counts the priced products only. makeSale asks for one product more, so index 19 of
// Sale::products, which is kProducts itself, is the discount product.
constexpr int kProducts = 19;
const QDate kDay(2026, 3, 20);

// The sale: the first customer, the first 19 products at 1,000 yen, the 20th product as the
// discount product taking 10 %, 10,000 + 5,000 + 3,000 tendered in the first categories.
struct Sale {
    RegisterHandOver handOver;
    RegisterBasket basket;
    RegisterTender tender;
    qint32 discount = 0;
    QVector<DMSTmeisai> products;
};

// Builds the one sale that both benchmarks in this file measure, so the writer and the bare
// statements store the same rows. It needs the generated company to be open already, because the
// customer and the products are read from it.
Sale makeSale() {
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    // The clock is fixed before the hand-over is made, and it stays fixed after this function
    // returns. BM_RegisterSaleSave20 sets it to an empty QDateTime when its runs are over.
    QUBRAsetClock(QDateTime(kDay, QTime(10, 0)));
    Sale s;
    DMSTdefParm settings;
    settings.POScustU_CODE = benchFirstPartner(false).code;
    s.handOver = RegisterSaleWriter::handOver(settings, kDay);
    // Twenty lines come back: indexes 0 to 18 fill the basket and the last one lends its code to
    // the discount. last() needs a list that is not empty.
    s.products = benchProductLines(kProducts + 1, 1000, 1);
    s.discount = s.products.last().prodU_CODE;
    for (int i = 0; i < kProducts; ++i)
        s.basket.addData(s.products[i].prodU_CODE, s.products[i].prodName, 1000, {}, false);
    // The discount goes in last, with no price of its own but a rate of 0.1. Ten percent of 19 x
    // 1,000 = 19,000 is 1,900, which leaves 17,100 to pay. Its place matters too: the bare sale
    // looks up each row's product by the row's index.
    s.basket.addData(s.discount, QStringLiteral("値引き（10 %)"), 0,
                     QUBRAcurrency::fromText(QStringLiteral("0.1")), true);
    // Amounts and categories belong together by position, and the fourth place stays empty with
    // category 0. The sum of 18,000 covers the 17,100 and leaves 900 as change, so the receipt
    // needs a change line as well.
    s.tender.amount = {
        QUBRAcurrency::fromWhole(10000), QUBRAcurrency::fromWhole(5000), QUBRAcurrency::fromWhole(3000), {}};
    s.tender.category = {1, 2, 3, 0};
    return s;
}

// Times nothing but RegisterSaleWriter::book. The sale is made before the loop and the clean-up
// follows it, and each iteration books the same basket again as a new pair of slips.
void BM_RegisterSaleSave20(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Sale s = makeSale();
    // Both keys must be read before the first booking, since the clean-up takes them as the border
    // between the company's own rows and those of this run.
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        const RegisterSaleWriter::Result r =
            RegisterSaleWriter::book(s.handOver, s.basket, s.tender, s.discount, kDay);
        if (r.failed()) {
            // A failed booking leaves the loop with break, not return, so the slips of earlier
            // iterations are still deleted and the clock is still released below.
            state.SkipWithError(r.message().toStdString().c_str());
            break;
        }
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

// A header's values by column, in `columns`' order; a flag the slip leaves unset is false.
QVariantList byColumn(const QStringList& columns, const QHash<QString, QVariant>& values) {
    // Goes by the column list, not by the values: a column without a value gets a default, and a
    // value whose column is not listed is dropped without notice. X_FLGinvalidData is given by
    // neither slip and becomes false, while kenmei and memo become empty texts. A number column
    // therefore has to be given, even when it is 0.
    QVariantList out;
    for (const QString& c : columns)
        out << values.value(c, c.contains(QStringLiteral("FLG")) ? benchFlag(false) : QVariant(QString()));
    return out;
}

// The line lambdas below return bare lists of 25 values that match these names by position alone.
// A column added or moved here needs the same change in both lambdas.
const QStringList kLineColumns = {
    "U_U_CODE",  "no",        "custU_CODE",  "custU_CODE2",    "prodU_CODE",        "prodKataban",
    "prodName",  "prodTanka", "prodGenka",   "prodCount",      "prodUnit",          "prodPrice",
    "prodTaxU",  "prodTax",   "prodMemo",    "PreStageU_CODE", "X_prodPriceForTax", "X_Dcat",
    "X_Ddate",   "X_profit",  "X_searchStr", "X_Dno",          "FLGlastMeisai",     "DATEmodify",
    "DATEcreate"};
// The 24 header columns that the sale and its receipt share. Each slip appends its own columns
// behind them.
const QStringList kCommonHead = {
    "Dcat",         "cust1U_CODE", "cust1Name", "date1",  "staff1U_CODE",   "staff2U_CODE",
    "staff3U_CODE", "kenmei",      "memo",      "price1", "X_shitenU_CODE", "X_FLGinvalidData",
    "X_SearchStr",  "DATEmodify",  "date2",     "date3",  "price2",         "price3",
    "taxCalc",      "taxRise",     "taxRate",   "X_no",   "X_Dno",          "DATEcreate"};

}  // namespace

// Describes the sale and its receipt as two BenchBareSlip values and hands them to
// benchBareSlipInserts, which runs them. It stands outside the unnamed namespace because the
// register window benchmark calls it too, with its product look-ups as `reads`.
void benchBareRegisterSale(benchmark::State& state, std::function<bool()> reads) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Sale s = makeSale();
    const RegisterHandOver& h = s.handOver;
    const QVariant day = benchStamp(QDateTime(kDay, QTime(0, 0)));
    const qint64 total = s.basket.totalPrice().roundedWhole();
    // 18,000 received less 17,100 gives 900, which is booked below as a negative money line.
    const qint64 change = s.tender.received().roundedWhole() - total;

    BenchBareSlip sale;
    sale.staff = h.staffU_CODE;
    sale.dcat = 4;
    sale.lineCount = s.basket.count();
    sale.headColumns = kCommonHead + QStringList{"cust2U_CODE", "cust2Name", "X_profit", "FLGuniqueIP"};
    sale.lineColumns = kLineColumns;
    // The lambdas capture by reference, so the sale, the hand-over, `day` and `total` must live
    // until benchBareSlipInserts returns. Number, slip number text and time stamp come in as
    // arguments because they differ from slip to slip.
    sale.head = [&](qint64 no, const QString& dno, const QVariant& now) {
        return byColumn(sale.headColumns, {{"Dcat", 4},
                                           {"cust1U_CODE", h.custU_CODE},
                                           {"cust1Name", h.custName},
                                           {"date1", day},
                                           {"date2", day},
                                           {"date3", day},
                                           {"staff1U_CODE", h.staffU_CODE},
                                           {"staff2U_CODE", h.staffU_CODE},
                                           {"staff3U_CODE", h.staffU_CODE},
                                           {"price1", double(total)},
                                           {"price2", 0},
                                           {"price3", double(total)},
                                           {"taxCalc", 0},
                                           {"taxRise", 3},
                                           {"taxRate", h.taxRate},
                                           {"X_shitenU_CODE", h.shitenU_CODE},
                                           {"X_SearchStr", QUBRAmakeSearchStr(h.custName)},
                                           {"DATEmodify", now},
                                           {"cust2U_CODE", h.custU_CODE},
                                           {"cust2Name", h.custName},
                                           {"X_profit", double(total)},
                                           {"FLGuniqueIP", benchFlag(true)},
                                           {"X_no", no},
                                           {"X_Dno", dno},
                                           {"DATEcreate", now}});
    };
    sale.line = [&](int i, const QVariant& code, const QString& dno, const QVariant& now) {
        const RegisterBasket::Row& r = s.basket.rows()[i];
        // Rows 0 to 18 take the product of the same index, and row 19, the discount, takes the
        // product at index 19. Name and amount come from the basket row, only the model text and
        // the unit from the product.
        const DMSTmeisai& p = s.products[i < kProducts ? i : kProducts];
        return QVariantList{code,
                            i + 1,
                            h.custU_CODE,
                            h.custU_CODE,
                            r.code,
                            p.prodKataban,
                            r.shownName,
                            r.amount.toDouble(),
                            0,
                            1,
                            p.prodUnit,
                            r.amount.toDouble(),
                            0,
                            0,
                            QString(),
                            0,
                            0,
                            4,
                            day,
                            r.amount.toDouble(),
                            QUBRAmakeSearchStr(r.name),
                            dno,
                            benchFlag(i + 1 == s.basket.count()),
                            now,
                            now};
    };

    // Category and amount of each receipt line, with the change taken out of category 1: 10,000 +
    // 5,000 + 3,000 - 900 = 17,100, the price of the sale. The tenders are repeated by hand from
    // makeSale, so a change there has to be made here as well.
    const QVector<std::pair<qint32, qint64>> money = {{1, 10000}, {2, 5000}, {3, 3000}, {1, -change}};
    BenchBareSlip receipt;
    receipt.staff = h.staffU_CODE;
    receipt.dcat = 5;
    receipt.lineCount = int(money.size());
    receipt.headColumns = kCommonHead + QStringList{"uniqueIPu_code"};
    // The appended column is the last of 25, so its index is 24. byColumn gives it only an empty
    // text.
    receipt.paidColumn = int(receipt.headColumns.size()) - 1;
    receipt.lineColumns = kLineColumns;
    receipt.head = [&](qint64 no, const QString& dno, const QVariant& now) {
        return byColumn(receipt.headColumns, {{"Dcat", 5},
                                              {"cust1U_CODE", h.custU_CODE},
                                              {"cust1Name", h.custName},
                                              {"date1", day},
                                              {"date2", day},
                                              {"date3", day},
                                              {"staff1U_CODE", 0},
                                              {"staff2U_CODE", 0},
                                              {"staff3U_CODE", h.staffU_CODE},
                                              {"price1", double(total)},
                                              {"price2", 0},
                                              {"price3", double(total)},
                                              {"taxCalc", 0},
                                              {"taxRise", 0},
                                              {"taxRate", 0},
                                              {"X_shitenU_CODE", h.shitenU_CODE},
                                              {"X_SearchStr", QUBRAmakeSearchStr(h.custName)},
                                              {"DATEmodify", now},
                                              {"X_no", no},
                                              {"X_Dno", dno},
                                              {"DATEcreate", now}});
    };
    // A money line uses the same columns as a product line: the category stands in the product
    // code's place and the amount serves as both unit price and price, with a quantity of 1.
    // Profit is 0 here, since the sale's own lines carry it.
    receipt.line = [&](int i, const QVariant& code, const QString& dno, const QVariant& now) {
        const double amount = double(money[i].second);
        return QVariantList{code,
                            i + 1,
                            h.custU_CODE,
                            0,
                            money[i].first,
                            QString(),
                            QStringLiteral("現金"),
                            amount,
                            0,
                            1,
                            0,
                            amount,
                            0,
                            0,
                            QString(),
                            0,
                            0,
                            5,
                            day,
                            0,
                            QString(),
                            dno,
                            benchFlag(i + 1 == money.size()),
                            now,
                            now};
    };
    // The receipt is copied into the sale, but its copied head lambda still reads headColumns from
    // the local `receipt`. That variable must stay alive and unchanged until the inserts are done.
    sale.paying = {receipt};
    sale.reads = std::move(reads);
    benchBareSlipInserts(state, sale);
}

namespace {

// Passes an empty function for the reads, so this run has no look-ups of its own to set against
// the writer's checks.
void BM_BareRegisterSaleInsert20(benchmark::State& state) {
    benchBareRegisterSale(state, {});
}

}  // namespace

BENCHMARK(BM_RegisterSaleSave20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRegisterSaleInsert20)->Unit(benchmark::kMillisecond);

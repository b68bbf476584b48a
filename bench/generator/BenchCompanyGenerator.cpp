/*
 * Fills an empty database with a made-up trading company and afterwards checks what was written.
 * generate() runs the steps in a fixed order, because each one leaves codes and names in State
 * that later ones draw from: branches and staff, then partners, products, prices, opening stock
 * and slips. A single random generator in State serves all the steps, so a seed stands for one
 * company only as long as the number and order of the draws stay the same. checkKeys() reads the
 * tables back with SQL and returns a text for each fault, and slipsWithOtherTax() works out the
 * stored taxes a second time.
 */
#include "bench/generator/BenchCompanyGenerator.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <utility>

#include "bench/generator/BenchBulkInsert.h"
#include "bench/generator/BenchRandom.h"
#include "bench/generator/BenchWords.h"
#include "data/DMSTcust.h"
#include "data/DMSTmeisai.h"
#include "data/DMSTprod.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtableCreation.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"

namespace {

const QDate kFirstDay(2024, 4, 1);  // 24 months: April 2024 to March 2026
const int kMonths = 24;
// The two marker dates exist as text for the bulk inserts, which bind text, and as QDateTime for
// the record fields of DMSTcust. Both forms must name the same moment; checkKeys() compares the
// customers' X_updateDate with the 1902 one.
const QString kNoDate = QStringLiteral("1900-01-01 00:00:00");
const QString kDirtyFromStart = QStringLiteral("1902-01-01 00:00:00");
const QDateTime kNoDateTime(QDate(1900, 1, 1), QTime(0, 0));
const QDateTime kDirtyFromStartTime(QDate(1902, 1, 1), QTime(0, 0));
const double kTaxRate = 0.10;
// The rate as a slip works with it: at two decimals, as its field shows it.
QUBRAcurrency taxRate() {
    return SlipRules::rounded(QUBRAcurrency::fromDouble(kTaxRate), 2);
}

// The seconds count from midnight, so 9 * 3600 gives 09:00:00. They must stay below 86400, because
// QTime::addSecs wraps round at midnight and the date would not move with it.
QString dateText(const QDate& d, int secondsOfDay = 0) {
    return QDateTime(d, QTime(0, 0).addSecs(secondsOfDay)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The day `day` of the month of `d`, or the month's last day when it has fewer days
// (31 stands for the end of the month).
QDate dayOfMonth(const QDate& d, int day) {
    return QDate(d.year(), d.month(), qMin(day, d.daysInMonth()));
}

// The closing day on or after `date` for a closing day of the month.
QDate closingDate(const QDate& date, int limitDay) {
    const QDate thisMonth = dayOfMonth(date, limitDay);
    return date <= thisMonth ? thisMonth : dayOfMonth(date.addMonths(1), limitDay);
}

}  // namespace

// What the steps hand on to each other. The lists of customers and suppliers hold positions in
// partners, not codes, so partners may only grow at its end; the same goes for productsOfSupplier
// and products.
struct BenchCompanyGenerator::State {
    struct Partner {
        qint32 code = 0;
        QString name;
        qint32 staff = 0;
        qint32 branch = 0;
        bool customer = false;
        bool supplier = false;
        // The first line holds the terms used when the partner buys, the second, with its s and
        // pay names, those used when the partner supplies. A partner in both roles has two
        // independent sets. A day of 31 means the end of the month.
        int taxRise = 1, taxCalc = 0, limitDay = 31, incomeMonth = 1, incomeDay = 31;
        int sTaxRise = 1, sTaxCalc = 0, sLimitDay = 31, payMonth = 1, payDay = 31;
    };
    struct Product {
        qint32 code = 0;
        QString name;
        QString kataban;
        qint32 unit = 0;
        qint32 supplier = 0;
        double price = 0;
        double cost = 0;
        int taxKind = 1;
    };
    // A slip as planned before anything is written. The kinds are 1 estimate, 2 order, 3 purchase
    // order, 4 sale, 5 receipt, 6 purchase and 7 payment; lines stays 0 for a goods slip until the
    // second pass of writeSlips() shares out the lines.
    struct Slip {
        int day = 0;     // days after kFirstDay
        int second = 0;  // time of saving within the day
        int kind = 0;
        int lines = 0;
    };

    explicit State(quint64 seed) : rng(seed) {}

    BenchRandom rng;
    QVector<qint32> branches;
    QHash<qint32, QVector<qint32>> staffOfBranch;
    // The reverse of staffOfBranch, from which a slip's branch is found by its staff member.
    QHash<qint32, qint32> branchOfStaff;
    QVector<qint32> categories;  // U_CODE per BenchWords::categories() index
    QVector<Partner> partners;
    QVector<int> customers;  // indexes into partners
    QVector<int> suppliers;
    QVector<Product> products;
    QHash<qint32, QVector<int>> productsOfSupplier;  // supplier code -> indexes into products
    QHash<qint32, QString> moneyNames;
};

BenchCompanyGenerator::BenchCompanyGenerator(double scale, quint64 seed)
    : scale_(scale), seed_(seed), s_(std::make_unique<State>(seed)) {}

BenchCompanyGenerator::~BenchCompanyGenerator() = default;

// Scale 1 gives 200,000 slips. Scale 0.0001 would give 20 and is raised to 50; linesFor() has the
// floor 250, so five lines to a slip hold at the smallest size too.
qint64 BenchCompanyGenerator::slipsFor(double scale) {
    return qMax<qint64>(50, std::llround(200000 * scale));
}

qint64 BenchCompanyGenerator::linesFor(double scale) {
    return qMax<qint64>(250, std::llround(1000000 * scale));
}

// The first step that fails ends the run with false, and parts committed before it stay in the
// database. progress may be an empty function, which say() tests before calling it.
bool BenchCompanyGenerator::generate(const std::function<void(const QString&)>& progress) {
    auto say = [&](const QString& text) {
        if (progress) progress(text);
    };
    say(QStringLiteral("tables"));
    if (!createTables()) return false;
    say(QStringLiteral("branches, staff, categories"));
    if (!writeMasters()) return false;
    say(QStringLiteral("customers and suppliers"));
    if (!writeCustomers()) return false;
    say(QStringLiteral("products"));
    if (!writeProducts()) return false;
    say(QStringLiteral("prices and opening stock"));
    if (!writePrices() || !writeOpeningStock()) return false;
    if (!writeSlips(progress)) return false;
    say(QStringLiteral("index statistics"));
    return takeStatistics();
}

bool BenchCompanyGenerator::takeStatistics() {
    // A server refreshes its index statistics in the background after a bulk load;
    // until then it can plan by the counts of an almost empty table. The benchmarks
    // measure a settled company, so the statistics are taken now.
    if (QUBRAdbConnection().driverName() == QLatin1String("QSQLITE")) return true;
    // One statement per registered table; the first that fails ends the step, and with it
    // generate().
    for (const MSTregisteredTable& t : MSTtableRegistry::tables())
        if (QUBRA_SYS_DBsqlExecute(QStringLiteral("analyze table ") + t.schema->table()).failed())
            return false;
    return true;
}

bool BenchCompanyGenerator::createTables() {
    // The order of a new company's creation; branches come before staff, whose
    // default rows are made per branch.
    // The generator writes its own staff.
    for (const MSTregisteredTable& t : MSTtableRegistry::tables()) {
        // Each table gets a creation object of its own and is committed before the next one
        // starts, so a later table can build on the rows of an earlier one. For the staff table
        // the second argument is false, which leaves its rows to writeMasters().
        MSTtableCreation creation;
        QUBRAresult r;
        if (t.withDefaults)
            r = creation.createWithDefaults(*t.withDefaults(), t.schema != &MSTstaff::tableSchema());
        else
            r = creation.create(*t.schema);
        if (r.failed() || creation.commit().failed()) return false;
    }
    // A count(*) returns one row even for an empty table, so recordCount == 1 says that the select
    // on the slip table worked, not that a slip exists.
    MSThead probe;
    probe.searchData(QStringLiteral("count(*)"), QString());
    return probe.recordCount == 1;
}

bool BenchCompanyGenerator::writeMasters() {
    State& s = *s_;
    QUBRAtransaction tx;
    MSTshiten branches;
    bool failed = false;
    // Failures are gathered in failed instead of ending the loop. The return at the end then
    // leaves out the commit, as && does not evaluate its right side.
    for (const auto& [no, name] : {std::pair(2, "大阪支店"), std::pair(3, "名古屋営業所")}) {
        DMSTshiten branch;
        branch.No = no;
        branch.Name = QString::fromUtf8(name);
        failed |= branches.insertRecord(branch).failed();
    }
    // The branches are read back rather than remembered from the inserts, so the list also holds
    // those already in the table, and their U_CODE values are the stored ones. Ordering by no
    // fixes the positions from which the random draws pick.
    branches.searchData(QString(), QStringLiteral("order by no"));
    for (int i = 0; i < branches.recordCount; ++i) s.branches << branches.dat[i].U_CODE;

    MSTstaff staff;
    for (const qint32 branch : s.branches) {
        // The first branch by number gets six people, the others four. first() is only reached
        // inside the loop, so an empty list does no harm here.
        const int people = branch == s.branches.first() ? 6 : 4;
        for (int n = 1; n <= people; ++n) {
            DMSTstaff person;
            person.NoInShiten = n;
            person.Name = BenchWords::person(s.rng).name;
            person.shitenU_CODE = branch;
            failed |= staff.insertRecord(person).failed();
        }
    }
    // Read back in key order, so that the same rows give the same lists and a random position
    // meets the same person on each run. Both maps are filled from the one pass and so agree with
    // each other.
    staff.searchData(QString(), QStringLiteral("order by U_CODE"));
    for (int i = 0; i < staff.recordCount; ++i) {
        s.staffOfBranch[staff.dat[i].shitenU_CODE] << staff.dat[i].U_CODE;
        s.branchOfStaff[staff.dat[i].U_CODE] = staff.dat[i].shitenU_CODE;
    }

    MSTcatProd categories;
    int count = 0;
    const BenchWords::Category* list = BenchWords::categories(count);
    for (int i = 0; i < count; ++i) {
        DMSTcatProd category;
        category.No = list[i].no;
        category.Name = QString::fromUtf8(list[i].name);
        const QUBRAresult done = categories.insertRecord(category);
        failed |= done.failed();
        // The key is appended after a failed insert as well, so that the positions keep matching
        // the BenchWords list, by which writeProducts() looks them up.
        s.categories << qint32(done.key());
    }

    MSTcatMoney money;
    money.searchData(QString(), QStringLiteral("order by U_CODE"));
    // On a receipt or payment line the product code is a U_CODE of this table, and the line takes
    // its name from here.
    for (int i = 0; i < money.recordCount; ++i) s.moneyNames[money.dat[i].U_CODE] = money.dat[i].name;
    return !failed && tx.commit().ok();
}

bool BenchCompanyGenerator::writeCustomers() {
    State& s = *s_;
    // Scale 1 gives 5,000 partners; scale 0.001 would give 5 and is raised to 10.
    const int count = qMax(10, int(std::lround(5000 * scale_)));
    // A value's share is the number of times it stands in the list: three of the eight entries are
    // 31, so about 37 % of the partners close at the end of the month.
    static const int kLimitDays[] = {31, 31, 31, 20, 20, 25, 15, 10};
    static const int kIncomeDays[] = {31, 31, 10, 25, 20};
    QHash<qint32, int> numberInBranch;
    MSTcust table;
    QUBRAtransaction tx;
    auto insert = table.writer(MSTrecordWriter<DMSTcust>::Mode::Insert);
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        const BenchWords::Partner who = BenchWords::partner(s.rng);
        const BenchWords::Address where = BenchWords::address(s.rng);
        State::Partner p;
        // One roll decides both roles, so no partner is left without one: 40 is a customer only,
        // 60 is both, 80 is a supplier only.
        const int role = s.rng.between(0, 99);
        p.customer = role < 70;  // 55 % customers only, 15 % both, 30 % suppliers only
        p.supplier = role >= 55;
        p.branch = s.branches[s.rng.skewed(s.branches.size())];
        // The staff member comes from the partner's own branch. writeSlips() relies on this when
        // it derives a goods slip's branch from the staff member.
        const QVector<qint32>& staff = s.staffOfBranch[p.branch];
        p.staff = staff[s.rng.between(0, staff.size() - 1)];
        p.limitDay = s.rng.pick(kLimitDays);
        p.incomeMonth = s.rng.chance(0.8) ? 1 : 2;
        p.incomeDay = s.rng.pick(kIncomeDays);
        // Four in five get 0, and the rest share 1 and 2 evenly. The second draw is made only for
        // that rest, so a change of the odds also shifts the draws that follow it.
        p.taxCalc = s.rng.chance(0.8) ? 0 : s.rng.between(1, 2);
        p.sLimitDay = s.rng.pick(kLimitDays);
        p.payMonth = s.rng.chance(0.7) ? 1 : 2;
        p.payDay = s.rng.pick(kIncomeDays);
        p.sTaxCalc = s.rng.chance(0.8) ? 0 : s.rng.between(1, 2);

        DMSTcust c;
        c.name = who.name;
        c.yomikana = who.kana;
        c.FLGcompany = who.company;
        c.tantoName = who.contact;
        c.tantoYakusyoku = who.contactTitle;
        c.addzip1 = where.zip1;
        c.addzip2 = where.zip2;
        c.add1 = where.add1;
        c.add2 = where.add2;
        c.add3 = where.add3;
        c.addTel = where.tel;
        c.addFax = where.fax;
        c.shitenU_CODE = p.branch;
        c.NoInShiten = ++numberInBranch[p.branch];
        c.staffU_CODE = p.staff;
        // Must run before the name is copied to p, because the slips write p.name beside the
        // partner's code and it should be the name as stored.
        c.makeCorrectData();
        p.name = c.name;
        const int pricePattern = s.rng.chance(0.9) ? 1 : 0;
        // The draws keep the order they always had, so a seed gives the same company.
        c.FLGdmNG = s.rng.chance(0.05);
        c.memorialDate = kNoDateTime;
        c.SHflag = p.supplier;
        c.SHlimitDay = p.sLimitDay;
        c.SHpayMonth = p.payMonth;
        c.SHpayDay = p.payDay;
        // The amount is drawn only for a supplier whose coin toss succeeds, in steps of 1,000 up
        // to 300,000. The && and the ?: decide how many draws are made, so rewriting the
        // expression can change the partners after this one for the same seed.
        c.SHstartMoney1 = p.supplier && s.rng.chance(0.5) ? s.rng.between(1, 300) * 1000 : 0;
        c.SHtaxCalc = p.sTaxCalc;
        c.SHtaxRise = p.sTaxRise;
        c.URflag = p.customer;
        c.URflgPrintBill = p.customer;
        c.URflgSellTEIKA = pricePattern == 1;
        c.URlimitDay = p.limitDay;
        c.URincomeMonth = p.incomeMonth;
        c.URincomeDay = p.incomeDay;
        c.URstartMoney1 = p.customer && s.rng.chance(0.5) ? s.rng.between(1, 500) * 1000 : 0;
        c.URtaxCalc = p.taxCalc;
        c.URtaxRise = p.taxRise;
        c.URpricePat = pricePattern;
        c.URpriceRatio = pricePattern == 1 ? 1.0 : 0.0;
        // Marks the customer as still to be recalculated from the start; checkKeys() reports those
        // that carry another date.
        c.X_updateDate = kDirtyFromStartTime;
        c.X_updateDateStart = kNoDateTime;
        const QUBRAresult done = insert.write(c);
        failed |= done.failed();
        p.code = qint32(done.key());
        // The size before the append is the position this partner is about to get, so both lists
        // must be filled before partners grows.
        if (p.customer) s.customers << s.partners.size();
        if (p.supplier) s.suppliers << s.partners.size();
        s.partners << p;
    }
    counts_.customers = count;
    return !failed && tx.commit().ok();
}

bool BenchCompanyGenerator::writeProducts() {
    State& s = *s_;
    const int count = qMax(20, int(std::lround(20000 * scale_)));
    QHash<qint32, int> numberInCategory;
    // Twenty thousand single inserts take half a minute on the server: the rows go
    // in bulk, with the columns the table class writes and its stamp of the moment.
    const QString now = MSTtableBase::nowText();
    QUBRAtransaction tx;
    // The names here and the values given to insert.add() match by position only, 35 of each. A
    // column added or moved in one list needs the same change in the other, or values land in the
    // wrong columns.
    BenchBulkInsert insert(
        MSTprod::tableSchema().table(),
        QStringLiteral("FLGbuai,FLGdaichoDSP,FLGdaichoPRT,FLGjyoudai,FLGretire,FLGsyukka,FLGtanaoroshiDSP,"
                       "FLGtanaoroshiPRT,kataban,name,yomikana,shortName,memo,unitU_CODE,ZAIKOstartNum,"
                       "NoInPCAT,PcatU_CODE,PcatU_CODE2,PcatU_CODE3,PcatU_CODE4,ScustU_CODE,Sprice,StaxRise,"
                       "Uprice1,Uprice2,UtaxRise,X_longProdNum,X_shortProdNum,X_updateDate,"
                       "X_updateDateStart,X_searchStr,FLGnoNEBIKIforPOS,U_CODE,DATEcreate,DATEmodify")
            .split(u','));
    for (int i = 0; i < count; ++i) {
        const BenchWords::Product w = BenchWords::product(s.rng, i);
        State::Product p;
        // suppliers holds positions, hence the lookup in two stages: the draw gives a place in
        // suppliers, that gives a partner, and the partner gives the code. writeCustomers() must
        // have run, or there is nothing to draw from.
        p.supplier = s.partners[s.suppliers[s.rng.skewed(s.suppliers.size())]].code;
        p.unit = w.unit;
        p.price = w.listPrice;
        p.cost = w.cost;
        p.taxKind = 1;

        DMSTprod d;
        d.Name = w.name;
        d.kataban = w.kataban;
        d.yomikana = w.kana;
        d.PcatU_CODE = s.categories[w.category];
        d.NoInPCAT = ++numberInCategory[d.PcatU_CODE];
        // Called once the name, kataban, category and number are set and before the insert reads
        // the shortened and X_ fields, which are not assigned here.
        d.makeCorrectData();
        p.name = d.Name;
        p.kataban = d.kataban;
        const bool retired = s.rng.chance(0.03);
        // The codes are given out here as 1, 2, 3 and so on and written to U_CODE, so prices,
        // stock and slips can refer to a product without reading its key back from a bulk insert.
        // This needs a product table without rows of its own.
        p.code = i + 1;
        insert.add({false,
                    true,
                    true,
                    false,
                    retired,
                    true,
                    true,
                    true,
                    d.kataban,
                    d.Name,
                    d.yomikana,
                    d.shortName,
                    QString(),
                    p.unit,
                    0,
                    d.NoInPCAT,
                    d.PcatU_CODE,
                    0,
                    0,
                    0,
                    p.supplier,
                    p.cost,
                    p.taxKind,
                    p.price,
                    std::round(p.price * 0.9),
                    p.taxKind,
                    d.X_longProdNum,
                    d.X_shortProdNum,
                    kDirtyFromStart,
                    kNoDate,
                    d.X_searchStr,
                    false,
                    p.code,
                    now,
                    now});
        // Takes the position before the product is appended, as with the partners.
        s.productsOfSupplier[p.supplier] << s.products.size();
        s.products << p;
    }
    counts_.products = count;
    // The result of each add() is left unread above, because a failure stays recorded and flush()
    // returns it. flush() must come before the commit, or the last incomplete batch would be
    // missing from it.
    return insert.flush() && tx.commit().ok();
}

bool BenchCompanyGenerator::writePrices() {
    State& s = *s_;
    const QString stamp = dateText(kFirstDay, 9 * 3600);
    QUBRAtransaction tx;
    BenchBulkInsert insert(MSTprice::tableSchema().table(),
                           {QStringLiteral("DATEcreate"), QStringLiteral("DATEmodify"),
                            QStringLiteral("price"), QStringLiteral("U_CODEc"), QStringLiteral("U_CODEp")});
    // A tenth of the customers have prices of their own for some of the products they buy.
    for (const int c : s.customers) {
        if (!s.rng.chance(0.1)) continue;
        QVector<int> chosen;
        const int n = s.rng.between(5, 30);
        for (int k = 0; k < n; ++k) {
            const int p = s.rng.skewed(s.products.size());
            // A product drawn twice is passed over and not drawn again, so a customer has at most
            // one price for a product and may end up with fewer than n prices.
            if (chosen.contains(p)) continue;
            chosen << p;
            // Between 80 % and 95 % of the list price, rounded to a whole amount: 1,980 at 87 % is
            // 1,722.6 and becomes 1,723.
            const double price = std::round(s.products[p].price * double(s.rng.between(80, 95)) / 100.0);
            insert.add({stamp, stamp, price, s.partners[c].code, s.products[p].code});
        }
    }
    const bool ok = insert.flush();
    // Read after flush(), so the rows of the last incomplete batch are counted too.
    counts_.prices = insert.rowsWritten();
    return ok && tx.commit().ok();
}

bool BenchCompanyGenerator::writeOpeningStock() {
    State& s = *s_;
    const QString stamp = dateText(kFirstDay, 9 * 3600);
    QUBRAtransaction tx;
    BenchBulkInsert insert(
        MSTmotoPfirst::tableSchema().table(),
        {QStringLiteral("DATEcreate"), QStringLiteral("DATEmodify"), QStringLiteral("prodU_CODE"),
         QStringLiteral("shitenU_CODE"), QStringLiteral("no")});
    // Some 70 % of the pairs of product and branch get a row, the others have none rather than a
    // zero. Products above 5,000 start with 20 pieces at most, cheaper ones with up to 300.
    for (const State::Product& p : s.products)
        for (const qint32 branch : s.branches)
            if (s.rng.chance(0.7))
                insert.add({stamp, stamp, p.code, branch, s.rng.between(1, p.price > 5000 ? 20 : 300)});
    const bool ok = insert.flush();
    counts_.openingStock = insert.rowsWritten();
    return ok && tx.commit().ok();
}

// Works in two stages. First all slips are planned in memory, with kind, time and number of lines,
// and sorted by time; then they are written in that order, so that codes and slip numbers rise
// with the time of saving.
bool BenchCompanyGenerator::writeSlips(const std::function<void(const QString&)>& progress) {
    State& s = *s_;
    BenchRandom& rng = s.rng;
    const qint64 slipCount = slipsFor(scale_);
    const qint64 lineCount = linesFor(scale_);
    // From 2024-04-01 to 2026-04-01 there are 730 days, so day runs from 0 to 729.
    const int days = int(kFirstDay.daysTo(kFirstDay.addMonths(kMonths)));

    // Kinds by share: sales, purchases, receipts, payments, estimates, orders, purchase orders.
    static const int kKindShare[][2] = {{4, 40}, {6, 15}, {5, 15}, {7, 8}, {1, 8}, {2, 8}, {3, 6}};
    QVector<State::Slip> slips(slipCount);
    qint64 moneyLines = 0;
    int goodsSlips = 0;
    for (State::Slip& slip : slips) {
        // The shares add up to 100, so each roll finds a kind. A roll of 58 loses 40 for sales and
        // 15 for purchases, and the remaining 3 is below 15: a receipt.
        int roll = rng.between(0, 99);
        for (const auto& [kind, share] : kKindShare) {
            if (roll < share) {
                slip.kind = kind;
                break;
            }
            roll -= share;
        }
        int day = rng.between(0, days - 1);
        if (kFirstDay.addDays(day).dayOfWeek() == 7) ++day;  // no business on Sundays
        // If the last day were a Sunday, the step forward would leave the period; two days back is
        // then the Saturday before.
        if (day >= days) day -= 2;
        slip.day = day;
        slip.second = rng.between(9 * 3600, 19 * 3600 - 1);
        // Receipts and payments get their lines at once, one for the money and in a fifth of the
        // cases a second for a fee. What they use up is taken off the total before the goods slips
        // share it.
        if (slip.kind == 5 || slip.kind == 7) {
            slip.lines = rng.chance(0.8) ? 1 : 2;
            moneyLines += slip.lines;
        } else {
            ++goodsSlips;
        }
    }
    // The goods slips share the rest of the lines, one at least and 30 at most each.
    const qint64 goodsLines = qMax<qint64>(goodsSlips, lineCount - moneyLines);
    // At scale 1 about 154,000 goods slips share some 945,000 lines, which gives a mean of 6. The
    // qMax avoids a division by zero.
    const int mean = int(goodsLines / qMax(1, goodsSlips));
    qint64 given = 0;
    for (State::Slip& slip : slips)
        if (slip.lines == 0) {
            // The range 1 to 2 * mean - 1 is centred on the mean, for 6 from 1 to 11. goodsLines
            // is at least goodsSlips, so with goods slips present the mean is 1 or more and the
            // range is valid.
            slip.lines = qBound(1, rng.between(1, 2 * mean - 1), 30);
            given += slip.lines;
        }
    // The random shares seldom meet the total exactly, also because the mean was cut to a whole
    // number. Randomly picked goods slips therefore gain or lose one line at a time until the sum
    // fits, within the limits of 1 and 30.
    while (given != goodsLines) {
        State::Slip& slip = slips[rng.between(0, int(slips.size()) - 1)];
        if (slip.kind == 5 || slip.kind == 7) continue;
        if (given < goodsLines && slip.lines < 30) {
            ++slip.lines;
            ++given;
        } else if (given > goodsLines && slip.lines > 1) {
            --slip.lines;
            --given;
        }
    }
    // The stable sort leaves slips of the same second in the order they were drawn, so equal times
    // do not make the result depend on the library's sort.
    std::stable_sort(slips.begin(), slips.end(), [](const State::Slip& a, const State::Slip& b) {
        return a.day != b.day ? a.day < b.day : a.second < b.second;
    });

    // The order must match the values passed to heads->add() below, 34 of each; nothing compares
    // the names with the values.
    const QStringList headColumns = {QStringLiteral("DATEcreate"),     QStringLiteral("DATEmodify"),
                                     QStringLiteral("U_CODE"),         QStringLiteral("Dcat"),
                                     QStringLiteral("DnoFree"),        QStringLiteral("cust1U_CODE"),
                                     QStringLiteral("cust1Name"),      QStringLiteral("cust2U_CODE"),
                                     QStringLiteral("cust2Name"),      QStringLiteral("date1"),
                                     QStringLiteral("date2"),          QStringLiteral("date3"),
                                     QStringLiteral("staff1U_CODE"),   QStringLiteral("staff2U_CODE"),
                                     QStringLiteral("staff3U_CODE"),   QStringLiteral("kenmei"),
                                     QStringLiteral("memo"),           QStringLiteral("price1"),
                                     QStringLiteral("price2"),         QStringLiteral("price3"),
                                     QStringLiteral("taxCalc"),        QStringLiteral("taxRise"),
                                     QStringLiteral("taxRate"),        QStringLiteral("printPaperType"),
                                     QStringLiteral("FLGuniqueIP"),    QStringLiteral("uniqueIPu_code"),
                                     QStringLiteral("FLGtimeOut"),     QStringLiteral("FLGpostedAccount"),
                                     QStringLiteral("X_no"),           QStringLiteral("X_Dno"),
                                     QStringLiteral("X_profit"),       QStringLiteral("X_FLGinvalidData"),
                                     QStringLiteral("X_shitenU_CODE"), QStringLiteral("X_SearchStr")};
    // The same holds for these 28 columns and the values of rows.append().
    const QStringList lineColumns = {QStringLiteral("DATEcreate"),
                                     QStringLiteral("DATEmodify"),
                                     QStringLiteral("U_U_CODE"),
                                     QStringLiteral("shitenU_CODE"),
                                     QStringLiteral("no"),
                                     QStringLiteral("custU_CODE"),
                                     QStringLiteral("custU_CODE2"),
                                     QStringLiteral("prodU_CODE"),
                                     QStringLiteral("prodKataban"),
                                     QStringLiteral("prodName"),
                                     QStringLiteral("prodTanka"),
                                     QStringLiteral("prodGenka"),
                                     QStringLiteral("prodCount"),
                                     QStringLiteral("prodCount2"),
                                     QStringLiteral("prodUnit"),
                                     QStringLiteral("prodPrice"),
                                     QStringLiteral("prodTaxS"),
                                     QStringLiteral("prodTaxU"),
                                     QStringLiteral("prodTax"),
                                     QStringLiteral("prodMemo"),
                                     QStringLiteral("FLGlastMeisai"),
                                     QStringLiteral("PreStageU_CODE"),
                                     QStringLiteral("X_prodPriceForTax"),
                                     QStringLiteral("X_Dcat"),
                                     QStringLiteral("X_Ddate"),
                                     QStringLiteral("X_profit"),
                                     QStringLiteral("X_searchStr"),
                                     QStringLiteral("X_Dno")};
    // Looked up by name, because the tax of a sale's or purchase's line is replaced in the
    // finished row, and the position should follow the list if that changes.
    const int taxColumn = int(lineColumns.indexOf(QStringLiteral("prodTax")));

    static const int kMoneyKinds[][2] = {{3, 60}, {1, 20}, {4, 10}, {2, 10}};  // 振込, 現金, 手形, 小切手
    static const int kFees[] = {330, 440, 660, 770};
    // The year 2024 and kind 4 make the key 20244, so each kind counts from 1 again in every
    // calendar year. checkKeys() tests this rule.
    QHash<int, int> numbers;  // year * 10 + kind -> last X_no
    // 2026-02-01. Slips before this day count as posted, those of the last two months as still
    // open.
    const QDate lastPosted = kFirstDay.addMonths(kMonths - 2);

    qint32 code = 0;
    qint64 written = 0;
    QHash<qint32, qint32> lastOrderOf;  // customer -> the latest order received from them
    qint32 lastOrder = 0;
    // Held by pointer, so that the transaction and both inserts can be ended and started afresh in
    // the middle of the loop.
    auto tx = std::make_unique<QUBRAtransaction>();
    auto heads = std::make_unique<BenchBulkInsert>(MSThead::tableSchema().table(), headColumns);
    auto lines = std::make_unique<BenchBulkInsert>(MSTmeisai::tableSchema().table(), lineColumns);
    bool failed = false;
    for (const State::Slip& slip : slips) {
        // The code is the slip's U_CODE, running from 1 without gaps. The lines carry it as
        // U_U_CODE, so no key has to be read back from the bulk insert.
        ++code;
        const QDate date = kFirstDay.addDays(slip.day);
        const QString created = dateText(date, slip.second);
        // One slip in five was changed one minute to two hours after saving. The latest saving is
        // 18:59:59, so the change falls on the same day; the qMin holds that limit should the
        // hours be altered.
        const QString modified =
            rng.chance(0.2) ? dateText(date, qMin(slip.second + rng.between(60, 7200), 86399)) : created;
        const QString day = dateText(date);
        const int kind = slip.kind;
        const int number = ++numbers[date.year() * 10 + kind];
        // The 17th slip of its kind in 2024 is shown as 24-00017. checkKeys() builds the same
        // text, so the two formats must change together.
        const QString dno = QStringLiteral("%1-%2")
                                .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                                .arg(number, 5, 10, QLatin1Char('0'));
        const bool selling = kind == 1 || kind == 2 || kind == 4 || kind == 5;
        const QVector<int>& side = selling ? s.customers : s.suppliers;
        const State::Partner& partner = s.partners[side[rng.skewed(side.size())]];
        // Estimates, orders and sales go to another customer's address in about a tenth of the
        // cases. The random pick can hit the partner itself, which is then simply the normal case.
        const State::Partner& delivery = (kind <= 2 || kind == 4) && rng.chance(0.1)
                                             ? s.partners[s.customers[rng.between(0, s.customers.size() - 1)]]
                                             : partner;
        const bool money = kind == 5 || kind == 7;
        const qint32 staff1 = money ? 0 : partner.staff;
        const QVector<qint32>& desk = s.staffOfBranch[partner.branch];
        const qint32 staff3 = desk[rng.between(0, desk.size() - 1)];
        // A money slip has no staff1, so its branch comes from staff3. Both people belong to the
        // partner's branch, so either way gives the same one.
        const qint32 branch = s.branchOfStaff.value(money ? staff3 : staff1);
        const QString subject = money ? QString() : BenchWords::subject(rng);
        const QString memo = BenchWords::memo(rng);

        // Every third sales slip of a customer with an order, and every fourth purchase
        // slip, is booked against an order. No random number is drawn for it, so every
        // other figure of the company stays as it was.
        qint32 against = 0;
        // value() returns 0 for a customer without an order so far, and 0 means booked against
        // nothing. As the slips come in time order, the order found was saved no later than this
        // slip and has a lower code.
        if (kind == 4 && code % 3 == 0) against = lastOrderOf.value(partner.code);
        if (kind == 6 && code % 4 == 0) against = lastOrder;
        if (kind == 2) {
            lastOrderOf[partner.code] = code;
            lastOrder = code;
        }

        double total = 0, tax = 0, profit = 0;
        // A sale's and a purchase's taxes are worked out by the slips' own rule once all
        // their lines are known; the lines wait for them.
        const bool taxed = kind == 4 || kind == 6;
        const int rise = kind == 4 ? partner.taxRise : partner.sTaxRise;
        const int rounding = kind == 4 ? partner.taxCalc : partner.sTaxCalc;
        QVector<QVariantList> rows;
        // Holds one entry per row and in the same order, so that the computed taxes can be put
        // back by position.
        QVector<DMSTmeisai> forTax;
        for (int n = 1; n <= slip.lines; ++n) {
            DMSTmeisai line;
            qint32 product = 0, unit = 0, second = 0;
            double unitPrice = 0, cost = 0, count = 1, lineTax = 0, lineProfit = 0;
            int taxKind = 0;
            if (money) {
                // Drawn for the second line as well, although its category is then set to the fee.
                // Leaving the draw out there would change the rest of the company for the same
                // seed.
                int roll = rng.between(0, 99);
                product = 3;
                for (const auto& [category, share] : kMoneyKinds) {
                    if (roll < share) {
                        product = category;
                        break;
                    }
                    roll -= share;
                }
                // The first line is the money itself, 5,000 to 1,500,000 in steps of 1,000; the
                // second is one of the fees.
                unitPrice = n == 1 ? double(rng.between(5, 1500) * 1000) : double(rng.pick(kFees));
                if (n == 2) product = 6;  // 振込手数料
                line.prodName = s.moneyNames.value(product);
            } else {
                // The draw over all products is the choice for sales and also the fallback for a
                // supplier to whom no product was assigned. For purchases it is replaced by one of
                // the supplier's own products where there are some.
                int index = rng.skewed(s.products.size());
                if (!selling) {
                    const QVector<int>& own = s.productsOfSupplier.value(partner.code);
                    if (!own.isEmpty()) index = own[rng.between(0, own.size() - 1)];
                }
                const State::Product& p = s.products[index];
                product = p.code;
                unit = p.unit;
                line.prodName = p.name;
                line.prodKataban = p.kataban;
                // The selling kinds use the list price, the buying kinds the cost, so the profit
                // of a purchase line comes out as 0.
                unitPrice = selling ? p.price : p.cost;
                cost = p.cost;
                count = p.price >= 10000 ? rng.between(1, 3) : rng.between(1, 50);
                taxKind = p.taxKind;
                if (kind == 1) second = p.supplier;
                // Needs the name and kataban set above; the row takes these and X_searchStr from
                // line afterwards.
                line.makeCorrectData();
            }
            const double amount = unitPrice * count;
            if (!money) {
                // Rounded down line by line, so 1,055 gives 105. This figure stays on estimates,
                // orders and purchase orders, while for sales and purchases it is overwritten
                // below.
                lineTax = std::floor(amount * kTaxRate);
                lineProfit = (unitPrice - cost) * count;
            }
            total += amount;
            tax += lineTax;
            profit += lineProfit;
            if (taxed) {
                // Gives the rule the amount, cost, count and tax kind. slipsWithOtherTax() fills
                // the same four fields from the stored lines; if one side gets another field, the
                // other needs it too, or the check may report differences.
                DMSTmeisai t;
                t.prodPrice = QUBRAcurrency::fromDouble(amount);
                t.prodGenka = QUBRAcurrency::fromDouble(cost);
                t.prodCount = QUBRAcurrency::fromDouble(count);
                t.prodTaxU = money ? 0 : taxKind;
                forTax << t;
            }
            rows.append({created,
                         modified,
                         code,
                         branch,
                         double(n),
                         partner.code,
                         second,
                         product,
                         line.prodKataban,
                         line.prodName,
                         unitPrice,
                         cost,
                         count,
                         0.0,
                         unit,
                         amount,
                         money ? 0 : taxKind,
                         money ? 0 : taxKind,
                         lineTax,
                         QString(),
                         n == slip.lines,
                         against,
                         money ? 0.0 : amount,
                         kind,
                         day,
                         lineProfit,
                         line.X_searchStr,
                         dno});
        }
        // computeLines() returns the slip's tax and leaves each line's share in prodTax of forTax,
        // from where it goes into the waiting rows. The lines are added only after this step,
        // since a queued row can no longer be corrected.
        if (taxed) {
            const SlipRules::Totals t =
                SlipRules::computeLines(forTax, taxRate(), PostingUnit(rise), RoundingCode(rounding));
            tax = double(t.tax);
            for (int i = 0; i < rows.size(); ++i) rows[i][taxColumn] = forTax[i].prodTax.toDouble();
        }
        for (const QVariantList& row : rows) failed |= !lines->add(row);

        // Dates, prices and the search key as each kind's window stores them.
        QVariant date2, date3, price2, price3, taxCalc, taxRise, taxRate, profitValue, timeOut, posted;
        QVariant cust2, cust2Name, paperType, uniqueIP, uniqueCode, dnoFree;
        const bool goods = !money;
        if (kind == 4) {
            // A sale of 2024-04-21 with closing day 20, one month and day 31 closes on 2024-05-20
            // and is due on 2024-06-30.
            const QDate closing = closingDate(date, partner.limitDay);
            date2 = dateText(closing);
            date3 = dateText(dayOfMonth(closing.addMonths(partner.incomeMonth), partner.incomeDay));
        } else if (kind == 6) {
            const QDate closing = closingDate(date, partner.sLimitDay);
            date2 = dateText(closing);
            date3 = dateText(dayOfMonth(closing.addMonths(partner.payMonth), partner.payDay));
        } else if (money) {
            date2 = dateText(closingDate(date, kind == 5 ? partner.limitDay : partner.sLimitDay));
            date3 = day;
        }
        // The slip keeps the rounding and posting codes that its tax was computed with, because
        // slipsWithOtherTax() reads them from the slip and not from the partner.
        if (kind == 4 || kind == 6) {
            price2 = tax;
            price3 = total + tax;
            taxCalc = rounding;
            taxRise = rise;
            taxRate = kTaxRate;
        } else if (money) {
            price2 = 0.0;
            price3 = total;
            taxCalc = 0;
            taxRise = 0;
            taxRate = 0.0;
        }
        if (kind <= 4) profitValue = profit;
        // For the first three kinds the flag is drawn at random, and only for days before
        // lastPosted; the && keeps later slips from using up a draw.
        if (kind <= 3) timeOut = date < lastPosted && rng.chance(0.7);
        if (kind >= 4) posted = date < lastPosted;
        // The parts stand in a fixed order, for example /24-00017/name/delivery/memo/subject, with
        // one more slash for a sale. The delivery name is there only for the kinds that have one.
        QString key = u'/' + dno + u'/' + partner.name;
        if (kind <= 2 || kind == 4) {
            cust2 = delivery.code;
            cust2Name = delivery.name;
            key += u'/' + delivery.name;
        }
        key += u'/' + memo + u'/' + subject;
        if (kind == 4) {
            paperType = rng.between(0, 7);  // any of the plain-paper layouts
            uniqueIP = false;
            dnoFree = QString();
            key += u'/';
        }
        if (kind == 5) uniqueCode = 0;
        // Values in the order of headColumns. staff1 is written twice, for staff1U_CODE and
        // staff2U_CODE, and is 0 on money slips; price1 is rounded to a whole amount for the first
        // three kinds.
        failed |= !heads->add({created,
                               modified,
                               code,
                               kind,
                               dnoFree,
                               partner.code,
                               partner.name,
                               cust2,
                               cust2Name,
                               day,
                               date2,
                               date3,
                               goods ? staff1 : 0,
                               goods ? staff1 : 0,
                               staff3,
                               subject,
                               memo,
                               kind <= 3 ? std::round(total) : total,
                               price2,
                               price3,
                               taxCalc,
                               taxRise,
                               taxRate,
                               paperType,
                               uniqueIP,
                               uniqueCode,
                               timeOut,
                               posted,
                               number,
                               dno,
                               profitValue,
                               false,
                               branch,
                               QUBRAmakeSearchStr(key)});
        written += slip.lines;
        // Commit in parts, so the server's undo log stays small.
        if (code % 20000 == 0 || code == slips.size()) {
            // Both inserts are flushed and destroyed before the commit, so that a slip and its
            // lines fall into the same transaction. A failure of any add() since the last part
            // also ends the run here.
            failed |= !heads->flush() || !lines->flush();
            if (failed) return false;
            heads.reset();
            lines.reset();
            // A failed commit is noted only; the next part's check ends the run, or the return
            // value after the last part.
            failed |= tx->commit().failed();
            tx.reset();
            if (progress)
                progress(QStringLiteral("slips %1 of %2, lines %3").arg(code).arg(slips.size()).arg(written));
            // After the last part nothing new is opened, and the loop ends without touching the
            // empty pointers.
            if (code != slips.size()) {
                tx = std::make_unique<QUBRAtransaction>();
                heads = std::make_unique<BenchBulkInsert>(MSThead::tableSchema().table(), headColumns);
                lines = std::make_unique<BenchBulkInsert>(MSTmeisai::tableSchema().table(), lineColumns);
            }
        }
    }
    counts_.slips = slips.size();
    counts_.lines = written;
    return !failed;
}

// Returns the number of sales and purchases whose stored tax, on the slip or on one of its lines,
// differs from what SlipRules works out from the stored figures. A slip with several differences
// counts once.
qint64 BenchCompanyGenerator::slipsWithOtherTax() {
    qint64 wrong = 0;
    const QUBRArecordSet last = QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from TBLhead"));
    const qint64 top = last.RecordCount() == 1 ? last.IdxField(1).IntegerValue() : 0;
    // In parts of slips, so a large company is not read whole at once.
    const qint64 part = 20000;
    // Each part takes the codes above from up to and including from + part, so 1 to 20,000, then
    // 20,001 to 40,000. The limits are slip codes, not row counts, so no slip has its lines split
    // between two parts.
    for (qint64 from = 0; from < top; from += part) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral(
                "select h.U_CODE,h.taxRise,h.taxCalc,h.taxRate,h.price2,m.prodPrice,m.prodGenka,"
                "m.prodCount,m.prodTaxU,m.prodTax from TBLhead h join TBLmeisai m on m.U_U_CODE=h.U_CODE "
                "where h.Dcat in (4,6) and h.U_CODE>%1 and h.U_CODE<=%2 order by h.U_CODE")
                .arg(from)
                .arg(from + part));
        // Columns count from 0 here, in the order of the select, while IdxField() above counts
        // from 1. A change to the select list moves the numbers used below.
        auto field = [&rs](int row, int column) { return QUBRAfield(rs.row(row)[column], rs.localFile()); };
        const int n = rs.RecordCount();
        for (int i = 0; i < n;) {
            const qint64 slip = field(i, 0).IntegerValue();
            QVector<DMSTmeisai> lines;
            QVector<QUBRAcurrency> stored;
            int j = i;
            // Gathers the rows of one slip, which stand together thanks to the order by. The row
            // at i matches itself, so j ends beyond i and the outer loop moves on.
            for (; j < n && field(j, 0).IntegerValue() == slip; ++j) {
                DMSTmeisai line;
                line.prodPrice = field(j, 5).CurrencyValue();
                line.prodGenka = field(j, 6).CurrencyValue();
                line.prodCount = field(j, 7).CurrencyValue();
                line.prodTaxU = qint32(field(j, 8).IntegerValue());
                lines << line;
                stored << field(j, 9).CurrencyValue();
            }
            // Rounded to two decimals as in taxRate(), so that both computations start from the
            // same rate.
            const QUBRAcurrency rate =
                SlipRules::rounded(QUBRAcurrency::fromDouble(field(i, 3).DoubleValue()), 2);
            const SlipRules::Totals t =
                SlipRules::computeLines(lines, rate, PostingUnit(field(i, 1).IntegerValue()),
                                        RoundingCode(field(i, 2).IntegerValue()));
            bool same = field(i, 4).CurrencyValue() == QUBRAcurrency::fromWhole(t.tax);
            for (int k = 0; k < lines.size(); ++k) same = same && lines[k].prodTax == stored[k];
            wrong += !same;
            i = j;
        }
    }
    return wrong;
}

// Returns one text per fault, and an empty list when all the checks pass. It expects a freshly
// generated company: later work on the data could change the customers' marks, for instance, and
// would then be reported.
QStringList BenchCompanyGenerator::checkKeys() {
    QStringList faults;
    auto number = [&](const QString& sql) -> qint64 {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
        // A result without exactly one row gives -1, which expectZero() reports as a fault, so a
        // failed query is not mistaken for a count of zero.
        return rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : -1;
    };
    auto expectZero = [&](const QString& what, const QString& sql) {
        const qint64 n = number(sql);
        if (n != 0) faults << QStringLiteral("%1: %2").arg(what).arg(n);
    };
    expectZero(QStringLiteral("lines without their slip"),
               QStringLiteral("select count(*) from TBLmeisai m left join TBLhead h on h.U_CODE=m.U_U_CODE "
                              "where h.U_CODE is null"));
    // The inner join leaves out lines without a slip, which the check before has counted. The
    // partner's code is compared along with kind and number, since all three are copies of the
    // slip's values.
    expectZero(QStringLiteral("lines whose kind or number differ from their slip's"),
               QStringLiteral("select count(*) from TBLmeisai m join TBLhead h on h.U_CODE=m.U_U_CODE "
                              "where m.X_Dcat<>h.Dcat or m.X_Dno<>h.X_Dno or m.custU_CODE<>h.cust1U_CODE"));
    expectZero(QStringLiteral("lines without their partner"),
               QStringLiteral("select count(*) from TBLmeisai m left join TBLcust c on c.U_CODE=m.custU_CODE "
                              "where c.U_CODE is null"));
    // Kinds 5 and 7 are left out because their prodU_CODE holds a category of money and not a
    // product.
    expectZero(QStringLiteral("goods lines without their product"),
               QStringLiteral("select count(*) from TBLmeisai m left join TBLprod p on p.U_CODE=m.prodU_CODE "
                              "where m.X_Dcat not in (5,7) and p.U_CODE is null"));
    expectZero(QStringLiteral("slips without lines"),
               QStringLiteral("select count(*) from TBLhead h where not exists "
                              "(select 1 from TBLmeisai m where m.U_U_CODE=h.U_CODE)"));
    // Catches slips with no last line as well as those with several. The flag is compared with the
    // text 'true' or the literal true, depending on QUBRAdbFLGrealSQL.
    expectZero(QStringLiteral("slips whose lines have not exactly one last line"),
               QStringLiteral("select count(*) from TBLhead h where (select count(*) from TBLmeisai m "
                              "where m.U_U_CODE=h.U_CODE and m.FLGlastMeisai=") +
                   (QUBRAdbFLGrealSQL ? QStringLiteral("'true'") : QStringLiteral("true")) +
                   QStringLiteral(")<>1"));
    expectZero(
        QStringLiteral("opening stock of unknown products"),
        QStringLiteral("select count(*) from TBLmotoPfirst f left join TBLprod p on p.U_CODE=f.prodU_CODE "
                       "where p.U_CODE is null"));
    expectZero(QStringLiteral("customers not marked for recalculation"),
               QStringLiteral("select count(*) from TBLcust where X_updateDate<>'1902-01-01 00:00:00'"));

    // Numbers: per calendar year of saving and kind, 1 .. n, and the shown number made of them.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select Dcat,X_no,X_Dno,DATEcreate from TBLhead order by Dcat,DATEcreate,U_CODE"));
    QHash<qint64, QVector<int>> seen;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& row = rs.row(i);
        const int kind = row[0].toInt();
        const int no = row[1].toInt();
        const QString shown = row[2].toString();
        // The year comes from the time of saving, as in writeSlips(), where the slip's day and its
        // saving fall on the same date.
        const int year = row[3].toString().left(4).toInt();
        if (shown !=
            QStringLiteral("%1-%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(no, 5, 10, QLatin1Char('0')))
            faults << QStringLiteral("slip number %1 of kind %2 in %3").arg(shown).arg(kind).arg(year);
        seen[qint64(year) * 10 + kind] << no;
    }
    // Once sorted, the number at position i must be i + 1, which finds gaps and duplicates alike:
    // in 1, 2, 2, 4 the third place holds 2 instead of 3. The break leaves one message per year
    // and kind. The key is taken apart as it was built, so 20244 gives kind 4 and year 2024.
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        QVector<int> numbers = it.value();
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < numbers.size(); ++i)
            if (numbers[i] != i + 1) {
                faults << QStringLiteral("X_no of kind %1 in %2 not 1..%3")
                              .arg(it.key() % 10)
                              .arg(it.key() / 10)
                              .arg(numbers.size());
                break;
            }
    }

    // Each sale's and purchase's tax, and its lines', as the slips' own rule works them out.
    const qint64 wrongTax = slipsWithOtherTax();
    if (wrongTax != 0)
        faults
            << QStringLiteral("sales and purchase slips whose tax differs from the rule: %1").arg(wrongTax);

    // The program's own reading of the company.
    MSTversion version;
    version.searchData(QString(), QStringLiteral("order by U_CODE"));
    // The || keeps dat[0] from being read unless there is exactly one row. The number must follow
    // the schema version that createTables() writes.
    if (version.recordCount != 1 || version.dat[0].versionSerial != 78)
        faults << QStringLiteral("schema version");
    MSTdefParam settings;
    settings.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    if (settings.recordCount != 1) faults << QStringLiteral("settings row");
    return faults;
}

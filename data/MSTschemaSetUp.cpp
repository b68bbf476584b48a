#include "data/MSTschemaSetUp.h"

#include <functional>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "data/DMSTmeisai.h"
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
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTstaff.h"
#include "data/SlipKindTraits.h"
#include "data/MSTtableCreation.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRAtext.h"

namespace {

// The state of the step that runs: where it failed, and whether it stores its number.
struct StepContext {
    MSTschemaSetUp& setUp;
    int number;
    QString statement;
    QString error;
    bool bump = true;

    bool fail(const QString& what) {
        statement = what;
        error = QUBRAlastErrorText();
        return false;
    }
    bool fail(const QUBRAresult& r) {
        statement = r.statement();
        error = r.message();
        return false;
    }
    void rows(int done, int total) {
        if (setUp.host) setUp.host->rows(done, total);
    }
};

// Adding what is already there is the one failure a step passes over: the table
// creation before the steps makes every table in its current form, and a step
// repeated after an interrupted start meets what it added the first time.
bool alreadyExists(const QString& error) {
    const QString e = error.toLower();
    return e.contains(QLatin1String("duplicate column name")) ||
           e.contains(QLatin1String("duplicate key name")) ||
           (e.contains(QLatin1String("index ")) && e.contains(QLatin1String("already exists")));
}

bool run(StepContext& c, const QString& sql) {
    const QUBRAresult r = QUBRA_SYS_DBsqlExecute(sql);
    if (r.ok() || alreadyExists(r.message())) return true;
    return c.fail(r);
}

// A table object's write.
bool wrote(StepContext& c, const QUBRAresult& r, const QString& what) {
    if (r.ok()) return true;
    c.statement = what;
    c.error = r.message();
    return false;
}

QString nowText() {
    return MSTtableBase::nowText();
}

// One prepared update per row, with the values the row's index gives, reporting the
// progress; the first failure stops the step.
bool writeRows(StepContext& c, const QString& update, int total,
               const std::function<QVariantList(int)>& values) {
    QUBRApreparedStatement write(update);
    c.rows(0, total);
    for (int i = 0; i < total; ++i) {
        if (const QUBRAresult r = write.exec(values(i)); r.failed()) return c.fail(r);
        c.rows(i + 1, total);
    }
    c.rows(0, 0);
    return true;
}

// Step 2: the last line of every slip, by no and then U_CODE, carries the flag.
bool step2(StepContext& c) {
    MSTmeisai lines;
    if (!wrote(c, lines.updateData(QStringLiteral("FLGlastMeisai=false"), QStringLiteral("U_CODE>'0'")),
               QStringLiteral("update TBLmeisai set FLGlastMeisai=false")))
        return false;
    // Read in slip order and keep the last of each slip: one pass, no per-slip subquery.
    const QString sql = QStringLiteral("select U_U_CODE,U_CODE from TBLmeisai order by U_U_CODE,no,U_CODE");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    if (!rs.ok()) return c.fail(sql);
    QVector<qint64> last;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& row = rs.row(i);
        const bool slipEnds = i + 1 == rs.RecordCount() || rs.row(i + 1).at(0) != row.at(0);
        if (slipEnds) last << row.at(1).toLongLong();
    }
    const QString now = nowText();
    return writeRows(c, QStringLiteral("update TBLmeisai set FLGlastMeisai=?,DATEmodify=? WHERE U_CODE=?"),
                     int(last.size()), [&](int i) {
                         return QVariantList{true, now, last[i]};
                     });
}

// Step 9: every slip's profit is the sum of its lines' profits (0 without lines).
bool step9(StepContext& c) {
    MSThead heads;
    return wrote(
        c,
        heads.updateData(QStringLiteral("X_profit=(select coalesce(sum(m.X_profit),0) from TBLmeisai m "
                                        "where m.U_U_CODE=TBLhead.U_CODE)"),
                         QStringLiteral("1=1")),
        QStringLiteral("update TBLhead set X_profit"));
}

// The kinds whose lines move stock: sales and purchases.
QString stockKinds(QStringView column) {
    return SlipKindTraits::sqlMatch(column,
                                    [](const SlipKindTraits& t) { return t.stock != SlipStock::None; });
}
// The purchase slips.
QString purchases() {
    return QStringLiteral("where ") + SlipKindTraits::sqlStock(u"Dcat", SlipStock::In);
}

// Step 21: lines of sales and purchases get the branch of the slip's partner, 1
// when the partner has none (or is missing).
bool step21(StepContext& c) {
    return run(c,
               QStringLiteral("update TBLmeisai set shitenU_CODE=(select case when c.shitenU_CODE>0 then "
                              "c.shitenU_CODE else 1 end from TBLhead h left join TBLcust c on "
                              "h.cust1U_CODE=c.U_CODE where h.U_CODE=TBLmeisai.U_U_CODE) where U_U_CODE in "
                              "(select U_CODE from TBLhead where ") +
                   stockKinds(u"Dcat") + QStringLiteral(")"));
}

QString midnight(const QDateTime& d) {
    return (d.isValid() ? d.date() : QDate(1900, 1, 1)).toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 00:00:00");
}

// Step 26, before its transaction: each supplier's ledger mark moves to its
// earliest purchase date. The mark takes its own table lock, and lowering it
// again after an interrupted start changes nothing, so a failure stops the step
// before its dates change and the next start does it again.
bool step26marks(StepContext& c) {
    MSThead heads;
    heads.searchData(QStringLiteral("U_CODE,date1,cust1U_CODE"), purchases());
    QMap<qint32, QDateTime> earliest;
    for (int i = 0; i < heads.recordCount; ++i) {
        const DMSThead& h = heads.dat[i];
        auto it = earliest.find(h.cust1U_CODE);
        if (it == earliest.end() || h.date1 < *it) earliest[h.cust1U_CODE] = h.date1;
    }
    MSTcust cust;
    for (auto it = earliest.cbegin(); it != earliest.cend(); ++it)
        if (const QUBRAresult r = cust.LIBsetUpdateDate(it.key(), midnight(*it)); r.failed())
            return c.fail(r);
    return true;
}

// Step 26: the three dates of every purchase slip lose their time of day.
bool step26(StepContext& c) {
    MSThead heads;
    heads.searchData(QStringLiteral("U_CODE,date1,date2,date3"), purchases());
    const QString now = nowText();
    return writeRows(
        c, QStringLiteral("update TBLhead set date1=?,date2=?,date3=?,DATEmodify=? WHERE U_CODE=?"),
        heads.recordCount, [&](int i) {
            const DMSThead& h = heads.dat[i];
            return QVariantList{midnight(h.date1), midnight(h.date2), midnight(h.date3), now, h.U_CODE};
        });
}

// Step 41: customers sold at list price get price pattern 1 at ratio 1.
bool step41(StepContext& c) {
    MSTcust cust;
    return wrote(c,
                 cust.updateData(QStringLiteral("URpricePat='1'"), QStringLiteral("URflgSellTEIKA is true")),
                 QStringLiteral("update TBLcust set URpricePat='1'")) &&
           wrote(
               c,
               cust.updateData(QStringLiteral("URpriceRatio='1'"), QStringLiteral("URflgSellTEIKA is true")),
               QStringLiteral("update TBLcust set URpriceRatio='1'"));
}

// Step 50: goods lines without a search text get the one the line's correction makes.
bool step50(StepContext& c) {
    const QString sql =
        QStringLiteral("select U_CODE,prodKataban,prodName from TBLmeisai where ") +
        SlipKindTraits::sqlMatch(
            u"X_Dcat", [](const SlipKindTraits& t) { return t.lineSearchKey != SlipLineSearchKey::None; }) +
        QStringLiteral(" and ((X_SearchStr is null) or (X_SearchStr=''))");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    if (!rs.ok()) return c.fail(sql);
    const QString now = nowText();
    QUBRArecordSet r = rs;
    return writeRows(
        c, QStringLiteral("update TBLmeisai set X_SearchStr=?,DATEmodify=? WHERE U_CODE=?"), rs.RecordCount(),
        [&](int i) {
            r.setPosition(i);
            DMSTmeisai line;
            line.prodKataban = r.IdxField(2).UTF8value();
            line.prodName = r.IdxField(3).UTF8value();
            line.makeCorrectData();  // only the search text is stored; the name keeps its old form
            return QVariantList{line.X_searchStr, now, r.IdxField(1).IntegerValue()};
        });
}

// Step 52: every slip there is counts as posted.
bool step52(StepContext& c) {
    MSThead heads;
    return wrote(c, heads.updateData(QStringLiteral("FLGpostedAccount=true"), QStringLiteral("U_CODE>'0'")),
                 QStringLiteral("update TBLhead set FLGpostedAccount=true"));
}

// Step 54: the products' opening stock moves to one branch. Products that already
// have a row on that branch keep it, so a repeated move never doubles the stock.
bool step54(StepContext& c) {
    MSTshiten branches;
    branches.searchData(QStringLiteral("U_CODE"), QString());
    qint32 branch = 0;
    if (branches.recordCount < 1) {
        if (c.setUp.host)
            c.setUp.host->notice(QStringLiteral(
                "支店マスタが一件も登録されていません。これは異常です。アップデートは行われません"));
    } else if (branches.recordCount == 1) {
        branch = branches.dat[0].U_CODE;
    } else {
        branch = c.setUp.host ? c.setUp.host->chooseBranch() : -1;
    }
    if (branch <= 0) {
        // Without a branch the step stores nothing; step 55 moves the version past it.
        c.bump = false;
        return true;
    }
    const QString insert = QStringLiteral(
        "insert into TBLmotoPfirst(shitenU_CODE,prodU_CODE,no,DATEcreate,DATEmodify) select ?,p.U_CODE,"
        "coalesce(p.ZAIKOstartNum,0),?,? from TBLprod p where not exists (select 1 from TBLmotoPfirst f "
        "where "
        "f.prodU_CODE=p.U_CODE and f.shitenU_CODE=?) order by p.U_CODE");
    const QString now = nowText();
    if (const QUBRAresult r = QUBRA_SYS_DBsqlExecuteP(insert, {branch, now, now, branch}); r.failed())
        return c.fail(r);
    return true;
}

// Steps 55 and 60: the slips' search text, from the slip number (step 60) and names.
bool headSearchText(StepContext& c, bool withNumber) {
    const QString sql = QStringLiteral("select U_CODE,X_Dno,cust1Name,cust2Name,memo,kenmei from TBLhead");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    if (!rs.ok()) return c.fail(sql);
    const QString now = nowText();
    QUBRArecordSet r = rs;
    return writeRows(c, QStringLiteral("update TBLhead set X_SearchStr=?,DATEmodify=? WHERE U_CODE=?"),
                     rs.RecordCount(), [&](int i) {
                         r.setPosition(i);
                         QString t = QStringLiteral("/");
                         if (withNumber) t += r.IdxField(2).UTF8value() + u'/';
                         for (int f = 3; f <= 6; ++f) t += r.IdxField(f).UTF8value() + u'/';
                         return QVariantList{QUBRAmakeSearchStr(t), now, r.IdxField(1).IntegerValue()};
                     });
}
bool step55(StepContext& c) {
    return headSearchText(c, false);
}
bool step60(StepContext& c) {
    return headSearchText(c, true);
}

// Step 59: each line's profit is its amount less its cost.
bool step59(StepContext& c) {
    MSTmeisai lines;
    return wrote(c,
                 lines.updateData(QStringLiteral("X_Profit=prodPrice-(prodGenka*prodCount)"),
                                  QStringLiteral("U_CODE>'0'")),
                 QStringLiteral("update TBLmeisai set X_Profit"));
}

// Step 61: a line's link to an earlier stage is reset.
bool step61(StepContext& c) {
    MSTmeisai lines;
    return wrote(c,
                 lines.updateData(QStringLiteral("preStageU_CODE='0'"),
                                  QStringLiteral("not((PreStageU_CODE is null) or (PreStageU_CODE<'1'))")),
                 QStringLiteral("update TBLmeisai set preStageU_CODE='0'"));
}

// Step 74: the stock that counts is the repaired one where a repair was entered.
bool step74(StepContext& c) {
    MSTmotoP ledger;
    return wrote(c,
                 ledger.updateData(QStringLiteral("beforeReal=beforeCount"),
                                   QStringLiteral("(FLGbeforeRepair is null) or (FLGbeforeRepair is false)")),
                 QStringLiteral("update TBLmotoP set beforeReal=beforeCount")) &&
           wrote(c,
                 ledger.updateData(QStringLiteral("beforeReal=beforeRepair"),
                                   QStringLiteral("FLGbeforeRepair is true")),
                 QStringLiteral("update TBLmotoP set beforeReal=beforeRepair"));
}

struct Step {
    int number;
    QStringList statements;                  // run first, in order
    bool (*body)(StepContext&) = nullptr;    // then the data work
    bool (*before)(StepContext&) = nullptr;  // outside the step's transaction
};

QStringList alters(const char* table, std::initializer_list<const char*> columns, const char* end = "") {
    QStringList out;
    for (const char* c : columns)
        out << QStringLiteral("alter table %1 add column %2%3")
                   .arg(QLatin1String(table), QString::fromLatin1(c), QLatin1String(end));
    return out;
}

const QVector<Step>& steps() {
    static const QVector<Step> s = [] {
        const QStringList posFlags =
            alters("TBLdefParam", {"POSincomeFLGproDiv1 boolean", "POSincomeFLGproDiv2 boolean",
                                   "POSincomeFLGproDiv3 boolean", "POSincomeFLGproDiv4 boolean"});
        QVector<Step> v = {
            {2, alters("TBLmeisai", {"FLGlastMeisai boolean"}, ";"), step2},
            {3, {QStringLiteral("create index IDX_U_U_CODE on TBLmeisai (U_U_CODE);")}},
            {4, alters("TBLdefParam", {"paperTypeUS integer"}, ";")},
            {5, {}},
            {6, {}},
            {7, {QStringLiteral("create index IDX_PRODU_CODE on TBLmeisai(prodU_CODE)")}},
            {9, {}, step9},
            {10, {QStringLiteral("create index IDX_CUST1U_CODE on TBLhead(cust1U_CODE)")}},
            {11, {}},
            {12, {}},
            {13, {}},
            {14, {}},
            {15, alters("TBLhead", {"X_FLGinvalidData boolean"}, ";")},
            {16, alters("TBLdefParam", {"machineSerial integer"}, ";")},
            {17, {QStringLiteral("update TBLhead set X_FLGinvalidData=true where (date1>date2);")}},
            {18,
             {QStringLiteral("update TBLhead set X_FLGinvalidData=false where X_FLGinvalidData is Null;")}},
            {19, {QStringLiteral("create index IDX_CUSTU_CODE on TBLmotoK(custU_CODE)")}},
            {20, alters("TBLdefParam", {"updatedMonthP integer", "updatedDATEp DATETIME"}, ";")},
            {21,
             alters("TBLmeisai", {"shitenU_CODE integer"}, ";")
                 << QStringLiteral("update TBLmeisai set shitenU_CODE='0' where ") +
                        SlipKindTraits::sqlMatch(u"X_Dcat",
                                                 [](const SlipKindTraits& t) {
                                                     return t.lineEditor == SlipLineEditorKind::Money;
                                                 }) +
                        u';',
             step21},
            {22, {}},
            {23, {}},
            {24, {}},
            {25, {}},
            {26, {}, step26, step26marks},
            {27,
             {QStringLiteral("create index IDX_HEAD_CUSTU_CODE on TBLhead(cust1U_CODE)"),
              QStringLiteral("create index IDX_HEAD_DCAT on TBLhead(dCat)"),
              QStringLiteral("create index IDX_HEAD_DATE1 on TBLhead(date1)"),
              QStringLiteral("create index IDX_HEAD_DATE2 on TBLhead(date2)")}},
            {28, {}},
            {29, alters("TBLdefParam", {"sealX integer", "sealY integer"}, ";")},
            {30, {}},
            {31, alters("TBLdefParam", {"FLGmemoPrint boolean"}, ";")},
            {32, alters("TBLhead", {"printNo integer"}, ";")},
            {33, alters("TBLhead", {"FLGuniqueIP boolean", "uniqueIPu_code integer"})},
            {34, alters("TBLhead", {"printTmpFLGuseInfo boolean", "printTmpFLGcompany boolean",
                                    "printTmpZip1 text", "printTmpZip2 text", "printTmpAdd1 text",
                                    "printTmpAdd2 text", "printTmpAdd3 text"})},
            {35, alters("TBLmeisai", {"custU_CODE2 integer"}, ";")},
            {36,
             alters("TBLhead", {"ESTkigen text", "ESTnouki text", "ESTplace text", "ESTpayment text"}, ";")},
            {37, alters("TBLhead", {"FLGtimeOut boolean"}, ";") +
                     alters("TBLmeisai", {"PreStageU_CODE integer"}, ";")},
            {38, {}},
            {39, alters("TBLcust", {"INTtmp01 integer"}, ";")},
            {40, alters("TBLhead",
                        {"printTmpTel text", "printTmpFax text", "printSendZip1 text", "printSendZip2 text",
                         "printSendAdd1 text", "printSendAdd2 text", "printSendAdd3 text",
                         "printSendTel text", "printSendName text"},
                        ";")},
            {41, alters("TBLcust", {"URpricePat integer", "URpriceRatio double"}, ";"), step41},
            {42, alters("TBLhead", {"printSendFLGuseInfo boolean", "printSendFLGcompany boolean"})},
            {43, alters("TBLhead", {"printSendMemo text"})},
            {44, {}},
            {45, alters("TBLdefParam", {"POScustU_CODE integer"})},
            {46, alters("TBLdefParam", {"POSnebikiProdU_CODE integer"})},
            {47, alters("TBLdefParam", {"POSimagePath text"})},
            {48, alters("TBLdefParam", {"POSmessage text"})},
            {49, alters("TBLdefParam", {"POSmessageU text", "POSprintLeftOffset integer"})},
            {50, {}, step50},
            {51, {}},
            {52, alters("TBLhead", {"FLGpostedAccount boolean"}), step52},
            {53, alters("TBLdefParam",
                        {"POSincomeCat1 integer", "POSincomeCat2 integer", "POSincomeCat3 integer"})},
            {54, {}, step54},
            {55, alters("TBLhead", {"X_SearchStr text"}, ";"), step55},
            {56, {}},
            {57, {}},
            {58, {}},
            {59, {}, step59},
            {60, {}, step60},
            {61, {}, step61},
            {62, alters("TBLprod",
                        {"RKTNcategoryAuto text", "RKTNcategoryDiff text", "RKTNkataban text",
                         "RKTNflgNotSend boolean", "RKTNdateFirstSend DATETIME"},
                        ";")},
            {63, alters("TBLcatProd", {"FLGnoRakuten boolean"}, ";")},
            {64, alters("TBLprod", {"RKTNkatabanBefore text", "RKTNitemCat text", "RKTNitemCatBefore text"}) +
                     alters("TBLdefParam", {"RKTNdateLastSend DATETIME"})},
            {65, alters("TBLdefParam", {"UDpaperType integer"})},
            {66, alters("TBLdefParam", {"printerFont text"})},
            {67, alters("TBLprod", {"FLGnoNEBIKIforPOS boolean"}) +
                     alters("TBLdefParam", {"POScustU_CODE2 integer", "POScustU_CODE3 integer"})},
            {68, alters("TBLdefParam", {"POSflgNEBIKIanytime boolean"})},
            {69, alters("TBLdefParam", {"POSflgUstart boolean"})},
            {70, alters("TBLdefParam", {"POSincomeCat4 integer"})},
            {71, alters("TBLdefParam", {"POSsubDisplayX integer", "POSsubDisplayY integer"})},
            {72, alters("TBLdefParam",
                        {"POScalcProdCat1 integer", "POScalcProdCat2 integer", "POScalcProdCat3 integer",
                         "POScalcProdCat4 integer", "POScalcProdCat5 integer", "POScalcProdCat6 integer",
                         "POScalcProdCat7 integer"})},
            {73, posFlags},
            {74, alters("TBLmotoP", {"beforeReal integer"}), step74},
            {75, alters("TBLcust", {"X_updateDateStart datetime"})},
            {76, alters("TBLhead", {"DnoFree text", "printPaperType integer"})},
            {77, alters("TBLprod", {"X_updateDateStart datetime"})},
            {78, posFlags},
        };
        return v;
    }();
    return s;
}

}  // namespace

QString MSTschemaSetUp::VersionCheck::message() const {
    switch (outcome) {
        case Outcome::GoOn:
            break;
        case Outcome::NewerProgramPublished:
            return QStringLiteral(
                "新しいプログラムが公開されました。最新のプログラムを入手してそれをご利用ください。");
        case Outcome::DataTooOld:
            return QStringLiteral(
                "登録データのバージョンが古くなっています。処理が続行できません。"
                "理由が不明な場合は開発元にご連絡ください。");
        case Outcome::NotRead:
            return QStringLiteral(
                "データベースを読めなかったため，登録データのバージョンを確かめられませんでした。"
                "処理が続行できません。");
    }
    return {};
}

QString MSTschemaSetUp::Result::message() const {
    if (version != VersionCheck::Outcome::GoOn) return VersionCheck{version}.message();
    QString head =
        step > 0
            ? QStringLiteral("バージョンアップのためのデータ更新に失敗しました（ステップ %1）。").arg(step)
            : QStringLiteral("データベースの準備に失敗しました。");
    return head + QStringLiteral("処理が続行できません。\n") + statement + u'\n' + error;
}

int MSTschemaSetUp::storedVersion() {
    MSTversion version;
    version.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    if (version.searchFailed()) return kNotRead;
    return version.recordCount > 0 ? version.dat[0].versionSerial : -1;
}

MSTschemaSetUp::VersionCheck MSTschemaSetUp::versionCheck(bool startUp) {
    using Outcome = VersionCheck::Outcome;
    const int stored = storedVersion();
    if (stored == kNotRead) return {Outcome::NotRead};
    if (stored == kSchemaVersion || (stored < kSchemaVersion && startUp)) return {Outcome::GoOn};
    return {stored > kSchemaVersion ? Outcome::NewerProgramPublished : Outcome::DataTooOld};
}

MSTschemaSetUp::Result MSTschemaSetUp::createTables() {
    return makeTables(false);
}

MSTschemaSetUp::Result MSTschemaSetUp::makeTables(bool versionGate) {
    const auto failed = [](const QUBRAresult& r) {
        Result out;
        out.ok = false;
        out.statement = r.statement();
        out.error = r.message();
        return out;
    };
    // One creation for every table, so that a failure leaves no partial table.
    MSTtableCreation creation;
    // Without its version row the database would read as older than it is.
    MSTversion version;
    if (const QUBRAresult r = creation.createWithDefaults(version, true); r.failed()) return failed(r);
    if (versionGate) {
        if (const VersionCheck check = versionCheck(true); !check.goOn()) {
            Result r;
            r.ok = false;
            r.version = check.outcome;
            return r;
        }
    }
    // The other declared tables in their order (the staff after the branches they
    // read), the master tables with their default rows.
    for (const MSTregisteredTable& t : MSTtableRegistry::tables()) {
        if (t.schema == &MSTversion::tableSchema()) continue;
        if (t.withDefaults) {
            const std::unique_ptr<MSTtableBase> table = t.withDefaults();
            if (const QUBRAresult r = creation.createWithDefaults(*table, true); r.failed()) return failed(r);
        } else if (const QUBRAresult r = creation.create(*t.schema); r.failed()) {
            return failed(r);
        }
    }
    if (const QUBRAresult r = creation.commit(); r.failed()) return failed(r);
    Result made;
    if (!creation.notChecked().isEmpty())
        made.notice =
            QStringLiteral(
                "他のパソコンが処理中のため，起動時に次の表の初期データを確かめられませんでした（%1）。"
                "\n作業はこのまま続けられます。次回の起動時にもう一度確かめます。")
                .arg(creation.notChecked().join(QStringLiteral("，")));
    return made;
}

MSTschemaSetUp::Result MSTschemaSetUp::migrate() {
    const int stored = storedVersion();
    if (stored >= kSchemaVersion) return {};
    Result r;
    if (stored == kNotRead) {
        r.ok = false;
        r.version = VersionCheck::Outcome::NotRead;
        return r;
    }
    if (stored < 0) {
        r.ok = false;
        r.statement = QStringLiteral("select * from TBLversion where U_CODE='1'");
        r.error = QStringLiteral("TBLversion has no version row");
        return r;
    }
    QUBRAsilenceErrors quiet;
    // Re-entrant for the same connection; the local file serialises each step with its
    // immediate transaction instead.
    const QUBRAnamedLock lock(QStringLiteral("talvex_migrate_"), lockWaitSeconds);
    if (!lock.held()) {
        r.ok = false;
        r.statement = QStringLiteral("select GET_LOCK(...)");
        r.error = QUBRAlastErrorText();
        return r;
    }
    if (host) host->begin();
    r = runSteps();
    if (host) host->end();
    if (r.ok) {
        // Indexes on columns that the steps added could not be made before them.
        MSThead().checkTable();
        MSTmeisai().checkTable();
    }
    return r;
}

MSTschemaSetUp::Result MSTschemaSetUp::runSteps() {
    for (const Step& s : steps()) {
        StepContext c{*this, s.number, {}, {}, true};
        auto failed = [&](const QString& what = QString()) {
            if (!what.isEmpty()) c.fail(what);
            Result r;
            r.ok = false;
            r.step = s.number;
            r.statement = c.statement;
            r.error = c.error;
            return r;
        };
        const QString readVersion = QStringLiteral("select * from TBLversion where U_CODE='1'");
        if (s.before) {
            const int v = storedVersion();
            if (v < 0) return failed(readVersion);
            if (v < s.number && !s.before(c)) return failed();
        }
        QUBRAtransaction tx;
        if (!tx.started()) return failed(QStringLiteral("BEGIN"));
        // Read again under the lock: another workstation may have done this step.
        const int v = storedVersion();
        if (v < 0) return failed(readVersion);
        if (v >= s.number) continue;
        for (const QString& sql : s.statements)
            if (!run(c, sql)) return failed();
        if (s.body && !s.body(c)) return failed();
        // The gauge shows the step before its bump; step 54 bumps first (and only after a move).
        const bool gaugeFirst = s.number != 54;
        if (gaugeFirst && host) host->step(s.number);
        if (c.bump) {
            MSTversion version;
            const QString set = QStringLiteral("versionSerial='%1'").arg(s.number);
            if (const QUBRAresult r = version.updateData(set, QStringLiteral("U_CODE='1'")); r.failed()) {
                c.fail(r);
                return failed();
            }
        }
        if (!gaugeFirst && host) host->step(s.number);
        if (const QUBRAresult r = tx.commit(); r.failed()) {
            c.fail(r);
            return failed();
        }
    }
    return {};
}

namespace {

// How long a closing repair waits for a row another workstation holds (one that died in a
// pass holds its rows until the server ends its session).
constexpr int kClosingLockWaitSeconds = 5;

// What the start could not repair, for the user (the engine's words after it, for support).
QString notRepaired() {
    return QStringLiteral(
               "起動時の取引先データの点検を，今回は終えられませんでした。\n"
               "他のパソコンが処理中の取引先があるためと考えられます。作業はこのまま続けられます。\n"
               "次回の起動時にもう一度点検します。\n（%1）")
        .arg(QUBRAlastErrorText().trimmed());
}

// HogeHoge: a customer whose claim stamp is empty holds no claim. The update reads every
// row under its lock, so it would wait behind any row another workstation holds: it runs
// only when a plain read (which waits on no row) finds a stamp to set, and then waits a few
// seconds at most. On the server the read waits a moment at most for the table that a save
// holds locked.
// What it could not do is returned, to be told.
QString repairEmptyClaimStamps() {
    QUBRAsilenceErrors quiet;
    QUBRArecordSet empty;
    {
        const QUBRAnoLockWait bounded(QUBRAdbFLGrealSQL ? kClosingLockWaitSeconds
                                                        : MSTtableCreation::kHeldReadSeconds);
        empty = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select count(*) from TBLcust where X_updateDateStart is null"));
        if (empty.ok() && empty.RecordCount() == 1 && empty.IdxField(1).IntegerValue() == 0) return {};
        if (!empty.ok()) return notRepaired();
    }
    const QUBRAnoLockWait bounded(kClosingLockWaitSeconds);
    const QUBRAresult repaired = QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "update TBLcust set X_updateDateStart='1900-01-01 00:00:00' where X_updateDateStart is null"));
    return repaired.ok() ? QString() : notRepaired();
}

// What the start tells, in one box.
QString joined(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return first + second;
    return first + QStringLiteral("\n\n") + second;
}

}  // namespace

QString MSTschemaSetUp::closingSteps() {
    QUBRAsetNoErrorOccured(false);
    if (MSTtableRegistry::processPriceTablesOn()) {
        MSTsryCondition().checkTable();
        MSTsryProcessName().checkTable();
        MSTsryPrice().checkTable();
        MSTsryPriceMEISAI().checkTable();
        MSTsryPriceMEISAIreal().checkTable();
    }
    return repairEmptyClaimStamps();
}

MSTschemaSetUp::Result MSTschemaSetUp::startUp(MSTmigrationHost* host) {
    MSTschemaSetUp setUp;
    setUp.host = host;
    Result r = setUp.makeTables(true);
    const QString made = r.notice;
    if (r.ok) r = setUp.migrate();
    if (r.ok) r.notice = joined(made, closingSteps());
    return r;
}

MSTschemaSetUp::Result MSTschemaSetUp::checkTables() {
    Result r = createTables();
    const QString made = r.notice;
    if (r.ok) r = migrate();
    if (r.ok) r.notice = joined(made, closingSteps());
    return r;
}

QVector<MSTschemaChange> MSTschemaSetUp::changesAfter(int version) {
    static const QRegularExpression alter(QStringLiteral("^alter table (\\w+) add column (\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^create index (\\w+) on (\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QVector<MSTschemaChange> out;
    for (const Step& s : steps()) {
        if (s.number <= version) continue;
        for (const QString& sql : s.statements) {
            if (const QRegularExpressionMatch m = alter.match(sql); m.hasMatch())
                out.append({s.number, m.captured(1), m.captured(2), false});
            else if (const QRegularExpressionMatch i = index.match(sql); i.hasMatch())
                out.append({s.number, i.captured(2), i.captured(1), true});
        }
    }
    return out;
}

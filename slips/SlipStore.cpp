#include "slips/SlipStore.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "data/MSTbulkWriter.h"
#include "data/MSTcolumnNames.h"
#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTstaff.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"

namespace {

SlipStore::LineExtrasStep& extrasStep() {
    static SlipStore::LineExtrasStep step;
    return step;
}

using H = DMSThead;
using L = DMSTmeisai;

// What every kind writes into its header; X_no and X_Dno come with the numbering.
const MSTfields<H> kCommonHead = {
    &H::Dcat,           &H::cust1U_CODE,      &H::cust1Name,   &H::date1,     &H::staff1U_CODE,
    &H::staff2U_CODE,   &H::staff3U_CODE,     &H::kenmei,      &H::memo,      &H::price1,
    &H::X_shitenU_CODE, &H::X_FLGinvalidData, &H::X_SearchStr, &H::DATEmodify};
const MSTfields<H> kTmpAddress = {&H::printTmpFLGcompany, &H::printTmpZip1, &H::printTmpZip2,
                                  &H::printTmpAdd1,       &H::printTmpAdd2, &H::printTmpAdd3,
                                  &H::printTmpTel,        &H::printTmpFax};
const MSTfields<H> kSendAddress = {&H::printSendFLGuseInfo, &H::printSendFLGcompany, &H::printSendZip1,
                                   &H::printSendZip2,       &H::printSendAdd1,       &H::printSendAdd2,
                                   &H::printSendAdd3,       &H::printSendTel,        &H::printSendName};
const MSTfields<H> kEstimateTerms = {&H::ESTkigen, &H::ESTnouki, &H::ESTplace, &H::ESTpayment};
const MSTfields<H> kTaxed = {&H::date2,   &H::date3,   &H::price2, &H::price3,
                             &H::taxCalc, &H::taxRise, &H::taxRate};

// The header columns of each kind beyond the common ones, group by group as its traits
// list them; a column a kind never writes stays as it is (NULL on a slip of that kind).
MSTfields<H> headFields(const SlipKindTraits& traits) {
    MSTfields<H> f = kCommonHead;
    for (SlipHeadGroup group : traits.head) {
        switch (group) {
            case SlipHeadGroup::DeliveryName:
                f << &H::cust2U_CODE << &H::cust2Name;
                break;
            case SlipHeadGroup::Taxed:
                f << kTaxed;
                break;
            case SlipHeadGroup::Profit:
                f << &H::X_profit;
                break;
            case SlipHeadGroup::TimeOut:
                f << &H::FLGtimeOut;
                break;
            case SlipHeadGroup::TmpAddressUse:
                f << &H::printTmpFLGuseInfo;
                break;
            case SlipHeadGroup::TmpAddress:
                f << kTmpAddress;
                break;
            case SlipHeadGroup::SendAddress:
                f << kSendAddress;
                break;
            case SlipHeadGroup::SendMemo:
                f << &H::printSendMemo;
                break;
            case SlipHeadGroup::EstimateTerms:
                f << kEstimateTerms;
                break;
            case SlipHeadGroup::ReceiptTie:
                f << &H::FLGuniqueIP;
                break;
            case SlipHeadGroup::PaperType:
                f << &H::printPaperType;
                break;
            case SlipHeadGroup::FreeNumber:
                f << &H::DnoFree;
                break;
            case SlipHeadGroup::LinkedSale:
                f << &H::uniqueIPu_code;
                break;
        }
    }
    return f;
}

// Every line of every kind writes these; the key and DATEcreate come with an insert.
const MSTfields<L> kLineFields = {
    &L::U_U_CODE, &L::no,        &L::custU_CODE,  &L::custU_CODE2,    &L::prodU_CODE,        &L::prodKataban,
    &L::prodName, &L::prodTanka, &L::prodGenka,   &L::prodCount,      &L::prodUnit,          &L::prodPrice,
    &L::prodTaxU, &L::prodTax,   &L::prodMemo,    &L::preStageU_CODE, &L::X_prodPriceForTax, &L::X_Dcat,
    &L::X_Ddate,  &L::X_profit,  &L::X_searchStr, &L::X_Dno,          &L::FLGlastMeisai,     &L::DATEmodify};

MSTfields<L> lineFields(const SlipKindTraits& traits) {
    MSTfields<L> f = kLineFields;
    // A purchase line keeps its tax kind in prodTaxS only and has no second counterpart:
    // those columns stay empty on a new line and as they were on a stored one.
    if (traits.keepsPurchaseTaxKind) {
        f << &L::prodTaxS;
        f.removeAll(MSTfield<L>(&L::prodTaxU));
        f.removeAll(MSTfield<L>(&L::custU_CODE2));
    }
    return f;
}

// The staff member whose branch the slip moves.
qint32 responsibleStaff(const DMSThead& h, const SlipKindTraits& traits) {
    return traits.branchStaff == SlipStaffRole::EnteredBy ? h.staff3U_CODE : h.staff1U_CODE;
}

QDateTime secondsOnly(const QDateTime& d) {
    return d.isValid() ? QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()))
                       : d;
}

}  // namespace

QString SlipStore::markDate(const QDate& slipDate, const QDateTime& openedDate) {
    // A slip stored without a usable date may have touched any month: its ledgers are
    // rebuilt from the first, never left unmarked.
    if (!slipDate.isValid() || slipDate.year() < 1901) return QStringLiteral("1901-01-01");
    const QDate opened = openedDate.date();
    const QDate d = opened.isValid() && opened.year() > 1900 && opened < slipDate ? opened : slipDate;
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QUBRAresult SlipStore::countPrintRun(qint32 slip, QDateTime& openedModify) {
    MSThead head;
    QUBRAtransaction tx({head.schema().table()});
    if (!tx.started()) return tx.result();
    head.searchDataP(QStringLiteral("DATEmodify"), QStringLiteral("where U_CODE=?"), {slip});
    if (head.searchFailed()) return tx.result();
    const bool current =
        head.recordCount == 1 && secondsOnly(head.dat[0].DATEmodify) == secondsOnly(openedModify);
    const QUBRAresult counted = head.LIBcountPrintRun(slip);
    if (counted.failed()) return counted;
    head.searchDataP(QStringLiteral("DATEmodify"), QStringLiteral("where U_CODE=?"), {slip});
    const QDateTime after = head.recordCount == 1 ? head.dat[0].DATEmodify : QDateTime();
    const QUBRAresult done = tx.commit();
    if (done.ok() && current) openedModify = after;
    return done;
}

namespace {

// Saves one slip inside the unit `tx`, stamped `now` (moved on past a stored slip's stamp).
SlipStore::Result saveIn(const QUBRAtransaction& tx, const SlipDocument& doc, const QDateTime& openedModify,
                         const QDateTime& openedDate, QDateTime now) {
    using Result = SlipStore::Result;
    using Outcome = SlipStore::Outcome;
    // A failure rolls everything back (told then); one without a held statement names the engine's error.
    // A read that failed with a lost connection has failed the unit: its result says so.
    const auto failed = [&tx](const QUBRAresult& r) {
        if (r.failed()) return Result(r, Outcome::Saved);
        if (tx.result().failed()) return Result(tx.result(), Outcome::Saved);
        return Result(QUBRAresult::failure(QString(), QUBRAlastErrorText()), Outcome::Saved);
    };
    const SlipKindTraits* found = SlipKindTraits::find(doc.head.Dcat);
    if (!found)
        return failed(QUBRAresult::failure(QString(), QStringLiteral("no slip kind %1").arg(doc.head.Dcat)));
    const SlipKindTraits& traits = *found;
    DMSThead h = doc.head;

    MSThead head;
    MSTmeisai meisai;
    MSTcust cust;
    MSTprod prod;
    {
        MSTstaff staff;
        staff.searchDataP(QStringLiteral("shitenU_CODE"), QStringLiteral("where U_CODE=?"),
                          {responsibleStaff(h, traits)});
        if (staff.searchFailed()) return failed(tx.result());
        h.X_shitenU_CODE = staff.recordCount == 1 ? staff.dat[0].shitenU_CODE : 0;
    }

    qint32 storedCust = 0;
    const bool isNew = h.U_CODE < 1;
    if (!traits.keepsInvalidFlag) h.X_FLGinvalidData = false;
    const auto searchKey = [&traits](DMSThead& row) {
        QString search = u'/' + row.X_Dno + u'/' + row.cust1Name;
        if (traits.keeps(SlipHeadGroup::DeliveryName)) search += u'/' + row.cust2Name;
        search += u'/' + row.memo + u'/' + row.kenmei;
        if (traits.keeps(SlipHeadGroup::FreeNumber)) search += u'/' + row.DnoFree;
        row.X_SearchStr = QUBRAmakeSearchStr(search);
    };
    if (isNew) {
        if (traits.trimsNewMemo) h.memo = h.memo.trimmed();
        // Numbered and written whole in one statement.
        if (const QUBRAresult r = head.LIBinsertNewSlip(h, now, headFields(traits), searchKey); r.failed())
            return failed(r);
        storedCust = h.cust1U_CODE;
    } else {
        static const QString stamp =
            MSTcolumnNames({&DMSThead::X_Dno, &DMSThead::cust1U_CODE, &DMSThead::Dcat, &DMSThead::DATEmodify})
                .join(u',');
        head.searchDataP(stamp, QStringLiteral("where U_CODE=?"), {h.U_CODE});
        if (head.searchFailed()) return failed(tx.result());
        if (head.recordCount != 1 || head.dat[0].Dcat != h.Dcat) return Outcome::Gone;
        const QDateTime stored = secondsOnly(head.dat[0].DATEmodify);
        if (openedModify.isValid() && stored != secondsOnly(openedModify)) return Outcome::ChangedElsewhere;
        // A save within the second of the last one still moves the stamp, so the check sees it.
        if (stored.isValid() && now <= stored) now = stored.addSecs(1);
        h.X_Dno = head.dat[0].X_Dno;
        storedCust = head.dat[0].cust1U_CODE;
        h.DATEmodify = now;
        searchKey(h);
        if (const QUBRAresult r = head.updateRecord(h, headFields(traits)); r.failed()) return failed(r);
    }

    const QString markFrom = SlipStore::markDate(h.date1.date(), openedDate);
    if (traits.marksPartner) {
        QList<qint32> partners{h.cust1U_CODE};
        if (storedCust != h.cust1U_CODE) partners << storedCust;
        if (const QUBRAresult r = MSTdirtyMark::lowerWithin(cust, partners, markFrom); r.failed())
            return failed(r);
    }

    // Stored lines the document no longer holds go; every stored line's product is
    // marked, so a product taken off a line gets its ledger rebuilt as well.
    QList<qint32> products;
    QSet<qint32> stored;
    QVector<qint32> deletedLines;
    if (!isNew) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,prodU_CODE from TBLmeisai where U_U_CODE=? order by U_CODE"),
            {h.U_CODE});
        if (!rs.ok()) return failed(tx.result());
        QSet<qint32> kept;
        for (const DMSTmeisai& l : doc.lines)
            if (l.U_CODE > 0) kept.insert(l.U_CODE);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const qint32 line = qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
            products << qint32(QUBRAfield(rs.row(i)[1], rs.localFile()).IntegerValue());
            if (kept.contains(line)) {
                stored.insert(line);
            } else if (const QUBRAresult r = QUBRA_SYS_DBsqlExecuteP(
                           QStringLiteral("delete from TBLmeisai where U_CODE=?"), {line});
                       r.failed()) {
                return failed(r);
            } else {
                deletedLines << line;
            }
        }
    }

    // Final numbers 1..n in the order of (number at one decimal, line code): new lines
    // get codes above every stored one, in document order, so they sort after stored
    // lines of the same number.
    const int n = int(doc.lines.size());
    QVector<int> order(n);
    QVector<qint64> noKey(n);
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        noKey[i] = SlipRules::rounded(QUBRAcurrency::fromDouble(doc.lines[i].no), 1).units();
    }
    const auto isStored = [&](int i) { return stored.contains(doc.lines[i].U_CODE); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (noKey[a] != noKey[b]) return noKey[a] < noKey[b];
        if (isStored(a) != isStored(b)) return isStored(a);
        if (isStored(a)) return doc.lines[a].U_CODE < doc.lines[b].U_CODE;
        return a < b;
    });
    QVector<int> finalNo(n);
    for (int k = 0; k < n; ++k) finalNo[order[k]] = k + 1;

    Result result(Outcome::Saved);
    result.lineCodes.resize(n);
    MSTfields<L> insertFields = lineFields(traits);
    insertFields << &L::DATEcreate;
    // New lines go in multi-row inserts, their keys read after them under the lock.
    MSTbulkWriter<L> insert(meisai.schema().table(), MSTcolumnNames(insertFields), insertFields);
    QVector<int> inserted;
    auto update = meisai.writer(MSTrecordWriter<L>::Mode::Update, lineFields(traits));
    for (int i = 0; i < n; ++i) {
        DMSTmeisai l = doc.lines[i];
        l.U_U_CODE = h.U_CODE;
        l.no = finalNo[i];
        l.custU_CODE = h.cust1U_CODE;
        // The delivery customer repeated on the line, where the kind keeps one; a kind
        // without leaves the line's own.
        if (!traits.lineSupplier && traits.keeps(SlipHeadGroup::DeliveryName)) l.custU_CODE2 = h.cust2U_CODE;
        l.prodKataban = l.prodKataban.trimmed();
        l.prodName = l.prodName.trimmed();
        l.prodMemo = l.prodMemo.trimmed();
        // What the rules work out keeps two decimals. Prices, quantities and amounts are
        // written as the document holds them: typed ones have two decimals already, and a
        // line copied or carried over keeps every decimal it was stored with.
        for (QUBRAcurrency* v : {&l.prodTax, &l.X_prodPriceForTax, &l.X_profit})
            *v = SlipRules::rounded(*v, 2);
        // The document's tax kind is the line's; the purchase side keeps it in its own column.
        if (traits.keepsPurchaseTaxKind) l.prodTaxS = l.prodTaxU;
        l.X_Dcat = h.Dcat;
        l.X_Ddate = h.date1;
        l.X_Dno = h.X_Dno;
        if (!doc.ownLineSearchText) l.X_searchStr = traits.lineSearchText(l);
        l.FLGlastMeisai = finalNo[i] == n;
        l.DATEcreate = now;
        l.DATEmodify = now;
        if (isStored(i)) {
            if (const QUBRAresult r = update.write(l); r.failed()) return failed(r);
            result.lineCodes[i] = l.U_CODE;
        } else {
            // A line stored before but deleted meanwhile elsewhere is written anew.
            if (!insert.add(l)) return failed(insert.finish());
            inserted << i;
        }
        products << l.prodU_CODE;
    }
    if (const QUBRAresult r = insert.finish(); r.failed()) return failed(r);
    for (int k = 0; k < inserted.size(); ++k) result.lineCodes[inserted[k]] = insert.keys()[k];
    if (const SlipStore::LineExtrasStep& step = extrasStep(); step.write)
        if (const QUBRAresult r = step.write(doc, result.lineCodes, deletedLines); r.failed())
            return failed(r);
    if (traits.marksProducts)
        if (const QUBRAresult r = MSTdirtyMark::lowerWithin(prod, products, markFrom); r.failed())
            return failed(r);

    result.slipU_CODE = h.U_CODE;
    result.X_Dno = h.X_Dno;
    result.DATEmodify = now;
    return result;
}

}  // namespace

QStringList SlipStore::writtenTables() {
    return QStringList{MSThead::tableSchema().table(), MSTmeisai::tableSchema().table(),
                       MSTcust::tableSchema().table(), MSTprod::tableSchema().table()} +
           extrasStep().tables;
}

void SlipStore::setLineExtrasStep(LineExtrasStep step) {
    extrasStep() = std::move(step);
}

const SlipStore::LineExtrasStep& SlipStore::lineExtrasStep() {
    return extrasStep();
}

QStringList SlipStore::readTables() {
    return {MSTstaff::tableSchema().table()};
}

SlipStore::Result SlipStore::save(const SlipDocument& doc, const QDateTime& openedModify,
                                  const QDateTime& openedDate) {
    UnitResult unit = saveAll({{doc, openedModify, openedDate}});
    if (unit.slips.size() == 1) return unit.slips.front();
    Result out(unit, unit.outcome());
    if (unit.outcomeUnknown()) out.unsettled = unit.written;
    return out;
}

std::optional<bool> SlipStore::storedAsWritten(const QVector<Written>& written) {
    int stored = 0;
    for (const Written& w : written) {
        MSThead head;
        static const QString columns =
            MSTcolumnNames({&DMSThead::X_Dno, &DMSThead::Dcat, &DMSThead::DATEmodify}).join(u',');
        head.searchDataP(columns, QStringLiteral("where U_CODE=?"), {w.U_CODE});
        if (head.searchFailed()) return std::nullopt;
        const bool same = head.recordCount == 1 && head.dat[0].Dcat == w.Dcat && head.dat[0].X_Dno == w.X_Dno;
        if (!same) continue;
        if (secondsOnly(head.dat[0].DATEmodify) != w.stamp) {
            // A new slip of this number and key saved again since may be this unit's, changed
            // elsewhere meanwhile; a stored slip saved since is caught by its stamp on the next save.
            if (w.isNew) return std::nullopt;
            continue;
        }
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE from TBLmeisai where U_U_CODE=? order by U_CODE"), {w.U_CODE});
        if (!rs.ok()) return std::nullopt;
        QVector<qint32> lines, expected = w.lineCodes;
        for (int i = 0; i < rs.RecordCount(); ++i)
            lines << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
        std::sort(expected.begin(), expected.end());
        if (lines != expected) return std::nullopt;
        ++stored;
    }
    if (stored == written.size()) return true;
    if (stored == 0) return false;
    return std::nullopt;
}

std::optional<bool> SlipStore::settle(const QVector<Written>& written) {
    return QUBRAtransaction::askCommitted(writtenTables() + readTables(),
                                          [&written] { return storedAsWritten(written); });
}

SlipStore::UnitResult SlipStore::saveAll(const QVector<UnitSlip>& slips) {
    // A figure past what the columns hold is never written, whatever the caller checked.
    for (int i = 0; i < slips.size(); ++i)
        if (const QUBRAresult figures = SlipRules::checkFigures(slips[i].doc); figures.failed()) {
            UnitResult out(QUBRAresult::failure(QString(), figures.message()), Outcome::Saved);
            out.slip = i;
            return out;
        }
    QUBRAtransaction tx(writtenTables(), readTables());
    if (!tx.started()) return {tx.result(), Outcome::Saved};
    // One reading of the clock numbers the new slips and stamps the unit: the stamps' clock (the
    // server's on a server company), so that every workstation numbers a year's slips in one
    // series and the concurrent-edit check and the lists by entry time compare alike stamps.
    const QDateTime now = secondsOnly(QUBRAstampNow());
    QVector<Result> saved;
    saved.reserve(slips.size());
    for (int i = 0; i < slips.size(); ++i) {
        const UnitSlip& s = slips[i];
        Result r;
        if (s.pays >= 0) {
            // The link goes only where the kind keeps one, to a slip saved before it.
            const SlipKindTraits* traits = SlipKindTraits::find(s.doc.head.Dcat);
            if (s.pays >= i || !traits || !traits->keeps(SlipHeadGroup::LinkedSale)) {
                UnitResult out(
                    QUBRAresult::failure(QString(),
                                         QStringLiteral("slip %1 cannot pay slip %2").arg(i).arg(s.pays)),
                    Outcome::Saved);
                out.slip = i;
                return out;
            }
            SlipDocument linked = s.doc;
            linked.head.uniqueIPu_code = saved[s.pays].slipU_CODE;
            r = saveIn(tx, linked, s.openedModify, s.openedDate, now);
        } else {
            r = saveIn(tx, s.doc, s.openedModify, s.openedDate, now);
        }
        if (!r.is(Outcome::Saved)) {
            // Nothing of the unit is kept: the guard rolls back what went before.
            UnitResult out(r, r.outcome());
            out.slip = i;
            return out;
        }
        saved << r;
    }
    QVector<Written> written;
    for (int i = 0; i < saved.size(); ++i)
        written << Written{saved[i].slipU_CODE, slips[i].doc.head.Dcat, slips[i].doc.head.U_CODE < 1,
                           saved[i].X_Dno,      saved[i].DATEmodify,    saved[i].lineCodes};
    tx.setCommitCheck([written] { return storedAsWritten(written); });
    UnitResult out(tx.commit(), Outcome::Saved);
    out.written = written;
    if (out.failed()) {
        out.slip = int(slips.size()) - 1;
        return out;
    }
    out.slips = saved;
    return out;
}

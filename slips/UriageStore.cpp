#include "slips/UriageStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/UriageRules.h"

namespace {

// "########0.00;-########0.00;0": two decimals, a plain 0 for zero.
QString amountText(QUBRAcurrency value) {
    const QString text = UriageRules::plainText(value, 2);
    return text == QLatin1String("0.00") ? QStringLiteral("0") : text;
}

const QString kLineColumns = QStringLiteral(
    "U_U_CODE,no,custU_CODE,custU_CODE2,prodU_CODE,prodKataban,prodName,prodTanka,prodGenka,prodCount,"
    "prodUnit,"
    "prodPrice,prodTaxU,prodTax,prodMemo,PreStageU_CODE,X_prodPriceForTax,X_Dcat,X_Ddate,X_profit,X_"
    "searchStr,"
    "X_Dno,FLGlastMeisai");

}  // namespace

QString UriageStore::markDate(const QString& salesDate, const QDateTime& openedSalesDate) {
    const QDate sold = QDate::fromString(salesDate.left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate opened = openedSalesDate.date();
    const QDate d = opened.isValid() && opened.year() > 1900 && opened < sold ? opened : sold;
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

UriageStore::Result UriageStore::save(qint32 slipU_CODE, const Header& h, const QVector<Line>& lines,
                                      const QDateTime& openedSalesDate) {
    Result result;
    MSThead head;
    MSTmeisai meisai;
    MSTcust cust;
    MSTprod prod;
    QUBRAtransaction tx(
        {head.schema().table(), meisai.schema().table(), cust.schema().table(), prod.schema().table()});
    if (!tx.started()) return result;

    // The header: numbered when new, otherwise it must still be this sales slip.
    qint32 code = slipU_CODE;
    QString dno;
    qint32 storedCust = 0;
    if (code < 1) {
        const QUBRAresult numbered = head.LIBinsertNewSlip(SlipKind::Sale, QUBRAnow(), &dno);
        if (numbered.failed()) return result;
        code = qint32(numbered.key());
    } else {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_Dno,cust1U_CODE,Dcat from TBLhead where U_CODE=?"), {code});
        if (!rs.ok()) return result;
        if (rs.RecordCount() != 1 || rs.IdxField(3).IntegerValue() != 4) {
            result.outcome = Outcome::Gone;
            return result;
        }
        dno = rs.IdxField(1).UTF8value();
        storedCust = qint32(rs.IdxField(2).IntegerValue());
    }
    if (head.updateDataP(
                QStringLiteral(
                    "Dcat=?,DnoFree=?,cust1U_CODE=?,cust1Name=?,cust2U_CODE=?,cust2Name=?,date1=?,date2=?,"
                    "date3=?"
                    ","
                    "staff1U_CODE=?,staff2U_CODE=?,staff3U_CODE=?,kenmei=?,memo=?,price1=?,price2=?,price3=?,"
                    "taxCalc=?,taxRise=?,taxRate=?,FLGuniqueIP=?,printTmpFLGuseInfo=?,printPaperType=?,"
                    "printTmpFLGcompany=?,printTmpZip1=?,printTmpZip2=?,printTmpAdd1=?,printTmpAdd2=?,"
                    "printTmpAdd3=?,printTmpTel=?,printTmpFax=?,ESTkigen=?,ESTnouki=?,ESTplace=?,ESTpayment=?"
                    ","
                    "X_profit=?,X_shitenU_CODE=?,X_FLGinvalidData=?,X_SearchStr=?"),
                QStringLiteral("U_CODE=?"),
                {4,
                 h.DnoFree,
                 h.cust1U_CODE,
                 h.cust1Name,
                 h.cust2U_CODE,
                 h.cust2Name,
                 h.date1,
                 h.date2,
                 h.date3,
                 h.staff1U_CODE,
                 h.staff2U_CODE,
                 h.staff3U_CODE,
                 h.kenmei,
                 h.memo,
                 h.price1,
                 h.price2,
                 h.price3,
                 h.taxCalc,
                 h.taxRise,
                 h.taxRate,
                 h.FLGuniqueIP,
                 h.printTmpFLGuseInfo,
                 h.printPaperType,
                 h.printTmpFLGcompany,
                 h.printTmpZip1,
                 h.printTmpZip2,
                 h.printTmpAdd1,
                 h.printTmpAdd2,
                 h.printTmpAdd3,
                 h.printTmpTel,
                 h.printTmpFax,
                 h.ESTkigen,
                 h.ESTnouki,
                 h.ESTplace,
                 h.ESTpayment,
                 h.X_profit,
                 h.X_shitenU_CODE,
                 false,
                 QUBRAmakeSearchStr(QStringLiteral("/") + dno + h.searchTail),
                 code})
            .failed())
        return result;

    // The bill-to customer's ledger, and the one the slip had before when it changed.
    const QString markFrom = markDate(h.date1, openedSalesDate);
    QList<qint32> customers{h.cust1U_CODE};
    if (storedCust != h.cust1U_CODE) customers << storedCust;
    if (MSTdirtyMark::lowerWithin(cust, customers, markFrom).failed()) return result;

    // Stored lines the list no longer holds go; every stored line's product is marked,
    // so a product taken off a line gets its ledger rebuilt as well.
    QList<qint32> products;
    QSet<qint32> stored;
    {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,prodU_CODE from TBLmeisai where U_U_CODE=? order by U_CODE"),
            {code});
        if (!rs.ok()) return result;
        QSet<qint32> kept;
        for (const Line& l : lines)
            if (l.U_CODE > 0) kept.insert(l.U_CODE);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const qint32 line = qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
            products << qint32(QUBRAfield(rs.row(i)[1], rs.localFile()).IntegerValue());
            if (kept.contains(line)) {
                stored.insert(line);
            } else if (QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE=?"), {line})
                           .failed()) {
                return result;
            }
        }
    }

    // Final numbers 1..n in the order of (number at one decimal, line code): new lines
    // get codes above every stored one, in list order, so they sort after stored
    // lines of the same number.
    const int n = int(lines.size());
    QVector<int> order(n);
    QVector<qint64> noKey(n);
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        noKey[i] = QUBRAcurrency::fromText(UriageRules::plainText(QUBRAcurrency::fromDouble(lines[i].no), 1))
                       .units();
    }
    const auto isStored = [&](int i) { return stored.contains(lines[i].U_CODE); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (noKey[a] != noKey[b]) return noKey[a] < noKey[b];
        if (isStored(a) != isStored(b)) return isStored(a);
        if (isStored(a)) return lines[a].U_CODE < lines[b].U_CODE;
        return a < b;
    });
    QVector<int> finalNo(n);
    for (int k = 0; k < n; ++k) finalNo[order[k]] = k + 1;

    result.lineCodes.resize(n);
    // One prepared insert and one prepared update serve every line of the slip.
    const QString now = MSTtableBase::nowText();
    const QStringList columns = kLineColumns.split(u',');
    std::unique_ptr<QUBRApreparedStatement> insert, update;
    for (int i = 0; i < n; ++i) {
        const Line& l = lines[i];
        QVariantList values{
            code,
            QString::number(finalNo[i]),
            h.cust1U_CODE,
            h.cust2U_CODE,
            l.prodU_CODE,
            l.prodKataban.trimmed(),
            l.prodName.trimmed(),
            amountText(l.prodTanka),
            amountText(l.prodGenka),
            amountText(l.prodCount),
            l.prodUnit,
            amountText(l.prodPrice),
            l.prodTaxU,
            amountText(l.prodTax),
            l.prodMemo.trimmed(),
            l.preStageU_CODE,
            amountText(l.X_prodPriceForTax),
            4,
            h.date1,
            amountText(l.X_profit),
            QUBRAmakeSearchStr(QStringLiteral("/") + l.prodKataban.trimmed() + QStringLiteral("/") +
                               l.prodName.trimmed() + QStringLiteral("/") + l.prodMemo.trimmed() +
                               QStringLiteral("/")),
            dno,
            finalNo[i] == n,
            now};
        if (isStored(i)) {
            if (!update) {
                QStringList set;
                for (const QString& c : columns) set << c + QStringLiteral("=?");
                update = std::make_unique<QUBRApreparedStatement>(
                    QStringLiteral("update TBLmeisai set ") + set.join(u',') +
                    QStringLiteral(",DATEmodify=? where U_CODE=?"));
            }
            if (update->exec(values << l.U_CODE).failed()) return result;
            result.lineCodes[i] = l.U_CODE;
        } else {
            // A line stored before but deleted meanwhile elsewhere is written anew.
            if (!insert) {
                const QString marks = QStringLiteral("?,").repeated(columns.size() + 2).chopped(1);
                insert = std::make_unique<QUBRApreparedStatement>(
                    QStringLiteral("insert into TBLmeisai(") + kLineColumns +
                    QStringLiteral(",DATEcreate,DATEmodify) values(") + marks + u')');
            }
            if (insert->exec(values << now).failed()) return result;
            const qint64 key = insert->lastInsertId();
            if (key < 1) return result;
            result.lineCodes[i] = qint32(key);
        }
        products << l.prodU_CODE;
    }
    if (MSTdirtyMark::lowerWithin(prod, products, markFrom).failed()) return result;
    if (tx.commit().failed()) return result;

    result.outcome = Outcome::Saved;
    result.slipU_CODE = code;
    result.X_Dno = dno;
    return result;
}

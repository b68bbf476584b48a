/*
 * Collects everything a printed statement needs in one pass and turns it into text cells and a
 * list of print rows. load() reads the counterpart, then the balance figures, then the lines
 * through StatementLinesQuery; it passes each line through makeLine() and ends with countRows(),
 * which depends on the finished lines. The remaining methods derive captions, the address block
 * and the empty-statement test from those loaded fields. StatementRepeats works apart from this,
 * during drawing, because blanking repeats depends on where pages begin.
 */
#include "statements/StatementPrintData.h"

#include <QDate>

#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/SlipKindTraits.h"
#include "data/TableObjects.h"
#include "statements/StatementLinesQuery.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

StatementPrintData::Line StatementPrintData::makeLine(const Stored& s, const QString& memo) {
    Line l;
    l.kind = s.Dcat;
    l.date = s.date1.toString(QStringLiteral("MM-dd"));
    l.number = QUBRAisBlank(s.DnoFree) ? s.X_Dno : s.DnoFree;
    const SlipKindTraits& traits = SlipKindTraits::of(SlipKind(s.Dcat));
    l.amount = QUBRAformat::number(s.prodPrice, QUBRAformat::kWhole);
    l.memo = memo;
    if (traits.lineEditor == SlipLineEditorKind::Money) {
        // A receipt or payment: its money category under the kind's word, no price or unit.
        l.name = u'【' + QString::fromUtf8(traits.word) + u'】' + s.prodName;
        l.unitPrice = l.quantity = QStringLiteral("--------");
        l.unit = QStringLiteral("---");
        // Returning here leaves the tax empty, since a money line has none to show.
        return l;
    }
    l.name = s.prodName;
    l.unitPrice = QUBRAformat::wholeOrTwoDecimals(s.prodTanka);
    l.quantity = QUBRAformat::wholeOrTwoDecimals(s.prodCount);
    l.unit = s.unitName;
    const auto unit = PostingUnit(s.taxRise);
    if (unit == PostingUnit::PerLine)
        l.tax = QUBRAformat::number(s.prodTax, QUBRAformat::kWhole);
    else if (unit == PostingUnit::PerSlip && s.FLGlastMeisai)
        l.tax = QUBRAformat::number(s.price2, QUBRAformat::kWhole);
    return l;
}

StatementPrintData StatementPrintData::load(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                                            bool closingDayBasis) {
    StatementPrintData d;
    d.custU_CODE = custU_CODE;
    d.targetYM = targetYM;
    d.salesSide = salesSide;
    d.closingDayBasis = closingDayBasis;
    TableObjects& app = Tables();
    app.MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {custU_CODE});
    // Read right away: a search that found nothing leaves no earlier counterpart here.
    if (app.MSTcust->recordCount != 1) return d;
    // Refers into the result held by the shared table object, so the fields are copied out before
    // the further reads below.
    const DMSTcust& c = app.MSTcust->dat[0];
    d.found = true;
    d.name = c.name;
    d.addZip1 = c.addzip1;
    d.addZip2 = c.addzip2;
    d.add1 = c.add1;
    d.add2 = c.add2;
    d.add3 = c.add3;
    d.FLGcompany = c.FLGcompany;
    d.limitDay = salesSide ? c.URlimitDay : c.SHlimitDay;
    d.figures = MSTmotoK::balanceLine(custU_CODE, targetYM, salesSide, closingDayBasis);
    using Q = StatementLinesQuery;
    // Of this table, the carried date, number and name are used rather than the shown ones, which
    // are already blanked or marked for the screen.
    const QUBRAresultTable t = Q::run(custU_CODE, targetYM, MotoKgroup{salesSide, closingDayBasis});
    d.lines.reserve(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r) {
        const QUBRAresultRow& row = t.row(r);
        const auto amount = [&](int c) { return t.amount(row, c); };
        Stored s;
        s.Dcat = int(row.value(Q::Kind).toLongLong());
        s.date1 = QDateTime(row.value(Q::SlipDate).toDate(), QTime(0, 0));
        // This column already holds the chosen number. DnoFree stays empty, so the blank test in
        // makeLine() falls through to this one.
        s.X_Dno = row.value(Q::SlipNumber).toString();
        s.taxRise = int(row.value(Q::TaxPosting).toLongLong());
        s.price2 = amount(Q::SlipTax);
        s.prodName = row.value(Q::ProdName).toString();
        // On money lines run() has emptied price and quantity; makeLine() writes dashes there
        // without reading them.
        s.prodTanka = amount(Q::UnitPrice);
        s.prodCount = amount(Q::Quantity);
        s.unitName = row.value(Q::Unit).toString();
        s.prodPrice = amount(Q::Amount);
        s.prodTax = amount(Q::LineTax);
        s.FLGlastMeisai = row.value(Q::LastLine).toBool();
        s.prodMemo = row.value(Q::Memo).toString();
        d.lines.append(makeLine(s, app.MSTdefParam->makeMemoString(s.prodMemo)));
    }
    d.countRows();
    return d;
}

void StatementPrintData::countRows() {
    rows.clear();
    rows.reserve(lines.size() * 2);
    for (int i = 0; i < lines.size(); ++i) {
        rows.append({i, false});
        if (!lines[i].memo.isEmpty()) rows.append({i, true});
    }
}

bool StatementPrintData::nothingToPrint() const {
    if (!lines.isEmpty()) return false;
    // Each figure is tested alone, because in a sum +500 and -500 would cancel out.
    for (QUBRAcurrency v : boxFigures())
        if (v != QUBRAcurrency()) return false;
    return true;
}

QVector<QUBRAcurrency> StatementPrintData::boxFigures() const {
    return {figures.before, figures.received, figures.carried,
            figures.sold,   figures.tax,      figures.finalBalance};
}

int StatementPrintData::closingDay() const {
    // A closing day of 20 stays 20, while 28 or 31 in 200802 both give 29.
    if (limitDay <= 27) return limitDay;
    return QDate(year(), month(), 1).daysInMonth();
}

QString StatementPrintData::periodCaption() const {
    QString s = QStringLiteral("%1年%2月").arg(year()).arg(month());
    if (closingDayBasis) s += QStringLiteral("%1日締切").arg(closingDay());
    return s + QStringLiteral("分");
}

QString StatementPrintData::postalLine(const QString& zip1, const QString& zip2) {
    if (QUBRAtrimAll(zip1 + zip2).isEmpty()) return QStringLiteral(" ");
    return QUBRAtrimAll(QUBRAzenToHan(QStringLiteral("〒") + zip1 + u'-' + zip2));
}

QString StatementPrintData::addresseeText(int limit, const std::function<int(const QString&)>& width,
                                          const QString& ownLinePrefix) const {
    const QString space = QStringLiteral("　");
    const QString honorific = FLGcompany ? QStringLiteral("　御中") : QStringLiteral("　様");
    QString nameLines;
    // With a limit of 500, a measured width of 430 makes exactly 500 and stays on one line; 431
    // moves the honorific to its own.
    if (width(space + name + honorific) + 70 > limit)
        nameLines = space + name + u'\r' + ownLinePrefix + honorific;
    else
        nameLines = space + name + space + honorific;
    // An empty add3 still takes its line, so the name keeps its position in the block.
    return postalLine(addZip1, addZip2) + u'\r' + space + add1 + add2 + u'\r' + space + add3 + u'\r' +
           nameLines;
}

// Must be called once for each slip line in print order, since every answer depends on the line
// before.
StatementRepeats::Cells StatementRepeats::next(const StatementPrintData::Line& line, bool firstOnPage) {
    if (line.kind != kind_ && !firstOnPage) {
        date_.clear();
        number_.clear();
    }
    kind_ = line.kind;
    Cells cells{line.date == date_ ? QString() : line.date, line.number == number_ ? QString() : line.number};
    // Stores the full values, not the blanked cells: three lines dated 05-20 then show the date
    // once, whereas storing the cells would bring it back on the third.
    date_ = line.date;
    number_ = line.number;
    return cells;
}

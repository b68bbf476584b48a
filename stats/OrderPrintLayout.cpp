/*
 * Turns the sale and purchase lines of one order into the rows of a printed sheet and draws the
 * order's block above them. byLine or byProduct builds a three-column table in which the part
 * headings are ordinary rows; exec composes the block from the order's figures and its stored
 * memo, then starts the print. The number of memo lines sets the height of the head in which
 * ownHead draws the block, so the count and the block have to come from the same list of lines.
 */
#include "stats/OrderPrintLayout.h"

#include <QHash>
#include <QRegularExpression>

#include "data/TableObjects.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintRun.h"
#include "stats/OrderProfit.h"

namespace {

using C = QUBRAcolumn;

QVector<C> rowColumns() {
    // Heading rows carry a null amount; the empty text for missing values keeps their amount cell
    // blank.
    return {C::shown(u"date", u"日付"), C::shown(u"content", u"内容"),
            C::shown(u"amount", u"金額").amount(QUBRAformat::kWhole).missing(u"")};
}

QString heading(const QString& part) {
    return QStringLiteral("【 ") + part + QStringLiteral(" 】") + QString(38, u'-');
}

const QString& salesHeading() {
    static const QString h = heading(QStringLiteral("売上の部"));
    return h;
}

const QString& purchasesHeading() {
    static const QString h = heading(QStringLiteral("仕入の部"));
    return h;
}

void appendHeading(QUBRAresultTable& t, const QString& text) {
    t.appendRow({text, QString(), QVariant()});
}

QString whole(QUBRAcurrency v) {
    return QUBRAformat::number(v, QUBRAformat::kWhole);
}

// The stored names of the products, by code.
QHash<qint64, QString> productNames(const QList<qint64>& codes) {
    QHash<qint64, QString> names;
    // Without codes the statement would end in an empty `in ()`, so no select is made.
    if (codes.isEmpty()) return names;
    QStringList marks;
    QVariantList values;
    for (qint64 c : codes) {
        marks << QStringLiteral("?");
        values << c;
    }
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE,name from TBLprod where U_CODE in (") + marks.join(u',') + u')',
        values);
    for (int r = 0; r < rs.RecordCount(); ++r)
        names.insert(QUBRAfield(rs.row(r)[0], rs.localFile()).IntegerValue(),
                     QUBRAfield(rs.row(r)[1], rs.localFile()).UTF8value());
    return names;
}

// The specimen fills both parts with s.lines rows under each heading: 3 lines make 2 × (3 + 1) = 8
// rows. Its block is built by the same function as a real print, so the head grows with the
// specimen's memo too.
const QUBRAlistSheet kDeclared{
    QStringLiteral("受注収支一覧表"), [](const QUBRAlistSheet::Specimen& s) {
        QUBRAresultTable t(rowColumns());
        for (const QString* part : {&salesHeading(), &purchasesHeading()}) {
            appendHeading(t, *part);
            for (int i = 0; i < s.lines; ++i)
                t.appendRow({QStringLiteral("2024/05/10"), s.name, QVariant::fromValue(s.figureOf(i))});
        }
        const OrderPrintLayout::Order order{.code = 1,
                                            .longName = QStringLiteral("本社ビル空調設備更新工事"),
                                            .price1 = s.figure,
                                            .sales = s.figure,
                                            .purchases = -s.figure,
                                            .profit = s.figure,
                                            .orderProfit = -s.figure,
                                            .rate = QStringLiteral("12.5%")};
        const QStringList lines = OrderPrintLayout::block(order, s.memo);
        return std::make_unique<OrderPrintLayout>(std::move(t), lines, int(lines.size()) - 2,
                                                  QDate(2024, 6, 1));
    }};

}  // namespace

const QString OrderPrintLayout::kSetupKey = QStringLiteral("LISTA4");

// Both headings are written even when a part has no lines, unlike in byProduct. The amount goes in
// as a currency value and is formatted by the column.
QUBRAresultTable OrderPrintLayout::byLine(const QUBRAresultTable& sales, const QUBRAresultTable& purchases) {
    QUBRAresultTable t(rowColumns());
    const auto part = [&](const QString& title, const QUBRAresultTable& lines) {
        appendHeading(t, title);
        for (int r = 0; r < lines.rowCount(); ++r)
            t.appendRow({lines.text(r, OrderProfit::LineDate), lines.value(r, OrderProfit::ProdName),
                         QVariant::fromValue(lines.amount(lines.row(r), OrderProfit::LinePrice))});
    };
    part(salesHeading(), sales);
    part(purchasesHeading(), purchases);
    return t;
}

QUBRAresultTable OrderPrintLayout::byProduct(const QUBRAresultTable& sales,
                                             const QUBRAresultTable& purchases) {
    struct Entry {
        qint64 product;
        QUBRAcurrency amount;
    };
    // Adds up one part by product in the order of first appearance. The hash has no order of its
    // own, so it holds just the index of each product in `entries`. Lines of product 7 for 100,
    // product 3 for 50 and product 7 for 20 give 7 with 120, then 3 with 50.
    const auto collect = [](const QUBRAresultTable& lines) {
        QVector<Entry> entries;
        QHash<qint64, int> at;
        for (int r = 0; r < lines.rowCount(); ++r) {
            // A code that does not convert to a number becomes 0, so such lines are added up in
            // one entry.
            const qint64 product = lines.value(r, OrderProfit::ProdCode).toLongLong();
            const QUBRAcurrency amount = lines.amount(lines.row(r), OrderProfit::LinePrice);
            const auto found = at.constFind(product);
            if (found != at.constEnd()) {
                entries[*found].amount = entries[*found].amount + amount;
            } else {
                at.insert(product, int(entries.size()));
                entries.append({product, amount});
            }
        }
        return entries;
    };
    const QVector<Entry> sold = collect(sales), bought = collect(purchases);
    QList<qint64> codes;
    // A product both sold and bought is listed twice here; a repeated value in the `in` list does
    // not repeat its row.
    for (const QVector<Entry>* part : {&sold, &bought})
        for (const Entry& e : *part) codes << e.product;
    const QHash<qint64, QString> names = productNames(codes);

    QUBRAresultTable t(rowColumns());
    const auto part = [&](const QString& title, const QVector<Entry>& entries) {
        if (entries.isEmpty()) return;
        appendHeading(t, title);
        // The substitute text stands for a code that has no entry in `names`; a product stored
        // with an empty name prints an empty cell.
        for (const Entry& e : entries)
            t.appendRow({QString(), names.value(e.product, QStringLiteral("-----（不正データ）")),
                         QVariant::fromValue(e.amount)});
    };
    part(salesHeading(), sold);
    part(purchasesHeading(), bought);
    return t;
}

// The first two lines are always the name and the figures, and callers subtract these 2 to get the
// memo's line count: a memo of three lines makes a block of 5. The pattern tries "\r\n" before its
// single characters, so a Windows line end splits once, not twice. Blank lines within the memo are
// kept and counted.
QStringList OrderPrintLayout::block(const Order& o, const QString& memo) {
    QStringList lines = {QStringLiteral("【案件名】") + o.longName,
                         QStringLiteral("【受注】") + whole(o.price1) + QStringLiteral("　【売上】") +
                             whole(o.sales) + QStringLiteral("　【支払】") + whole(o.purchases) +
                             QStringLiteral("　【粗利】") + whole(o.profit) +
                             QStringLiteral("　【受注粗利】") + whole(o.orderProfit) + QStringLiteral("（") +
                             o.rate + QStringLiteral("）")};
    // An empty memo has no line.
    if (!memo.isEmpty()) lines += memo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return lines;
}

QString OrderPrintLayout::memoOf(int order) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select memo from TBLhead where U_CODE=?"), {order});
    // IdxField counts from 1, so this is the only selected column; the vectors from row() count
    // from 0.
    return rs.RecordCount() > 0 ? rs.IdxField(1).UTF8value() : QString();
}

QUBRAlistPrintLayout::Sheet OrderPrintLayout::sheetOf(int memoLines, QDate printDate) {
    return {.frame = Frame::Lista4Block,
            .title = QStringLiteral("受注収支一覧表"),
            .period = QString(),
            .printDate = QString::number(printDate.year()) + QStringLiteral(" 年 ") +
                         printDate.toString(u"MM") + QStringLiteral(" 月 ") + printDate.toString(u"dd") +
                         QStringLiteral(" 日"),
            .pageText = plainPages,
            // The rule 13 points above the first row, which stands 15 lower for every line of
            // the memo.
            .headHeight = 15.0 * memoLines + 80 - 13,
            .countTotalsPage = true};
}

OrderPrintLayout::OrderPrintLayout(const QUBRAresultTable& rows, QStringList block, int memoLines,
                                   QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, rows, sheetOf(memoLines, printDate)), block_(std::move(block)) {}

// The specimen uses this one: its table is local to the function that builds it and has to move
// into the layout returned.
OrderPrintLayout::OrderPrintLayout(QUBRAresultTable&& rows, QStringList block, int memoLines, QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, std::move(rows), sheetOf(memoLines, printDate)),
      block_(std::move(block)) {}

// The figures are those the caller passes in, while the memo is read from the database at the
// moment of printing.
bool OrderPrintLayout::exec(const Order& order, const QUBRAresultTable& rows) {
    const QStringList lines = block(order, memoOf(order.code));
    OrderPrintLayout layout(rows, lines, int(lines.size()) - 2, QUBRAtoday());
    QUBRAprintRun run;
    run.setupKey = kSetupKey;
    run.store = Tables().MSTprinterList.get();
    return run.exec(layout);
}

// Leaves 10 points free at each side and cuts the positions to whole points. A width of 595 gives
// x1 = 10, x2 = 96, x3 = 498 and x4 = 585, so the content is 402 wide and the amount 87. The first
// column is given the full 575, not just the 86 up to x2.
QVector<QUBRAtablePrinter::Placed> OrderPrintLayout::columns(QUBRAgraphics& g, int) const {
    const double W = g.Width();
    const int x1 = 10;
    const int x2 = int((W - 20) * 0.15 + x1);
    const int x3 = int((W - 20) * 0.7 + x2);
    const int x4 = int(W - 10);
    const QVector<QUBRAcolumn>& c = table().columns();
    // A part's heading stands in the first column and runs on over the empty others.
    return {{c[Date].name, double(x1), double(x4 - x1)},
            {c[Content].name, double(x2), double(x3 - x2)},
            {c[Amount].name, double(x3), double(x4 - x3), QString(), 3}};
}

QUBRAtablePrinter::Style OrderPrintLayout::style() const {
    QUBRAtablePrinter::Style s = lista4Style();
    s.lineHeight = 13;
    return s;
}

void OrderPrintLayout::ownHead(int) {
    QUBRAgraphics& gr = g();
    gr.setTextSize(10);
    // Measured after the size is set, since the line spacing has to belong to size 10.
    const double spacing = gr.TextHeight();
    // Large amounts make the figures' line long: it is made smaller until it ends where the
    // rule does. The name and the memo's lines are fitted as a list's cells are, named before
    // printing where even the smallest size cannot hold them.
    const int room = int(gr.Width()) - 20;
    // Index 0 is the name, 1 the line of figures and 2 onwards the memo, as block() orders them.
    for (int i = 0; i < block_.size(); ++i) {
        const double y = 50 + spacing * i;
        if (i == 1) {
            fitWithin(block_[i], 10, room);
            text(block_[i], 10, y);
            continue;
        }
        cellAt(block_[i], 10, 10, room, {y, y - inkAbove(10), y + inkBelow(10)},
               (i == 0 ? QStringLiteral("案件名") : kMemoWhat) + u'「' + block_[i] + u'」');
    }
}

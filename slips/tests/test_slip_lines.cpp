// The line model of a slip window without a window or a database: the sales kind's
// column set, cells formatted from the document's lines, the hidden values, the line
// number edited in place, and the list box showing the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "testsupport/MoneyCompare.h"
#include "lib/QUBRAlistModel.h"
#include "slips/SlipLineList.h"
#include "slips/SlipLineModel.h"

namespace {

DMSTmeisai line(double no, double tanka, double count, double price, int taxKind) {
    DMSTmeisai l;
    l.no = no;
    l.prodName = QStringLiteral("棚");
    l.prodU_CODE = 31;
    l.prodTanka = QUBRAcurrency::fromDouble(tanka);
    l.prodCount = QUBRAcurrency::fromDouble(count);
    l.prodGenka = QUBRAcurrency::fromDouble(80.25);
    l.prodPrice = QUBRAcurrency::fromDouble(price);
    l.prodTax = QUBRAcurrency::fromDouble(1200);
    l.prodTaxU = taxKind;
    l.prodUnit = 9;
    l.X_profit = QUBRAcurrency::fromDouble(-80);
    l.X_prodPriceForTax = QUBRAcurrency::fromDouble(12000);
    return l;
}

QStringList row(const QAbstractItemModel& m, int r, int role = Qt::DisplayRole) {
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c) out << m.index(r, c).data(role).toString();
    return out;
}

// The sales columns as declared, each cell from its line's value in its column's
// format (the amount whole however the line came in), and how a row looks by the way
// its line came in.
TEST(SlipLines, SalesColumnsFormatTheLines) {
    SlipDocument doc;
    SlipLineModel model(&doc, SlipKind::Sale);
    ASSERT_EQ(model.columnCount(), 12);
    QStringList headings;
    for (int c = 0; c < 12; ++c) headings << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"U_CODE", "No", "型番", "品名", "単価", "数量", "(原価)", "単位", "金額",
                                     "備考", "消費税", "(情報)"}));
    QList<int> widths;
    for (const SlipLineColumn& c : model.columns()) widths << c.width;
    EXPECT_EQ(widths, (QList<int>{0, 30, 80, 200, 90, 90, 90, 60, 90, 200, 90, 60}));

    DMSTmeisai stored = line(1, 1500.5, 2.25, -1200, 0);
    stored.U_CODE = 501;
    stored.preStageU_CODE = 7;
    model.append(stored, {SlipLineModel::noText(1), QStringLiteral("箱"), false, QString()});
    model.append(line(2, 1500, 2, 12000, 5), {SlipLineModel::noText(2), QString(), false, QString()});
    model.append(line(3, -200, 0, 0, 2), {SlipLineModel::plainNumber(3), QString(), true, QString()});
    ASSERT_EQ(doc.lines.size(), 3);

    EXPECT_EQ(row(model, 0), (QStringList{"501", "    1", "", "棚", "    1,500.50", "           2.25",
                                          "          80.25", "箱", "      -1,200", "", "1,200", "内税"}));
    EXPECT_EQ(row(model, 1).mid(0, 9), (QStringList{"", "    2", "", "棚", "       1,500", "              2",
                                                    "          80.25", "", "      12,000"}));
    EXPECT_EQ(row(model, 1)[11], QStringLiteral("外税"));
    EXPECT_EQ(row(model, 2)[0], QStringLiteral("0")) << "a copied line not stored yet";
    EXPECT_EQ(row(model, 2)[1], QStringLiteral("3"));
    EXPECT_EQ(row(model, 2)[11], QStringLiteral("非課税"));
    EXPECT_EQ(row(model, 0, QUBRAlistModel::TagRole),
              (QStringList{"7", "", "", "31", "", "", "-80.00", "9", "", "", "12000", "0"}));
    EXPECT_EQ(row(model, 1, QUBRAlistModel::TagRole)[0], QString()) << "no order: no link";

    QList<int> alignments;
    for (int c = 0; c < 12; ++c) {
        alignments << QUBRAlistModel::alignmentCode(
            Qt::Alignment(model.index(0, c).data(Qt::TextAlignmentRole).toInt()));
    }
    EXPECT_EQ(alignments, (QList<int>{3, 3, 1, 1, 3, 3, 3, 2, 3, 1, 3, 2}));
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(model.flags(model.index(0, c)).testFlag(Qt::ItemIsEditable), c == 1) << c;
}

// The No cell keeps any text typed into it and the line's number follows what the text
// reads as; nothing else takes an edit. Rows come and go with their lines.
TEST(SlipLines, NumberEditAndRowChanges) {
    SlipDocument doc;
    SlipLineModel model(&doc, SlipKind::Sale);
    model.append(line(1, 100, 1, 100, 1), {SlipLineModel::noText(1), {}, false, {}});
    model.append(line(2, 100, 1, 100, 1), {SlipLineModel::noText(2), {}, false, {}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("0.")));
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).toString(), QStringLiteral("0."))
        << "the typed text stays";
    EXPECT_EQ(doc.lines[1].no, 0);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("  9.5")));
    EXPECT_EQ(doc.lines[1].no, 9.5);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(model.setData(model.index(1, 8), QStringLiteral("999")));
    EXPECT_EQ(doc.lines[1].prodPrice, 100);
    EXPECT_EQ(model.highestNumber(), 9.5);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.remove(0);
    EXPECT_EQ(removed.size(), 1);
    ASSERT_EQ(doc.lines.size(), 1);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("  9.5"));
    // Totals written into the document show once the model is told.
    doc.lines[0].prodTax = QUBRAcurrency::fromDouble(10);
    model.refresh();
    EXPECT_EQ(model.index(0, 10).data().toString(), QStringLiteral("10"));
}

// The library list box shows the model: cells, tags, types and headings read through
// it, a click on the No cell opens it, and typing there reaches the line.
TEST(SlipLines, ListBoxShowsTheModel) {
    SlipDocument doc;
    SlipLineModel model(&doc, SlipKind::Sale);
    model.append(line(1, 100, 1, 100, 1), {SlipLineModel::noText(1), {}, false, {}});
    model.append(line(2, 100, 1, 100, 1), {SlipLineModel::noText(2), {}, false, {}});
    SlipLineList list;
    list.resize(690, 268);
    list.showLines(&model);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ColumnCount(), 12);
    EXPECT_EQ(list.Heading(5), QStringLiteral("数量"));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("    2"));
    EXPECT_EQ(list.CellTag(1, 3).toString(), QStringLiteral("31"));
    EXPECT_EQ(list.CellType(0, 1), QUBRAlistModel::TypeEditable);
    EXPECT_NE(list.CellType(0, 8), QUBRAlistModel::TypeEditable);
    EXPECT_EQ(list.CellAlignment(0, 7), 2);
    EXPECT_TRUE(list.isColumnHidden(0));
    QSignalSpy selection(&list, &QUBRAlistBox::Change);
    list.setListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(selection.size(), 1);

    QSignalSpy typed(&list, &QUBRAlistBox::CellTextChange);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(model.index(0, 1)).center());
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.ActiveCell()->selectedText(), QStringLiteral("    1"));
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("2.5"));
    EXPECT_EQ(doc.lines[0].no, 2.5);
    EXPECT_EQ(typed.size(), 3);
    EXPECT_EQ(list.ActiveCell()->text(), QStringLiteral("2.5"));
    list.setCell(1, 1, QStringLiteral("    7"));
    EXPECT_EQ(doc.lines[1].no, 7);
}

}  // namespace

// Page setups per workstation and page-setup key, and their text form.
#include <gtest/gtest.h>

#include <QPrinter>

#include "data/MSTprinterList.h"
#include "lib/PageSetup.h"
#include "data/tests/DataTest.h"

namespace {

// Stores printer page setups through the table class and reads them back, then checks the setup's
// text form by itself. The fixture pins the workstation address, because stored rows belong to an
// address and a key together. A get leaves the row it found in the table object's dat, so the
// tests fetch first and then look at the columns. The PageSetupText tests use neither fixture nor
// table: they turn setups into text and back, or put them on a printer.
class PageSetupTableTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The address is a global, so it is kept here and put back in TearDown; otherwise the next
        // test would run as this workstation.
        savedAddress = QUBRAnwIPaddress;
        QUBRAnwIPaddress = QStringLiteral("192.0.2.10");
        table.checkTable();
    }
    void TearDown() override {
        QUBRAnwIPaddress = savedAddress;
        DataTest::TearDown();
    }
    static qint64 rows() {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from TBLprinterList"))
            .IdxField(1)
            .IntegerValue();
    }
    QString savedAddress;
    MSTprinterList table;
};

TEST_P(PageSetupTableTest, TheStoredSetupComesBackByteForByte) {
    EXPECT_TRUE(table.LIBgetSetupString(QStringLiteral("LISTA4")).isEmpty());
    EXPECT_EQ(rows(), 0);  // reading creates nothing

    // 512 bytes run twice through the values 0 to 255, zero bytes and line breaks included, so
    // storage that treats the setup as plain text would fail here.
    QByteArray blob;
    for (int i = 0; i < 512; ++i) blob += char(i % 256);
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("LISTA4"), blob));
    EXPECT_EQ(table.LIBgetSetupString(QStringLiteral("LISTA4")), blob);
    ASSERT_EQ(table.recordCount, 1);
    EXPECT_EQ(table.dat[0].INTosType, 1);
    EXPECT_EQ(table.dat[0].STRipAddress, QStringLiteral("192.0.2.10"));
    EXPECT_EQ(table.dat[0].STRoutputName, QStringLiteral("LISTA4"));
    for (const QString& line : table.dat[0].STRsetupString.split(u'\n')) EXPECT_LE(line.size(), 76);
}

TEST_P(PageSetupTableTest, ASecondSetupReplacesTheFirstInItsRow) {
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("NOU-A4"), "first"));
    // Moving the clock by 60 seconds separates the two stamps: the creation date must stay at the
    // first store while the modification date moves.
    QUBRAsetClock(kNow.addSecs(60));
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("NOU-A4"), "second"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(table.LIBgetSetupString(QStringLiteral("NOU-A4")), QByteArray("second"));
    EXPECT_EQ(table.dat[0].DATEcreate, kNow);
    EXPECT_EQ(table.dat[0].DATEmodify, kNow.addSecs(60));
}

TEST_P(PageSetupTableTest, KeysMatchInTheirNormalFormAndEachWorkstationHasItsOwnRows) {
    // Full-width letters with a space inside must be stored as LISTA4, so both width and spaces
    // are normalised. The store below uses a wide space and must hit the same row.
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("ＬＩＳＴ Ａ４"), "a"));
    EXPECT_EQ(table.LIBgetSetupString(QStringLiteral("LISTA4")), QByteArray("a"));
    EXPECT_EQ(table.dat[0].STRoutputName, QStringLiteral("LISTA4"));
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("LIST　A4"), "b"));
    EXPECT_EQ(rows(), 1);

    QUBRAnwIPaddress = QStringLiteral("192.0.2.11");
    EXPECT_TRUE(table.LIBgetSetupString(QStringLiteral("LISTA4")).isEmpty());
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("LISTA4"), "c"));
    EXPECT_EQ(rows(), 2);
    // Back at the first address the answer is "b", not the "c" just stored under the same key by
    // the other one.
    QUBRAnwIPaddress = QStringLiteral("192.0.2.10");
    EXPECT_EQ(table.LIBgetSetupString(QStringLiteral("LISTA4")), QByteArray("b"));
}

TEST_P(PageSetupTableTest, AStoredPageSetupReadsBackAsTheSameSetup) {
    PageSetup s;
    s.pageSize = QPageSize(QPageSize::B5);
    s.orientation = QPageLayout::Landscape;
    s.margins = QMarginsF(5, 7.5, 10, 12.25);
    // The name holds a space, an equals sign and non-ASCII letters; the text form writes
    // name=value, so the second equals sign must stay part of the value.
    s.printerName = QStringLiteral("事務所 A=1");
    ASSERT_DONE(table.LIBsetSetupString(QStringLiteral("NOU-B5YOKO"), s.toText()));
    EXPECT_EQ(PageSetup::fromText(table.LIBgetSetupString(QStringLiteral("NOU-B5YOKO"))), s);
}

TALVEX_BOTH_ENGINES(PageSetupTableTest);

TEST(PageSetupText, RoundTripsPaperOrientationMarginsAndPrinter) {
    PageSetup custom;
    custom.pageSize = QPageSize(QSizeF(100, 148.5), QPageSize::Millimeter);
    custom.margins = QMarginsF(0, 0, 0, 0);
    EXPECT_EQ(PageSetup::fromText(custom.toText()), custom);
    const PageSetup standard;
    EXPECT_EQ(PageSetup::fromText(standard.toText()), standard);
    // Comparing with the standard setup alone would also pass if both had the wrong paper, so the
    // size is pinned to A4.
    EXPECT_EQ(PageSetup::fromText(standard.toText()).pageSize.id(), QPageSize::A4);
}

TEST(PageSetupText, AnUnreadableSetupIsTheDefaultSetup) {
    const PageSetup defaults;
    PageSetup landscape;
    // Landscape differs from the default, so a text with only its margins or paper spoiled shows
    // that one bad field discards the whole setup, including the still readable orientation.
    landscape.orientation = QPageLayout::Landscape;
    const QByteArray good = landscape.toText();
    for (const QByteArray& text :
         {QByteArray(), QByteArray("\x00\xff\x10garbage", 10), QByteArray("TALVEX-PAGESETUP 1\n"),
          QByteArray(good).replace("orientation=landscape", "orientation=sideways"),
          QByteArray(good).replace("margins=10,10,10,10", "margins=10,10,-1,10"),
          QByteArray(good).replace("paper=A4", "paper=NoSuchPaper"),
          QByteArray(good).replace("TALVEX", "OTHER")})
        EXPECT_EQ(PageSetup::fromText(text), defaults) << text.toStdString();
    // The unedited text must still be read, which shows that the edits above caused the fallback.
    EXPECT_EQ(PageSetup::fromText(good), landscape);
}

TEST(PageSetupText, AppliesToAPrinterAndIsTakenFromIt) {
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    PageSetup s;
    s.pageSize = QPageSize(QPageSize::A5);
    s.orientation = QPageLayout::Landscape;
    // Four different margins reveal sides that are swapped on the way to the printer or back,
    // which landscape makes easy to do.
    s.margins = QMarginsF(3, 4, 5, 6);
    s.applyTo(printer);
    EXPECT_EQ(PageSetup::fromPrinter(printer), s);
}

}  // namespace

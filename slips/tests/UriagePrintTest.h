/*
 * Stores customers, slips and lines as records and captures what a print run draws, so tests can
 * check the drawn texts without a printer. The builders pass keys along: addCustomer gives the
 * code for addSlip, whose key addLine takes, and slipWithLines runs that chain. SetUp installs a
 * print target that puts a new recorder into the shared `recorder` field, which tests read after
 * printing. TearDown takes back the process-wide settings before the base fixture goes.
 */
#pragma once

#include <memory>

#include "testsupport/MoneyCompare.h"
#include "data/MSTprinterList.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "slips/UriageLayoutStandIn.h"
#include "slips/UriagePrintLayout.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/PdfGraphics.h"

// Every drawn text equal to `text` on a page, in drawing order.
inline QVector<QUBRArecorderGraphics::Item> textsEqual(const QUBRArecorderGraphics& g, int page,
                                                       const QString& text) {
    QVector<QUBRArecorderGraphics::Item> out;
    // The match is exact, so a text with extra blanks or inside a longer one is left out; no match
    // gives an empty vector.
    for (const auto& i : g.texts(page))
        if (i.text == text) out.append(i);
    return out;
}

// Sales slips stored straight into the tables, a settings row with the firm's texts,
// and the print target set to a recorder of a chosen page size.
class UriagePrintTest : public SlipWindowTest {
protected:
    void SetUp() override {
        SlipWindowTest::SetUp();
        savedAddress_ = QUBRAnwIPaddress;
        // The address is a global; savedAddress_ keeps the old value for TearDown, or it would
        // carry over into later tests.
        QUBRAnwIPaddress = QStringLiteral("192.0.2.20");
        app_->MSTprinterList->checkTable();
        app_->MSTmotoK->checkTable();
        // A reference to the row in memory, which the base set-up must have loaded; the texts set
        // below are not saved to the table here.
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.printGadd = QStringLiteral("株式会社テスト商事\r〒100-0001\r東京都千代田区1-1");
        s.printGbank = QStringLiteral("みずほ銀行 本店\r普通 1234567");
        s.printerFont.clear();
        s.FLGmemoPrint = false;
        recordOn(550, 781);
    }
    void TearDown() override {
        // The target's lambda holds `this`, so it has to go before the fixture is destroyed.
        QUBRAprintJob::setTarget({});
        UriageLayoutStandIn::set({});
        recorder.reset();
        QUBRAnwIPaddress = savedAddress_;
        SlipWindowTest::TearDown();
    }

    // Every print of the test goes into a fresh recorder of this size.
    void recordOn(double W, double H) {
        // Width and height are copied into the lambda, while each call replaces the recorder
        // through `this`. A test that compares two prints must keep its own shared pointer to the
        // first.
        QUBRAprintJob::setTarget([this, W, H](const PageSetup&) {
            recorder = std::make_shared<QUBRArecorderGraphics>(W, H);
            ++printed;
            return recorder;
        });
    }

    struct Customer {
        QString name = QStringLiteral("山田工業");
        bool company = true;
        QString zip1 = QStringLiteral("530");
        QString zip2 = QStringLiteral("0001");
        QString add1 = QStringLiteral("大阪府大阪市北区");
        QString add2 = QStringLiteral("梅田1-2-3");
        QString add3 = QStringLiteral("梅田ビル5F");
    };
    int addCustomer(const Customer& c) {
        DMSTcust r;
        r.name = c.name;
        r.FLGcompany = c.company;
        r.addzip1 = c.zip1;
        r.addzip2 = c.zip2;
        r.add1 = c.add1;
        r.add2 = c.add2;
        r.add3 = c.add3;
        return insertedKey(app_->MSTcust->insertRecord(r));
    }

    struct Slip {
        int cust = 0;
        QString date = QStringLiteral("2009-03-05 00:00:00");
        QString dno = QStringLiteral("09-00012");
        QString dnoFree{};
        int taxRise = 0;
        // The defaults add up: 12345 + 1234 = 13579.
        double price1 = 12345, price2 = 1234, price3 = 13579;
        bool oneOff = false;
        QString cust1Name = QStringLiteral("請求先商店");
        bool oneOffCompany = false;
        QString tel{}, fax{};
        int paperType = 0;
        int dcat = 4;
        QString billed{};  // the billing date, the slip date when empty
        int staff = 0;     // the staff member the slip names
    };
    // One code serves as bill-to and delivery customer. The one-off address is filled in even when
    // oneOff is false, so the flag alone marks a one-off slip.
    int addSlip(const Slip& s) {
        DMSThead h;
        h.Dcat = s.dcat;
        h.cust1U_CODE = s.cust;
        h.cust1Name = s.cust1Name;
        h.cust2U_CODE = s.cust;
        h.date1 = QDateTime::fromString(s.date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // With billed empty, date2 copies date1; a text that doesn't fit the format gives an
        // invalid date, not an error.
        h.date2 = s.billed.isEmpty() ? h.date1
                                     : QDateTime::fromString(s.billed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        h.X_Dno = s.dno;
        h.DnoFree = s.dnoFree;
        h.taxRise = s.taxRise;
        h.price1 = QUBRAcurrency::fromDouble(s.price1);
        h.price2 = QUBRAcurrency::fromDouble(s.price2);
        h.price3 = QUBRAcurrency::fromDouble(s.price3);
        h.printTmpFLGuseInfo = s.oneOff;
        h.printTmpFLGcompany = s.oneOffCompany;
        h.printTmpZip1 = QStringLiteral("150");
        h.printTmpZip2 = QStringLiteral("0002");
        h.printTmpAdd1 = QStringLiteral("東京都渋谷区");
        h.printTmpAdd2 = QStringLiteral("渋谷2-2");
        h.printTmpAdd3 = QStringLiteral("渋谷タワー");
        h.printTmpTel = s.tel;
        h.printTmpFax = s.fax;
        h.printPaperType = s.paperType;
        h.staff3U_CODE = s.staff;
        return insertedKey(app_->MSThead->insertRecord(h));
    }

    struct Line {
        double no = 1;
        QString name = QStringLiteral("ボルト");
        double tanka = 1500, count = 2, price = 3000;
        int unit = 0;
        int taxKind = 0;
        double tax = 0;
        QString memo{};
        bool last = false;
    };
    int addLine(int slip, const Line& l) {
        DMSTmeisai m;
        // The line carries its slip's kind and bill-to customer, as the slip window saves it.
        const QUBRArecordSet h = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select Dcat,cust1U_CODE from TBLhead where U_CODE=?"), {slip});
        m.U_U_CODE = slip;
        // If the slip isn't found, the line gets kind 4, the default of Slip, and customer 0.
        m.X_Dcat = h.RecordCount() == 1 ? qint32(QUBRAfield(h.row(0)[0], h.localFile()).IntegerValue()) : 4;
        m.custU_CODE =
            h.RecordCount() == 1 ? qint32(QUBRAfield(h.row(0)[1], h.localFile()).IntegerValue()) : 0;
        m.no = l.no;
        m.prodName = l.name;
        m.prodTanka = QUBRAcurrency::fromDouble(l.tanka);
        m.prodCount = QUBRAcurrency::fromDouble(l.count);
        m.prodPrice = QUBRAcurrency::fromDouble(l.price);
        m.prodUnit = l.unit;
        m.prodTaxU = l.taxKind;
        m.prodTax = QUBRAcurrency::fromDouble(l.tax);
        m.prodMemo = l.memo;
        m.FLGlastMeisai = l.last;
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }
    // A slip of a delivery customer with `lines` numbered lines.
    int slipWithLines(int lines) { return slipWithLines(lines, Slip()); }
    int slipWithLines(int lines, Slip s) {
        // Slip is passed by value, so the new customer's code stays in this copy.
        if (s.cust == 0) s.cust = addCustomer({});
        const int slip = addSlip(s);
        // Numbers start at 1: three lines are named 商品1 to 商品3, each 2 × 1500 = 3000.
        for (int i = 1; i <= lines; ++i) {
            Line l;
            l.no = i;
            l.name = QStringLiteral("商品") + QString::number(i);
            addLine(slip, l);
        }
        return slip;
    }

    int printNo(int slip) {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select printNo from TBLhead where U_CODE=?"), {slip});
        // -1 marks a slip that is not there, which keeps it apart from a stored count of 0.
        return rs.RecordCount() == 1 ? int(QUBRAfield(rs.row(0)[0], rs.localFile()).IntegerValue()) : -1;
    }

    // Width in whole points of a text at a size, measured as the print run measures it.
    int w(const QString& text, double size) const {
        // A recorder of its own does the measuring, so `recorder` and `printed` stay as the last
        // print left them.
        QUBRArecorderGraphics g(100, 100);
        g.setTextSize(size);
        // The cast drops the fraction: 41.8 becomes 41. realW keeps it.
        return int(g.StringWidth(text));
    }
    double realW(const QString& text, double size) const {
        QUBRArecorderGraphics g(100, 100);
        g.setTextSize(size);
        return g.StringWidth(text);
    }

    std::shared_ptr<QUBRArecorderGraphics> recorder;
    // Counts target calls over the whole test; recordOn doesn't set it back to 0.
    int printed = 0;

private:
    QString savedAddress_;
};

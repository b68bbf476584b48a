#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

#include "testsupport/CompanyClose.h"
#include "testsupport/TestAppContext.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAtext.h"
#include "lib/ScreenArea.h"
#include "register/RegisterScanDetector.h"
#include "register/RegisterSwitches.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

// A company with the masters a register sale reads, the settings row and the slip
// tables, a test application context with its table objects, and builders for customers,
// products and categories.
class RegisterTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2026, 11, 10), QTime(9, 30, 0)));
        keyStep_ = kCashierGapMs;
        RegisterScanDetector::setClock([] { return keyTime_ += keyStep_; });
        app_ = std::make_unique<TestAppContext>();
        app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
        requireDone(app_->MSTshiten->checkTable(true));
        requireDone(app_->MSTstaff->checkTable(true));
        requireDone(app_->MSTunit->checkTable(false));
        requireDone(app_->MSTcatMoney->checkTable(true));
        requireDone(app_->MSTcatProd->checkTable(false));
        requireDone(app_->MSTtax->checkTable(true));
        requireDone(app_->MSTdefParam->checkTable(true));
        app_->MSTcust->checkTable();
        app_->MSTprod->checkTable();
        app_->MSThead->checkTable();
        app_->MSTmeisai->checkTable();
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    }
    void TearDown() override {
        deleteTheClosedWindows();
        app_.reset();
        RegisterScanDetector::setClock({});
        QUBRAsetClock(QDateTime());
        if (clocksApart_) {
            QUBRAsetExtraSessionStatementsForTesting({});
            reopen();
        }
        CompanyTest::TearDown();
    }
    // This workstation's clock running from `workstation`, the server's standing at `server`
    // in every session connected from now on (both given in UTC), until the test's end.
    void clocksApart(const QDateTime& workstation, const QDateTime& server) {
        QUBRAsetClock({});
        QUBRAsetClockOffset(workstation.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch());
        QUBRAsetExtraSessionStatementsForTesting(
            {QStringLiteral("SET timestamp=%1").arg(server.toSecsSinceEpoch())});
        clocksApart_ = true;
        reopen();
    }
    // 23:59 on New Year's Eve in Tokyo on this workstation, while the server's clock reads
    // two minutes past midnight: the register's sale is the new year's, dated, numbered and
    // entered alike.
    static inline const QDateTime kWorkstationBeforeMidnight{QDate(2026, 12, 31), QTime(14, 59), Qt::UTC};
    static inline const QDateTime kServerPastMidnight{QDate(2026, 12, 31), QTime(15, 2), Qt::UTC};
    static QVector<QStringList> bookedSales() {
        return rows(
            QStringLiteral("select substr(date1,1,10),X_Dno,substr(DATEcreate,1,10) from TBLhead "
                           "where Dcat=4"));
    }

    bool clocksApart_ = false;
    // Keys come at a cashier's pace, each this many milliseconds after the one before,
    // except in scan(), where they come as a scanner types them.
    static constexpr qint64 kCashierGapMs = 180;
    static constexpr qint64 kScannerGapMs = 4;
    static inline qint64 keyTime_ = 0;
    static inline qint64 keyStep_ = kCashierGapMs;
    // `code` scanned, then Return, a few milliseconds apart: into `into`, or into whatever
    // has the keys, each character where the one before it left the focus. A capital comes
    // with Shift pressed before it and released after it, as a keyboard-wedge scanner types it.
    static void scan(const QString& code, QWidget* into = nullptr) {
        keyTime_ += kCashierGapMs;  // the scan comes after a pause
        keyStep_ = kScannerGapMs;
        for (const QChar c : code) {
            QWidget* at = into ? into : QApplication::focusWidget();
            if (c.isUpper())
                QTest::keyClick(at, char(c.unicode()), Qt::ShiftModifier);
            else
                typeText(at, QString(c));
        }
        QTest::keyClick(into ? into : QApplication::focusWidget(), Qt::Key_Return);
        keyStep_ = kCashierGapMs;
    }

    int addCust(const QString& name, int staff = 0, int rounding = 0) {
        DMSTcust c;
        c.name = name;
        c.staffU_CODE = staff;
        c.URtaxCalc = rounding;
        c.URflag = true;
        c.X_searchStr = QUBRAmakeSearchStr(name);
        return insertedKey(app_->MSTcust->insertRecord(c));
    }
    // The settings a register needs to open: its customer "レジ客" (of `staff`), a discount
    // product "値引" and the first money category.
    void setRequiredSettings(int staff = 0) {
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POScustU_CODE = addCust(QStringLiteral("レジ客"), staff);
        s.POSnebikiProdU_CODE = addProd({.name = QStringLiteral("値引"), .price = 0});
        s.POSincomeCat1 = 1;
        requireDone(app_->MSTdefParam->updateRecord(
            s,
            {&DMSTdefParm::POScustU_CODE, &DMSTdefParm::POSnebikiProdU_CODE, &DMSTdefParm::POSincomeCat1}));
    }
    // What a test that opens register windows sets, and puts back at its end: the page-setup
    // table, the screens (when given), every build switch off, the customer display and
    // the print target.
    void setUpRegisterWindows(std::optional<QList<ScreenArea>> screens = std::nullopt) {
        app_->MSTprinterList->checkTable();
        if (screens) setScreenAreasForTests(screens);
        savedSwitches_ = registerSwitches();
        registerSwitches() = RegisterSwitches();
    }
    void tearDownRegisterWindows() {
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
        QUBRAprintJob::setTarget({});
        setScreenAreasForTests(std::nullopt);
        registerSwitches() = savedSwitches_;
    }
    RegisterSwitches savedSwitches_;

    int addStaff(const QString& name, int shiten) {
        DMSTstaff s;
        s.Name = name;
        s.shitenU_CODE = shiten;
        return insertedKey(app_->MSTstaff->insertRecord(s));
    }
    struct Prod {
        QString name;
        double price = 0;
        double cost = 0;
        int taxKind = 0;
        int category = 0;
        QString kataban{};
        int unit = 0;
        bool noDiscount = false;
    };
    int addProd(const Prod& p) {
        DMSTprod r;
        r.Name = p.name;
        r.Uprice1 = p.price;
        r.Sprice = p.cost;
        r.UtaxRise = p.taxKind;
        r.PcatU_CODE = p.category;
        r.kataban = p.kataban;
        r.unitU_CODE = p.unit;
        r.FLGnoNEBIKIforPOS = p.noDiscount;
        r.X_searchStr = QUBRAmakeSearchStr(p.name);
        return insertedKey(app_->MSTprod->insertRecord(r));
    }
    // A long sale's makings: `n` products ITEM-01, ITEM-02, … priced 101, 102, …, named in
    // that order, and `message` as the receipt's bottom message.
    QStringList addLongSale(int n, const QString& message) {
        app_->MSTdefParam->dat[0].POSmessage = message;
        requireDone(app_->MSTdefParam->updateRecord(app_->MSTdefParam->dat[0], {&DMSTdefParm::POSmessage}));
        QStringList names;
        for (int i = 1; i <= n; ++i) {
            names << QStringLiteral("ITEM-%1").arg(i, 2, 10, QLatin1Char('0'));
            addProd({.name = names.last(), .price = double(100 + i)});
        }
        return names;
    }
    int addCategory(const QString& name, int no) {
        DMSTcatProd c;
        c.Name = name;
        c.No = no;
        return insertedKey(app_->MSTcatProd->insertRecord(c));
    }

    // The booked sale numbered `n` of this register's run ("26-0000n"): per line its total,
    // product name, quantity and unit price, in line order.
    static QVector<QStringList> bookedSale(int n) {
        return rows(QStringLiteral("select h.price1,m.prodName,m.prodCount,m.prodTanka from TBLhead h join "
                                   "TBLmeisai m on m.U_U_CODE=h.U_CODE where h.Dcat=4 and h.X_Dno=? "
                                   "order by m.no"),
                    {QStringLiteral("26-%1").arg(n, 5, 10, QLatin1Char('0'))});
    }

    // The values of a select as texts alike on both engines: flags "true"/"false",
    // dates "yyyy-MM-dd HH:mm:ss", numbers as stored.
    static QVector<QStringList> rows(const QString& sql, const QVariantList& values = {}) {
        QVector<QStringList> out;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList r;
            for (int c = 0; c < rs.row(i).size(); ++c) {
                const QUBRAfield f(rs.row(i).at(c), rs.localFile());
                const QString name = rs.columnNames().at(c);
                if (name.contains(QLatin1String("FLG"), Qt::CaseInsensitive))
                    r << QUBRAcnvBooleanToNameStr(f.BooleanValue());
                else if (name.startsWith(QLatin1String("date"), Qt::CaseInsensitive))
                    r << f.DateXvalue();
                else if (isNumber(rs.row(i).at(c)))
                    r << QUBRAcurrency::fromDouble(rs.row(i).at(c).toDouble()).toString();
                else
                    r << f.UTF8value();
            }
            out << r;
        }
        return out;
    }
    static bool isNumber(const QVariant& v) {
        switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                return true;
            default:
                return false;
        }
    }
    // A register screen as the sales button opens it: shown, then its opening with the
    // settings window, which is closed with "完了" as soon as it shows.
    template <class W>
    static void openScreen(W* w) {
        w->show();
        QTimer closer;
        // Looked for, not made: a settings window made here would outlive the test, its popups
        // filled with this company's categories.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<WselectPOSinfo*>(top); s && s->isVisible()) s->PBclose->click();
        });
        closer.start(20);
        w->Event_Open();
        if (w->isVisible()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            QCoreApplication::processEvents();
        }
    }
    // `key` typed on the main keyboard, where it needs Shift: held while the key goes in.
    static void typeWithShift(QWidget* w, char key) {
        const std::function<Qt::KeyboardModifiers()> before = AppContext::liveModifiers;
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
        QTest::keyClick(w, key, Qt::ShiftModifier);
        AppContext::liveModifiers = before;
    }
    // Each required setting missing closes a register at once, silently, with no display.
    // `set(customer, discount, cat1)` stores the settings (0 or the fixture's own); `open`
    // makes and opens a fresh register; each one is deleted here.
    template <class Set, class Open>
    static void expectMissingSettingsClose(Set set, Open open) {
        const struct {
            bool cust, discount;
            int cat1;
        } cases[] = {{false, true, 1}, {true, false, 1}, {true, true, 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.cust).arg(c.discount).arg(c.cat1).toStdString());
            // The settings window puts the first money category into an unset tender 1: only
            // a company without money categories keeps it unset.
            if (!c.cat1) {
                ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcatMoney")));
            }
            set(c.cust, c.discount, c.cat1);
            DialogScript noDialog;
            const QPointer<QWidget> pos = open();
            EXPECT_FALSE(pos->isVisible());
            EXPECT_EQ(WsubDisplayPOS::current(), nullptr);
            delete pos.data();
        }
    }
    // 集計 shows only where the build offers the period report; it opens the report over
    // the register, and the product field has the focus when the report has closed.
    // `open` makes and opens a fresh register; each one is deleted here.
    template <class W, class Open>
    static void expectReportButton(Open open) {
        const bool built = WreportTOVRIK::offered();
        for (const bool on : {false, true}) {
            WreportTOVRIK::offered() = on;
            const QPointer<W> pos = open();
            EXPECT_EQ(pos->PBexecCalc->isVisible(), on);
            if (on) {
                QTimer closer;
                QString seen;
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    if (WreportTOVRIK* r = WreportTOVRIK::current(); r && r->isVisible()) {
                        seen = r->windowTitle();
                        r->PBclose->click();
                    }
                });
                closer.start(20);
                pos->PBexecCalc->click();
                EXPECT_EQ(seen, QStringLiteral("集計"));
                EXPECT_TRUE(QTest::qWaitFor([&] { return pos->EFprod->hasFocus(); }, 2000));
            }
            delete pos.data();
        }
        WreportTOVRIK::offered() = built;
    }
    // An amount label shows its whole text: every line within its width, the lines within its height.
    static void expectShownWhole(const QLabel* label) {
        const auto* fit = qobject_cast<const QUBRAfitLabel*>(label);
        ASSERT_NE(fit, nullptr) << label->text().toStdString();
        const QFontMetrics m(fit->shownFont());
        const QStringList lines = fit->text().split(u'\n');
        for (const QString& l : lines)
            EXPECT_LE(m.horizontalAdvance(l), fit->contentsRect().width()) << l.toStdString();
        EXPECT_LE(m.height() * lines.size(), fit->contentsRect().height());
        EXPECT_GE(fit->shownFont().pixelSize(), 9) << fit->text().toStdString();
    }
    static int count(const QString& table) {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from ") + table).RecordCount();
    }

    std::unique_ptr<TestAppContext> app_;
};

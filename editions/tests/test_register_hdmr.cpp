// Both registers in the HDMR edition: a product typed or scanned into the register's
// product field is looked up in the edition's own dialog, which shows even for a single
// match; a scan typed while it is open waits for it to close.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "controls/WsearchProdHDMR.h"
#include "data/MSTmotoP.h"
#include "editions/EditionHooks.h"
#include "lib/EFstring.h"
#include "register/LBmvtkBuyList.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

class RegisterHdmr : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        MSTmotoP().checkTable();  // the edition's look-up shows each product's stock
        EditionSet hdmr;
        hdmr.hdmr = true;
        editions_ = std::make_unique<EditionScope>(hdmr);
        setRequiredSettings();
        only_ = addProd({.name = QStringLiteral("ONLYONE"), .price = 500});
        capitals_ = addProd({.name = QStringLiteral("PS-1001-R"), .price = 300});
        cup10_ = addProd({.name = QStringLiteral("CUP-10"), .price = 120});
        cup100_ = addProd({.name = QStringLiteral("CUP-100"), .price = 150});
    }
    void TearDown() override {
        if (WsubDisplayPOS* d = WsubDisplayPOS::current()) delete d;
        editions_.reset();
        RegisterTest::TearDown();
    }

    // Rings the single match up in a fresh register of kind W: true when the edition's
    // dialog was shown and its choice reached the basket.
    template <class W>
    void ringsThroughTheEditionsLookUp() {
        auto pos = std::make_unique<W>();
        openScreen(pos.get());
        ASSERT_TRUE(pos->isVisible());
        const RealDialogs real({QUBRAdialogKind::Choice});
        bool asked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<WsearchProdHDMR*>(w);
                if (asked || !d || !d->isVisible() || !d->isInModalWait()) continue;
                asked = true;
                QTest::keyClick(d->LBlist(), Qt::Key_Down);
                QTest::keyClick(d->LBlist(), Qt::Key_Return);
            }
        });
        poll.start(10);
        typeText(pos->EFprod, QStringLiteral("ONLYONE"));
        QTest::keyClick(pos->EFprod, Qt::Key_Return);
        EXPECT_TRUE(asked);
        ASSERT_EQ(pos->LBlist->basket().count(), 1);
        EXPECT_EQ(pos->LBlist->basket().rows()[0].code, only_);
    }

    // Scans in a fresh register of kind W, a 「+」 typed before the first, each answered in
    // the edition's look-up as it shows: PS-1001-R (one match), and ONLYONE scanned while
    // that look-up is open, which neither moves its row nor chooses there by its Return
    // and is rung, through a look-up of its own, once the first has closed; then CUP-10,
    // which matches two.
    template <class W>
    void scansShowTheLookUp() {
        auto pos = std::make_unique<W>();
        openScreen(pos.get());
        ASSERT_TRUE(pos->isVisible());
        const RealDialogs real({QUBRAdialogKind::Choice});
        // The rows of each look-up shown, in order; each chooses its row `choose`.
        QList<QList<int>> shown;
        const QList<int> choose{0, 0, 1};
        QPointer<WsearchProdHDMR> last;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<WsearchProdHDMR*>(w);
                if (!d || d == last || !d->isVisible() || !d->isInModalWait()) continue;
                last = d;
                QList<int> rows;
                for (int r = 0; r < d->LBlist()->ListCount(); ++r) rows << d->LBlist()->Cell(r, 0).toInt();
                shown << rows;
                const int row = choose.value(shown.size() - 1);
                QTest::keyClick(d->LBlist(), Qt::Key_Down);
                if (shown.size() == 1) {
                    const int at = d->LBlist()->ListIndex();
                    scan(QStringLiteral("ONLYONE"), d->LBlist());
                    EXPECT_TRUE(d->isVisible());
                    EXPECT_EQ(d->LBlist()->ListIndex(), at);
                    EXPECT_EQ(pos->LBlist->basket().count(), 0);
                }
                for (int i = 0; i < row; ++i) QTest::keyClick(d->LBlist(), Qt::Key_Down);
                QTest::keyClick(d->LBlist(), Qt::Key_Return);
                return;
            }
        });
        poll.start(10);
        typeText(pos->EFprod, QStringLiteral("+"));
        scan(QStringLiteral("PS-1001-R"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pos->LBlist->basket().count() == 2; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pos->EFprod->hasFocus(); }));
        scan(QStringLiteral("CUP-10"));
        // Its look-up shows once no more keys come behind the scan.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pos->LBlist->basket().count() == 3; }));
        EXPECT_EQ(shown, (QList<QList<int>>{{capitals_}, {only_}, {cup10_, cup100_}}));
        QList<int> codes;
        for (const auto& r : pos->LBlist->basket().rows()) codes << r.code;
        EXPECT_EQ(codes, (QList<int>{capitals_, only_, cup100_}));
        EXPECT_TRUE(pos->EFprod->text().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return pos->EFprod->hasFocus(); }));
    }

    std::unique_ptr<EditionScope> editions_;
    int only_ = 0;
    int capitals_ = 0;
    int cup10_ = 0, cup100_ = 0;
};

TEST_P(RegisterHdmr, TheRegisterAsksTheEditionsLookUp) {
    ringsThroughTheEditionsLookUp<WposMode>();
}

TEST_P(RegisterHdmr, TheSeparateTenderRegisterAsksTheEditionsLookUp) {
    ringsThroughTheEditionsLookUp<WposModeTOVRIK>();
}

TEST_P(RegisterHdmr, AScanShowsTheEditionsLookUpInBothRegisters) {
    scansShowTheLookUp<WposMode>();
    scansShowTheLookUp<WposModeTOVRIK>();
}

TALVEX_BOTH_ENGINES(RegisterHdmr);

}  // namespace

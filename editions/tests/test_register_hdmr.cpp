// Both registers in the HDMR edition: a product typed into the register's product field
// is looked up in the edition's own dialog, which shows even for a single match; a
// scanned code that names one product is rung at once, with no dialog to confirm.
#include <QApplication>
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
        const RealDialogs real;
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

    // Scans in a fresh register of kind W, a 「+」 typed before the first: each rings its
    // product without the edition's dialog (which, unanswered, would fail the test), and
    // the product field is empty again.
    template <class W>
    void ringsAScanAtOnce() {
        auto pos = std::make_unique<W>();
        openScreen(pos.get());
        ASSERT_TRUE(pos->isVisible());
        typeText(pos->EFprod, QStringLiteral("+"));
        scan(QStringLiteral("PS-1001-R"));
        scan(QStringLiteral("ONLYONE"));
        QList<int> codes;
        for (const auto& r : pos->LBlist->basket().rows()) codes << r.code;
        EXPECT_EQ(codes, (QList<int>{capitals_, only_}));
        EXPECT_TRUE(pos->EFprod->text().isEmpty());
    }

    std::unique_ptr<EditionScope> editions_;
    int only_ = 0;
    int capitals_ = 0;
};

TEST_P(RegisterHdmr, TheRegisterAsksTheEditionsLookUp) {
    ringsThroughTheEditionsLookUp<WposMode>();
}

TEST_P(RegisterHdmr, TheSeparateTenderRegisterAsksTheEditionsLookUp) {
    ringsThroughTheEditionsLookUp<WposModeTOVRIK>();
}

TEST_P(RegisterHdmr, AScanRingsAtOnceInBothRegisters) {
    ringsAScanAtOnce<WposMode>();
    ringsAScanAtOnce<WposModeTOVRIK>();
}

TALVEX_BOTH_ENGINES(RegisterHdmr);

}  // namespace

// The slip-window registry and the open-window check, with stand-in windows:
// slip windows of several kinds opened, saved and closed out of order.
#include <QCloseEvent>

#include "lib/SlipWindow.h"
#include "register/WsubDisplayPOS.h"
#include "app/tests/ShellTest.h"
#include "lib/QUBRAseam.h"

namespace {

// Runs the application object's slip-window registry and its open-window check against fake
// widgets. SetUp registers a factory for each kind; WINdenpyoOpen then builds a FakeSlip, hands it
// a code and an index through start(), and brings it forward. A slip that closes reports its kind
// and index back, and the registry renumbers the windows behind it. The last test fills the
// single-instance slots and WINcounter by hand and asks WindowChecks what is open. The tests share
// frontLog, which opening a slip also writes to, so they clear it just before the step they
// measure.
QStringList frontLog;  // windows brought to the front, in order

// A slip window as the slip windows of the program behave toward the registry.
class FakeSlip : public QWidget, public SlipWindow {
public:
    FakeSlip(int kind, QString name) : kind_(kind), name_(std::move(name)) {
        // Qt deletes the window once a close is accepted, so a pointer to a closed slip must not
        // be used after that.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* asWidget() override { return this; }
    void start(int slipCode, int registryIndex) override {
        // The window keeps its own copy of its index and hands it back on closing. The registry
        // has to rewrite it whenever an earlier window goes, or a later close would name the wrong
        // entry.
        WINarrayNum = registryIndex;
        startedWith = slipCode;
        editU_CODE = slipCode;
    }
    int currentSlipCode() const override { return editU_CODE; }
    QString name() const { return name_; }
    void bringToFront() override {
        frontLog.append(name_);
        SlipWindow::bringToFront();
    }

    int startedWith = 0;
    // The code the registry sees through currentSlipCode(). It can change while the window is
    // open, whereas startedWith keeps the code given at the opening.
    int editU_CODE = 0;
    bool backToEditing = false;  // the user cancels the close

protected:
    void closeEvent(QCloseEvent* event) override {
        if (backToEditing) {
            event->ignore();
            return;
        }
        // Reached only when the close goes ahead: a refused close returns earlier, so the registry
        // keeps the entry and its index.
        App().WINdenpyoClose(kind_, WINarrayNum);
        event->accept();
    }

private:
    int kind_;
    QString name_;
};

// A single-instance window that notes being shown again while it is open.
class FakeWindow : public QWidget {
public:
    void setVisible(bool visible) override {
        // Tested before the base call, while isVisible() still gives the old state. A first show()
        // therefore counts nothing, and a show() on an open window counts one.
        if (visible && isVisible()) ++shownAgain;
        QWidget::setVisible(visible);
    }
    int shownAgain = 0;
};

class RegistryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frontLog.clear();
        // Indexed by kind, with a filler at 0 because kinds start at 1: kind 4 gives U, kind 6
        // gives S. The lambda copies the pointer to the literal, which stays valid after SetUp
        // returns.
        const char* letters = "?MJHUISP";
        for (int kind = 1; kind <= 7; ++kind) {
            app_->registerSlipWindow(kind, [this, kind, letters] {
                // The number is taken when a window is made and is not given back on closing, so a
                // name identifies one window for the whole test: U0, U1 and so on, whatever index
                // it later moves to.
                return new FakeSlip(kind,
                                    QStringLiteral("%1%2").arg(QChar(letters[kind])).arg(made_[kind]++));
            });
        }
    }
    void TearDown() override {
        // Comes before the base tear-down because closing slips needs app_, and each close event
        // calls App().
        closeAllSlips();
        ShellTest::TearDown();
    }
    // Null when the entry is not a FakeSlip. The callers here use the result unchecked, so the
    // index must be below the kind's count.
    FakeSlip* slip(int kind, int index) { return dynamic_cast<FakeSlip*>(app_->WINdenpyo(kind, index)); }
    QList<int> indices(int kind) {
        QList<int> out;
        // Reads the number each window holds itself, in registry order. A result of 0, 1, 2 shows
        // that windows and registry agree.
        for (int i = 0; i < app_->WINdenpyoCount(kind); ++i) out.append(slip(kind, i)->WINarrayNum);
        return out;
    }
    void closeAllSlips() {
        for (int kind = 1; kind <= 7; ++kind)
            while (app_->WINdenpyoCount(kind) > 0) {
                FakeSlip* s = slip(kind, 0);
                // A slip still set to refuse would leave the count unchanged and the loop would
                // never end. Index 0 is taken each time because the remaining windows move down.
                s->backToEditing = false;
                s->close();
            }
    }
    int made_[8] = {};
};

TEST_F(RegistryTest, TenWindowsPerKindThenTheLimitNotice) {
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    for (int i = 0; i < 9; ++i) app_->WINdenpyoOpen(4, 0);
    // Nine new slips hold indices 0 to 8, so code 120 gets the last place, index 9, and the name
    // U9.
    app_->WINdenpyoOpen(4, 120);
    ASSERT_EQ(app_->WINdenpyoCount(4), 10);
    EXPECT_EQ(indices(4), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(slip(4, 9)->startedWith, 120);
    EXPECT_TRUE(slip(4, 9)->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The stored slip already shown comes forward even at the limit.
    frontLog.clear();
    app_->WINdenpyoOpen(4, 120);
    EXPECT_EQ(frontLog, QStringList{QStringLiteral("U9")});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A new slip, or a stored one not shown, is one too many.
    for (int code : {0, 121}) {
        const int beeps = QUBRAseam::beepCount();
        app_->WINdenpyoOpen(4, code);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(app_->WINdenpyoCount(4), 10);
    }
    ASSERT_EQ(dialogs.shown().size(), 2);
    const QUBRAdialogRequest& notice = dialogs.shown().first();
    EXPECT_EQ(notice.kind, QUBRAdialogKind::LibraryDialog);
    EXPECT_EQ(notice.title, QStringLiteral("限界です"));
    EXPECT_EQ(notice.text, QStringLiteral("これ以上伝票が開けません"));
    EXPECT_EQ(notice.buttons, (QStringList{QStringLiteral("はい"), QString(), QString()}));

    // Other kinds have limits of their own.
    app_->WINdenpyoOpen(6, 0);
    EXPECT_EQ(app_->WINdenpyoCount(6), 1);
}

TEST_F(RegistryTest, AStoredSlipOpensOnceNewSlipsAndCopiesEachGetAWindow) {
    app_->WINdenpyoOpen(4, 55);
    app_->WINdenpyoOpen(4, 55);
    EXPECT_EQ(app_->WINdenpyoCount(4), 1);
    // Two entries for one window: the first opening brings it forward too, and the second finds U0
    // again instead of making U1.
    EXPECT_EQ(frontLog, (QStringList{QStringLiteral("U0"), QStringLiteral("U0")}));
    app_->WINdenpyoOpen(4, 0);
    app_->WINdenpyoOpen(4, 0);
    app_->WINdenpyoOpen(4, -55);
    app_->WINdenpyoOpen(4, -55);
    EXPECT_EQ(app_->WINdenpyoCount(4), 5);
    // Code 55 is at index 0 and the two new slips at 1 and 2, so the copies stand at 3 and 4. A
    // negative code is not matched with an open window, not even one with the same code.
    EXPECT_EQ(slip(4, 3)->startedWith, -55);
    EXPECT_EQ(app_->WINdenpyoU_CODE(4, 4), -55);
    // The same code in another kind is another slip.
    app_->WINdenpyoOpen(1, 55);
    EXPECT_EQ(app_->WINdenpyoCount(1), 1);
}

TEST_F(RegistryTest, ClosingOutOfOrderMovesLaterWindowsDown) {
    // Codes 10 to 13 at indices 0 to 3. Closing b (11) moves c (12) to 1 and d (13) to 2; closing
    // a then moves c to 0 and d to 1.
    for (int i = 0; i < 4; ++i) app_->WINdenpyoOpen(1, 10 + i);
    FakeSlip* a = slip(1, 0);
    FakeSlip* b = slip(1, 1);
    FakeSlip* c = slip(1, 2);
    FakeSlip* d = slip(1, 3);

    b->close();
    EXPECT_EQ(app_->WINdenpyoCount(1), 3);
    EXPECT_EQ(indices(1), (QList<int>{0, 1, 2}));
    EXPECT_EQ(slip(1, 1), c);
    EXPECT_EQ(app_->WINdenpyoU_CODE(1, 1), 12);  // codes move with their windows
    EXPECT_EQ(app_->WINdenpyoU_CODE(1, 2), 13);
    EXPECT_EQ(app_->WINdenpyoU_CODE(1, 3), 0);  // beyond the count: empty

    // Back to editing: the window keeps its place; its later close removes it.
    d->backToEditing = true;
    EXPECT_FALSE(d->close());
    EXPECT_EQ(d->WINarrayNum, 2);
    a->close();
    EXPECT_EQ(indices(1), (QList<int>{0, 1}));
    EXPECT_EQ(d->WINarrayNum, 1);
    d->backToEditing = false;
    d->close();
    EXPECT_EQ(slip(1, 0), c);
    c->close();
    EXPECT_EQ(app_->WINdenpyoCount(1), 0);

    // A window destroyed without reporting its close leaves the registry as well.
    app_->WINdenpyoOpen(2, 0);
    app_->WINdenpyoOpen(2, 0);
    FakeSlip* second = slip(2, 1);
    // A plain delete sends no close event, so WINdenpyoClose is not called by the window.
    delete slip(2, 0);
    EXPECT_EQ(app_->WINdenpyoCount(2), 1);
    EXPECT_EQ(second->WINarrayNum, 0);
}

TEST_F(RegistryTest, ASavedNewSlipIsKnownByItsNewCode) {
    app_->WINdenpyoOpen(6, 0);
    FakeSlip* w = slip(6, 0);
    EXPECT_FALSE(app_->WINdenpyoCheckOpened(6, 77));
    // Nothing tells the registry of the change; it has to ask the window for its current code at
    // each lookup.
    w->editU_CODE = 77;                              // the window saved its slip
    EXPECT_TRUE(app_->WINdenpyoCheckOpened(6, 77));  // the slip list may not delete it
    frontLog.clear();
    app_->WINdenpyoOpen(6, 77);  // nor open it a second time
    EXPECT_EQ(app_->WINdenpyoCount(6), 1);
    EXPECT_EQ(frontLog, QStringList{QStringLiteral("S0")});
    EXPECT_EQ(app_->WINdenpyoU_CODE(6, 0), 77);
}

TEST_F(RegistryTest, CodesBelowOneAndKindsOutOfRange) {
    app_->WINdenpyoOpen(3, 5);
    // Only code 5 is open, yet codes below 1 count as opened for this kind.
    EXPECT_TRUE(app_->WINdenpyoCheckOpened(3, 0));
    EXPECT_TRUE(app_->WINdenpyoCheckOpened(3, -5));
    EXPECT_TRUE(app_->WINdenpyoCheckOpened(3, 5));
    EXPECT_FALSE(app_->WINdenpyoCheckOpened(2, 5));
    EXPECT_FALSE(app_->WINdenpyoCheckOpened(8, 5));

    int beeps = QUBRAseam::beepCount();
    app_->WINdenpyoOpen(8, 5);
    app_->WINdenpyoOpen(0, 5);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 2);
    // Indices 10, -1 and 1 and kind 8 match no entry; the one window of kind 3 must keep its place
    // and number.
    app_->WINdenpyoClose(3, 10);
    app_->WINdenpyoClose(3, -1);
    app_->WINdenpyoClose(3, 1);  // no window there
    app_->WINdenpyoClose(8, 0);
    EXPECT_EQ(app_->WINdenpyoCount(3), 1);
    EXPECT_EQ(slip(3, 0)->WINarrayNum, 0);
}

// A kind this version has no window of says so, for a new slip and a stored one alike,
// and opens nothing.
TEST_F(RegistryTest, AKindWithoutAWindowSaysSo) {
    // Replaces the factories from SetUp with empty ones. Kind 4 is left out and keeps its own.
    for (int kind : {1, 2, 3, 5, 6, 7}) app_->registerSlipWindow(kind, {});
    const struct {
        int kind;
        QString word;
    } cases[] = {{1, QStringLiteral("見積伝票")}, {2, QStringLiteral("受注伝票")},
                 {3, QStringLiteral("発注伝票")}, {5, QStringLiteral("入金伝票")},
                 {6, QStringLiteral("仕入伝票")}, {7, QStringLiteral("支払伝票")}};
    for (const auto& c : cases) {
        for (int code : {0, 12}) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << code);
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            const int beeps = QUBRAseam::beepCount();
            app_->WINdenpyoOpen(c.kind, code);
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("この版には") + c.word +
                                                         QStringLiteral("の画面はまだありません")))
                << dialogs.shown()[0].text.toStdString();
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
            EXPECT_EQ(app_->WINdenpyoCount(c.kind), 0);
        }
    }
}

TEST_F(RegistryTest, OpenWindowCheck) {
    FakeWindow custMaster, prodMaster, calcProdU, demand2, payment2, posMode;
    auto open = [](FakeWindow& w) {
        w.show();
        // Drops anything counted while opening, so that shownAgain holds only what WindowChecks
        // did.
        w.shownAgain = 0;
    };
    auto reset = [&] {
        closeAllSlips();
        for (FakeWindow* w : {&custMaster, &prodMaster, &calcProdU, &demand2, &payment2, &posMode}) {
            // The windows are hidden but stay in their slots, so the check has to go by visibility
            // and not by a filled slot.
            w->hide();
            w->shownAgain = 0;
        }
        app_->WINcounter = 0;
        frontLog.clear();
    };
    app_->WINcustMaster = &custMaster;
    app_->WINprodMaster = &prodMaster;
    app_->WINcalcProdU = &calcProdU;
    app_->WINdemand2 = &demand2;
    app_->WINpayment2 = &payment2;
    app_->WINposMode = &posMode;

    {
        SCOPED_TRACE("nothing open, closed windows still in their slots");
        reset();
        const int beeps = QUBRAseam::beepCount();
        EXPECT_FALSE(app_->WindowChecks());
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    }
    {
        SCOPED_TRACE("only an editor window: a beep");
        reset();
        app_->WINcounter = 1;
        const int beeps = QUBRAseam::beepCount();
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    }
    {
        SCOPED_TRACE("customer list and an editor: the list comes forward, no beep");
        reset();
        open(custMaster);
        app_->WINcounter = 1;
        const int beeps = QUBRAseam::beepCount();
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_EQ(custMaster.shownAgain, 1);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    }
    {
        SCOPED_TRACE("product list and monthly product sales: only the first in order");
        reset();
        // Opened in the reverse of the expected order, which shows that the check follows its own
        // order and not that of opening.
        open(calcProdU);
        open(prodMaster);
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_EQ(prodMaster.shownAgain, 1);
        EXPECT_EQ(calcProdU.shownAgain, 0);
    }
    {
        SCOPED_TRACE("a single-instance window before slip windows");
        reset();
        app_->WINdenpyoOpen(4, 0);
        open(custMaster);
        frontLog.clear();
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_TRUE(frontLog.isEmpty());
    }
    {
        SCOPED_TRACE("every slip window, index by index, purchase before receipt");
        reset();
        app_->WINdenpyoOpen(4, 0);
        app_->WINdenpyoOpen(4, 0);
        app_->WINdenpyoOpen(1, 0);
        app_->WINdenpyoOpen(5, 0);
        app_->WINdenpyoOpen(6, 0);
        frontLog.clear();
        EXPECT_TRUE(app_->WindowChecks());
        // Index 0 of every kind (estimate, sales, purchase, receipt), then index 1: the
        // second sales slip ends in front.
        EXPECT_EQ(frontLog, (QStringList{slip(1, 0)->name(), slip(4, 0)->name(), slip(6, 0)->name(),
                                         slip(5, 0)->name(), slip(4, 1)->name()}));
    }
    {
        SCOPED_TRACE("statement window by calendar month: sales counted, purchases not");
        reset();
        open(payment2);
        EXPECT_FALSE(app_->WindowChecks());
        open(demand2);
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_EQ(demand2.shownAgain, 1);
    }
    {
        // A register books into the open company: it and its display hold a switch.
        SCOPED_TRACE("the register and its customer display count");
        reset();
        open(posMode);
        EXPECT_TRUE(app_->WindowChecks());
        EXPECT_EQ(posMode.shownAgain, 1);
        reset();
        auto* display = new WsubDisplayPOS;
        app_->WINsubDisplayPOS = display;
        EXPECT_TRUE(app_->WindowChecks());
        // The display is not among the windows reset() hides, so it is closed here; its slot must
        // be empty at once, with no event loop run between.
        display->close();
        EXPECT_FALSE(app_->WINsubDisplayPOS);
        EXPECT_FALSE(app_->WindowChecks());
    }
    reset();
}

}  // namespace

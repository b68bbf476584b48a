// The receipt and payment windows through the one slip window base: the counterpart and
// the closing date from its closing day, the question on closing, numbering per kind and
// year, the ledger marks, the counterpart's earlier lines and the sales slip a receipt
// settles.
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>

#include "data/MSTmotoK.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerPass.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "slips/LBbeforeMeisaiIP.h"
#include "slips/LBlistMotoKbyCUST.h"
#include "controls/PMcatMoney.h"
#include "lib/EFnumDBL.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistDelegate.h"
#include "slips/LinkedSaleInfo.h"
#include "slips/MoneyLineEditor.h"
#include "slips/PMuniqueU.h"
#include "slips/SlipStore.h"
#include "slips/LBheadDENPYO.h"
#include "slips/WlistDENPYO.h"
#include "slips/tests/ServerStopsInSave.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/FiguresWhole.h"

namespace {

class MoneySlips : public SlipWindowTest {
protected:
    // Types a date with the keys, then Return.
    static void typeDate(EFdate* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        press(field, Qt::Key_Backspace);
        keys(field, text);
        press(field, Qt::Key_Return);
    }
    // Closes the window through its close box, answering the save question with `answer`
    // (1 は　い, 2 いいえ, 3 戻　る); whether the window closed.
    static bool closeAnswering(SlipWindowBase* w, int answer) {
        QPointer<SlipWindowBase> alive(w);
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), answer);
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    }
    // The day a partner's ledger is to be rebuilt from.
    QString mark(int partner) const {
        const std::optional<DMSTcust> c = app_->MSTcust->recordOf(partner);
        return c ? c->X_updateDate.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    static qint64 count(const QString& sql) { return QUBRA_SYS_DBsqlSelect(sql).IdxField(1).IntegerValue(); }
    static void clearMarks() {
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='1900-01-01 00:00:00'")));
    }
    static QStringList headRows() {
        return rows({"select U_CODE,Dcat,X_Dno,cust1U_CODE,price1,price3 from TBLhead order by U_CODE",
                     "select U_CODE,U_U_CODE,no,prodPrice from TBLmeisai order by U_CODE"});
    }
};

// The server stops answering once it has been sent a receipt's COMMIT (nothing follows
// the lines on this kind): the save is given up on, and the user is told once that it is
// not known whether it was saved, never that nothing was. The server that goes on stores
// the slip, once.
TEST_P(MoneySlips, ACommitCutByASilentServerIsToldAsNotKnownOnce) {
    if (!server()) GTEST_SKIP() << "the local file has no server to fall silent";
    const int cash = category(QStringLiteral("現金"));
    const int partner = addPartner(SlipKind::Receipt, QStringLiteral("北商店"), 20);
    SlipWindowBase* w = open(SlipKind::Receipt);
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("北商店"));
    enterMoneyLine(w, cash, QStringLiteral("1000"), QString());
    const qint64 headsBefore = count(QStringLiteral("select count(*) from TBLhead"));
    {
        ServerStopsInSave silent;
        const QVector<QUBRAdialogRequest> shown =
            silent.saveAnswering(w, QStringLiteral("ただいまの操作が行われたかどうか分かりません。"));
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].text.contains(QStringLiteral("一覧で確かめてください")));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), headsBefore + 1);
    w->FLGdataChanged = false;
}

// Closing day 20 across a month and a year end and on the day itself, the month's last
// day for 28 and more (a leap February too), and none for a closing day of 0: the
// receipt's customer terms on the sales side, the payment's supplier terms on the
// purchase side. Return walks on from the date to the closing date to the subject.
TEST_P(MoneySlips, TheClosingDateFollowsTheCounterpartsClosingDay) {
    struct Case {
        int closingDay;
        const char* date;
        const char* closing;
    };
    const Case cases[] = {{20, "2010-01-31", "2010-02-20"}, {20, "2010-12-25", "2011-01-20"},
                          {20, "2010-03-20", "2010-03-20"}, {20, "2010-03-05", "2010-03-20"},
                          {31, "2012-02-10", "2012-02-29"}, {28, "2010-05-15", "2010-05-31"},
                          {99, "2010-12-31", "2010-12-31"}, {0, "2010-03-05", ""}};
    for (SlipKind kind : kMoneyKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << storedValue(kind) << " day " << c.closingDay << " " << c.date);
            const int partner = addPartner(kind, QStringLiteral("西商会"), c.closingDay);
            SlipWindowBase* w = open(kind);
            ASSERT_NE(w, nullptr);
            const SlipWindowBase::MoneyHeader& h = w->moneyHeader();
            choosePartner(w, partner, QStringLiteral("西商会"));
            EXPECT_EQ(h.partnerName->text(), QStringLiteral("西商会"));
            EXPECT_EQ(w->STcustName()->text(), QStringLiteral("西商会"));
            typeDate(h.slipDate, QString::fromLatin1(c.date));
            EXPECT_EQ(h.closingDate->text(), QString::fromLatin1(c.closing));
            EXPECT_TRUE(h.closingDate->hasFocus());
            press(h.closingDate, Qt::Key_Return);
            EXPECT_TRUE(h.kenmei->hasFocus());
            w->FLGdataChanged = false;
            w->close();
        }
    }
}

// A new slip: "戻　る" keeps the window as it was, "いいえ" writes nothing, "は　い"
// numbers it per kind and year and writes header and lines, which reopen as they were
// shown. The other kind's numbers stand apart.
TEST_P(MoneySlips, ANewSlipIsAskedAboutNumberedPerKindAndReopensAsItWasShown) {
    const int cash = category(QStringLiteral("現金")), bank = category(QStringLiteral("振込"));
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const int partner = addPartner(kind, QStringLiteral("O'Brien 'x \\ 𠮷"), 20);
        const QStringList before = headRows();

        // Declined: nothing written.
        SlipWindowBase* declined = open(kind);
        ASSERT_NE(declined, nullptr);
        choosePartner(declined, partner, QStringLiteral("O'Brien 'x \\ 𠮷"));
        enterMoneyLine(declined, cash, QStringLiteral("1000"), QString());
        ASSERT_EQ(declined->LBmeisai()->ListCount(), 1);
        EXPECT_TRUE(closeAnswering(declined, 2));
        EXPECT_EQ(headRows(), before);

        SlipWindowBase* w = open(kind);
        ASSERT_NE(w, nullptr);
        const SlipWindowBase::MoneyHeader& h = w->moneyHeader();
        EXPECT_EQ(w->TPmain()->currentIndex(), 1);
        EXPECT_TRUE(h.partner->hasFocus());
        EXPECT_EQ(h.slipDate->text(), QStringLiteral("2026-03-16"));
        choosePartner(w, partner, QStringLiteral("O'Brien 'x \\ 𠮷"));
        typeDate(h.slipDate, QStringLiteral("2026-03-25"));
        EXPECT_EQ(h.closingDate->text(), QStringLiteral("2026-04-20"));
        press(h.closingDate, Qt::Key_Return);
        keys(h.kenmei, QStringLiteral("O'Brien 'x \\ 吉"));
        press(h.kenmei, Qt::Key_Return);
        EXPECT_TRUE(h.memo->hasFocus());
        // Blanks around the memo: the first save drops them.
        keys(h.memo, QStringLiteral("  memo\\ "));
        press(h.memo, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(w->TPmain()->currentIndex(), 0);
        // Four lines, one negative; the third corrected, the fourth deleted, the third
        // moved to 1.5.
        enterMoneyLine(w, cash, QStringLiteral("30000"), QStringLiteral("O'Brien 'x \\ 吉"));
        enterMoneyLine(w, bank, QStringLiteral("-1500"), QString());
        enterMoneyLine(w, cash, QStringLiteral("20000"), QStringLiteral("分割"));
        enterMoneyLine(w, cash, QStringLiteral("999"), QStringLiteral("消す"));
        ASSERT_EQ(w->LBmeisai()->ListCount(), 4);
        EXPECT_EQ(h.total->text(), QStringLiteral("49,499(残：-49,499）"))
            << "a partner without a ledger month";
        w->LBmeisai()->setListIndex(2);
        QTest::keyClick(w->LBmeisai(), Qt::Key_Return);
        EXPECT_EQ(w->moneyLines()->STdispMode()->text(), QStringLiteral("編集入力中"));
        EXPECT_EQ(w->moneyLines()->EFm_tanka()->text(), QStringLiteral("20,000"));
        keys(w->moneyLines()->EFm_tanka(), QStringLiteral("25000"));
        press(w->moneyLines()->EFm_tanka(), Qt::Key_Return);
        press(w->moneyLines()->EFm_memo(), Qt::Key_Return);
        EXPECT_EQ(w->moneyLines()->STdispMode()->text(), QStringLiteral("新規入力中"));
        w->LBmeisai()->setListIndex(3);
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
            QTest::mouseClick(w->PBdeldata(), Qt::LeftButton);
        }
        ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
        const QRect noCell = w->LBmeisai()->visualRect(w->lineModel()->index(2, 1));
        QTest::mouseClick(w->LBmeisai()->viewport(), Qt::LeftButton, {}, noCell.center());
        ASSERT_NE(w->LBmeisai()->ActiveCell(), nullptr);
        keys(w->LBmeisai()->ActiveCell(), QStringLiteral("1.5"));
        press(w->LBmeisai()->ActiveCell(), Qt::Key_Return);
        EXPECT_EQ(w->document().lines[2].no, 1.5);
        EXPECT_EQ(h.total->text(), QStringLiteral("53,500(残：-53,500）"));
        const QStringList shown = rowTexts(w);

        // Back to the window: nothing written, the slip as it was.
        EXPECT_FALSE(closeAnswering(w, 3));
        EXPECT_EQ(headRows(), before);
        EXPECT_EQ(rowTexts(w), shown);

        ASSERT_TRUE(closeAnswering(w, 1));
        const QUBRArecordSet saved = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE from TBLhead where Dcat=?"), {storedValue(kind)});
        ASSERT_EQ(saved.RecordCount(), 1);
        const int code = int(saved.IdxField(1).IntegerValue());
        const std::optional<DMSThead> head = app_->MSThead->recordOf(code);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->X_Dno, QStringLiteral("26-00001"));
        EXPECT_EQ(head->cust1Name, QStringLiteral("O'Brien 'x \\ 𠮷"));
        EXPECT_EQ(head->kenmei, QStringLiteral("O'Brien 'x \\ 吉"));
        EXPECT_EQ(head->memo, QStringLiteral("memo\\"));
        EXPECT_EQ(head->price1, 53500.0);
        EXPECT_EQ(head->price3, 53500.0);
        EXPECT_EQ(head->price2, 0.0);
        EXPECT_EQ(head->date2.date(), QDate(2026, 4, 20));
        EXPECT_EQ(head->date3.date(), QDate(2026, 3, 25));
        EXPECT_FALSE(head->X_FLGinvalidData);
        const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
        ASSERT_EQ(lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].no, i + 1.0);
            EXPECT_EQ(lines[i].FLGlastMeisai, i == 2);
            EXPECT_EQ(lines[i].X_Dcat, storedValue(kind));
            EXPECT_EQ(lines[i].X_Dno, QStringLiteral("26-00001"));
            EXPECT_EQ(lines[i].custU_CODE, partner);
            EXPECT_EQ(lines[i].prodTanka, lines[i].prodPrice);
        }
        EXPECT_EQ(lines[0].prodMemo, QStringLiteral("O'Brien 'x \\ 吉"));
        EXPECT_EQ(lines[1].prodPrice, QUBRAcurrency::fromWhole(25000)) << "the line moved to 1.5 is second";
        EXPECT_EQ(lines[2].prodU_CODE, bank);
        EXPECT_EQ(lines[2].prodPrice, QUBRAcurrency::fromWhole(-1500));
        EXPECT_EQ(mark(partner), QStringLiteral("2026-03-25"));

        SlipWindowBase* again = open(kind, code);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->TPmain()->currentIndex(), 0);
        EXPECT_EQ(rowTexts(again),
                  (QStringList{QStringLiteral("1|現金|30,000|O'Brien 'x \\ 吉"),
                               QStringLiteral("2|現金|25,000|分割"), QStringLiteral("3|振込|-1,500|")}));
        EXPECT_EQ(again->moneyHeader().total->text(), QStringLiteral("53,500"));
        EXPECT_EQ(again->moneyHeader().closingDate->text(), QStringLiteral("2026-04-20"));
        EXPECT_EQ(again->moneyHeader().kenmei->text(), QStringLiteral("O'Brien 'x \\ 吉"));
        EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
        EXPECT_FALSE(again->FLGdataChanged);
        // A later save keeps them as typed.
        again->moneyHeader().memo->setFocus();
        again->moneyHeader().memo->end(false);
        keys(again->moneyHeader().memo, QStringLiteral("  "));
        again->close();
        EXPECT_EQ(app_->MSThead->recordOf(code)->memo, QStringLiteral("memo\\  "));
    }
}

// A stored slip is saved on closing without a question. Its incomplete flag and the
// date its counterparts' ledgers are rebuilt from: a moved date marks from the earlier
// one, a changed counterpart marks the old one too, a slip dated before 2000 is kept
// incomplete; a closing day of 0 leaves the closing date blank and the slip incomplete.
// A slip whose date was emptied is not saved at all: the window stays, and neither the
// stored slip nor any mark changes.
TEST_P(MoneySlips, AStoredSlipIsSavedOnClosingAndMarksEveryCounterpartItTouched) {
    struct Case {
        int closingDay;
        const char* date;
        bool otherPartner;
        bool invalid;
        const char* mark;
    };
    const Case cases[] = {
        {20, "2026-03-10", false, false, "2026-03-10"}, {20, "2026-03-20", false, false, "2026-03-16"},
        {20, "2026-03-10", true, false, "2026-03-10"},  {0, "2026-03-16", false, true, "2026-03-16"},
        {20, "", false, false, "1900-01-01"},           {20, "1999-12-10", false, true, "1999-12-10"}};
    for (SlipKind kind : kMoneyKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << storedValue(kind) << " " << c.closingDay << " " << c.date);
            const int first = addPartner(kind, QStringLiteral("A"), c.closingDay);
            const int second = addPartner(kind, QStringLiteral("B"), c.closingDay);
            SlipWindowBase* w = open(kind);
            choosePartner(w, first, QStringLiteral("A"));
            typeDate(w->moneyHeader().slipDate, QStringLiteral("2026-03-16"));
            ASSERT_TRUE(closeAnswering(w, 1));
            const int code = int(QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from TBLhead"))
                                     .IdxField(1)
                                     .IntegerValue());
            clearMarks();

            SlipWindowBase* stored = open(kind, code);
            ASSERT_NE(stored, nullptr);
            if (c.otherPartner) choosePartner(stored, second, QStringLiteral("B"));
            typeDate(stored->moneyHeader().slipDate, QString::fromLatin1(c.date));
            ASSERT_TRUE(stored->FLGdataChanged);
            const bool undated = *c.date == 0;
            {
                DialogScript dialogs;  // no question: an unexpected one fails the test
                if (undated) dialogs.button(QStringLiteral("が入っていないため，伝票を保存できません"), 1);
                stored->close();
                EXPECT_EQ(stored->isVisible(), undated) << "a refused save keeps the window";
                if (undated) {
                    stored->FLGdataChanged = false;
                    stored->close();
                }
            }
            const std::optional<DMSThead> head = app_->MSThead->recordOf(code);
            ASSERT_TRUE(head);
            if (undated) {
                EXPECT_EQ(head->date1.date(), QDate(2026, 3, 16));
            }
            EXPECT_EQ(head->X_FLGinvalidData, c.invalid);
            EXPECT_TRUE(head->X_Dno.startsWith(QStringLiteral("26-")));
            EXPECT_EQ(head->cust1U_CODE, c.otherPartner ? second : first);
            EXPECT_EQ(mark(head->cust1U_CODE), QString::fromLatin1(c.mark));
            if (c.otherPartner) {
                EXPECT_EQ(mark(first), QString::fromLatin1(c.mark));
            }
        }
    }
}

// The counterpart's earlier lines of the window's kind only, newest slip first, highest
// number first within a day, each slip's lines in order, at most 500; lines of a slip not
// saved yet (no counterpart) never show.
TEST_P(MoneySlips, TheEarlierLinesAreTheCounterpartsOwnKindNewestFirstAtMost500) {
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const int dcat = storedValue(kind);
        const int other = kind == SlipKind::Receipt ? 7 : 5;
        const int partner = addPartner(kind, QStringLiteral("多件商店"), 20);
        const auto line = [&](int dcatOf, const QDate& day, const QString& dno, double no, double amount,
                              int cust) {
            DMSTmeisai l;
            l.custU_CODE = cust;
            l.X_Dcat = dcatOf;
            l.X_Ddate = QDateTime(day, QTime(0, 0));
            l.X_Dno = dno;
            l.no = no;
            l.prodName = QStringLiteral("現金");
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromDouble(amount);
            l.prodMemo = QStringLiteral("O'Brien 'x \\ 𠮷");
            requireDone(app_->MSTmeisai->insertRecord(l));
        };
        for (int i = 0; i < 250; ++i) {
            const QDate day = QDate(2025, 1, 1).addDays(i);
            line(dcat, day, QStringLiteral("25-%1").arg(i + 1, 5, 10, QChar(u'0')), 2, 200, partner);
            line(dcat, day, QStringLiteral("25-%1").arg(i + 1, 5, 10, QChar(u'0')), 1, -12345, partner);
        }
        const QDate newest(2026, 2, 1);
        line(dcat, newest, QStringLiteral("26-00002"), 1, 1, partner);
        line(dcat, newest, QStringLiteral("26-00010"), 1, 2, partner);
        line(other, QDate(2026, 3, 1), QStringLiteral("26-00001"), 1, 999, partner);
        line(dcat, QDate(2026, 3, 1), QStringLiteral("26-00003"), 1, 999, 0);

        SlipWindowBase* w = open(kind);
        choosePartner(w, partner, QStringLiteral("多件商店"));
        LBbeforeMeisaiIP* list = w->moneyHeader().earlier;
        ASSERT_EQ(list->ListCount(), 500);
        EXPECT_EQ(list->Cell(0, 1), QStringLiteral("2026-02-01"));
        EXPECT_EQ(list->Cell(0, 2), QStringLiteral("26-00010"));
        EXPECT_EQ(list->Cell(1, 2), QStringLiteral("26-00002"));
        EXPECT_EQ(list->Cell(2, 4), QStringLiteral("-12,345")) << "line 1 of the newest slip of 2025";
        EXPECT_EQ(list->Cell(3, 4), QStringLiteral("200"));
        EXPECT_EQ(list->Cell(2, 5), QStringLiteral("O'Brien 'x \\ 𠮷"));
        EXPECT_EQ(list->Cell(499, 2), QStringLiteral("25-00002")) << "the oldest slip's lines are cut off";
        EXPECT_EQ(list->ListIndex(), -1);
        w->FLGdataChanged = false;
        w->close();
    }
}

// A slip stored without a counterpart lists the lines of its kind stored without one, its
// own among them, as a new slip's list does once its counterpart field is emptied.
TEST_P(MoneySlips, AStoredSlipWithoutACounterpartListsTheLinesStoredWithoutOne) {
    const int cash = category(QStringLiteral("現金"));
    const auto save = [&](SlipKind kind, int partner, int day, double amount) {
        SlipDocument doc;
        DMSThead& h = doc.head;
        h.Dcat = storedValue(kind);
        h.cust1U_CODE = partner;
        h.date1 = h.date2 = h.date3 = QDateTime(QDate(2026, 3, day), QTime(0, 0));
        DMSTmeisai l;
        l.no = 1;
        l.prodU_CODE = cash;
        l.prodName = QStringLiteral("現金");
        l.prodTanka = l.prodPrice = QUBRAcurrency::fromDouble(amount);
        l.prodCount = QUBRAcurrency::fromWhole(1);
        doc.lines << l;
        SlipRules::applyTotals(doc);
        EXPECT_EQ(SlipStore::save(doc, {}, {}).outcome(), SlipStore::Outcome::Saved);
        return int(count(QStringLiteral("select max(U_CODE) from TBLhead")));
    };
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        for (const char* table : {"TBLhead", "TBLmeisai"})
            requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from ") + QLatin1String(table)));
        const int partner = addPartner(kind, QStringLiteral("有名商店"), 20);
        const int stored = save(kind, 0, 2, 1000);
        save(kind, 0, 5, 2000);
        save(kind, partner, 6, 3000);
        save(kind == SlipKind::Receipt ? SlipKind::Payment : SlipKind::Receipt, 0, 7, 4000);

        SlipWindowBase* w = open(kind, stored);
        ASSERT_NE(w, nullptr);
        LBbeforeMeisaiIP* list = w->moneyHeader().earlier;
        QStringList shown;
        for (int r = 0; r < list->ListCount(); ++r) shown << list->Cell(r, 1) + u'|' + list->Cell(r, 4);
        EXPECT_EQ(shown,
                  (QStringList{QStringLiteral("2026-03-05|2,000"), QStringLiteral("2026-03-02|1,000")}));
        w->FLGdataChanged = false;
        w->close();
    }
}

// The sales slip a receipt settles, on an example slip billed 108,000 with two
// receipts tied to it; the choice is stored and comes back; a sales slip deleted since
// shows "-" for what it billed.
TEST_P(MoneySlips, AReceiptShowsTheSalesSlipItSettles) {
    const int cust = addPartner(SlipKind::Receipt, QStringLiteral("東商店"), 20);
    DMSThead sale;
    sale.Dcat = storedValue(SlipKind::Sale);
    sale.FLGuniqueIP = true;
    sale.price3 = QUBRAcurrency::fromWhole(108000);
    sale.cust1Name = QStringLiteral("東商店");
    sale.date1 = QDateTime(QDate(2010, 5, 1), QTime(0, 0));
    sale.X_Dno = QStringLiteral("10-00003");
    const int saleCode = insertedKey(app_->MSThead->insertRecord(sale));
    const auto receipt = [&](const QDate& day, const QString& dno, double amount) {
        DMSThead r;
        r.Dcat = storedValue(SlipKind::Receipt);
        r.uniqueIPu_code = saleCode;
        r.date1 = QDateTime(day, QTime(0, 0));
        r.X_Dno = dno;
        r.price3 = QUBRAcurrency::fromDouble(amount);
        requireDone(app_->MSThead->insertRecord(r));
    };
    receipt(QDate(2010, 5, 10), QStringLiteral("10-00012"), 50000);
    receipt(QDate(2010, 6, 10), QStringLiteral("10-00031"), 30000);

    Wincome* w = dynamic_cast<Wincome*>(open(SlipKind::Receipt));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->STuniqueDinfo()->text(), QString());
    ASSERT_EQ(w->PMuniqueU1()->count(), 2);
    w->PMuniqueU1()->setCurrentIndex(1);
    EXPECT_EQ(w->STuniqueDinfo()->text(),
              QStringLiteral("【請求金額】￥108,000【入金合計】￥80,000【請求残高】￥28,000\n"
                             "-----（入金伝票一覧）----\n"
                             "2010-05-10【10-00012】￥50,000 \n"
                             "2010-06-10【10-00031】￥30,000 \n"));
    choosePartner(w, cust, QStringLiteral("東商店"));
    ASSERT_TRUE(closeAnswering(w, 1));
    const int code = int(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from TBLhead")).IdxField(1).IntegerValue());
    EXPECT_EQ(app_->MSThead->recordOf(code)->uniqueIPu_code, saleCode);

    auto* again = dynamic_cast<Wincome*>(open(SlipKind::Receipt, code));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PMuniqueU1()->getValue(), saleCode);
    EXPECT_TRUE(again->STuniqueDinfo()->text().contains(QStringLiteral("【入金合計】￥80,000")))
        << "the new receipt has no amount; it counts with its stored total 0";
    again->close();

    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {saleCode}));
    EXPECT_TRUE(LinkedSaleInfo::text(saleCode).startsWith(
        QStringLiteral("【請求金額】￥-【入金合計】￥80,000【請求残高】￥-\n-----（入金伝票一覧）----\n")));
    EXPECT_EQ(LinkedSaleInfo::text(0), QString());
}

// A sales slip of long names chosen in the receipt: the closed popup shortens the names
// and keeps the date, the number and the amount whole; its open list reads the row whole.
TEST_P(MoneySlips, TheChosenSalesSlipShowsItsAmountWhole) {
    DMSThead sale;
    sale.Dcat = storedValue(SlipKind::Sale);
    sale.FLGuniqueIP = true;
    sale.price3 = QUBRAcurrency::fromWhole(2345678);
    sale.cust1Name = QStringLiteral("株式会社小川朝日工務店 札幌営業所");
    sale.cust2Name = QStringLiteral("株式会社平和興業 東京本社 資材部");
    sale.date1 = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    sale.X_Dno = QStringLiteral("26-00003");
    requireDone(app_->MSThead->insertRecord(sale));
    auto* w = dynamic_cast<Wincome*>(open(SlipKind::Receipt));
    ASSERT_NE(w, nullptr);
    w->TPmain()->setCurrentIndex(1);
    PMuniqueU* box = w->PMuniqueU1();
    box->setCurrentIndex(1);
    const QString whole = box->itemText(1);
    EXPECT_GT(box->fontMetrics().horizontalAdvance(whole), box->textRoom()) << "too long for the box";
    const QString shown = box->shownText();
    EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), box->textRoom());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2026-03-01【26-00003】株式会社"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("】 ￥2,345,678"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("…【株式会社"))) << shown.toStdString();
    w->FLGdataChanged = false;
    w->close();
}

// A save refused half-way through the lines leaves no header and keeps the window with
// its slip; saved again once the cause is gone it is stored once.
TEST_P(MoneySlips, ARefusedSaveLeavesNoHeaderAndTheWindowKeepsTheSlip) {
    const int cash = category(QStringLiteral("現金"));
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const int partner = addPartner(kind, QStringLiteral("南商店"), 20);
        rejectLinesWithMemo(QStringLiteral("third"));
        const QStringList before = headRows();
        SlipWindowBase* w = open(kind);
        choosePartner(w, partner, QStringLiteral("南商店"));
        for (const char* memo : {"first", "second", "third"})
            enterMoneyLine(w, cash, QStringLiteral("100"), QString::fromLatin1(memo));
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
            dialogs.acknowledgeNotices();
            w->close();
            EXPECT_TRUE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(headRows(), before);
        EXPECT_EQ(w->LBmeisai()->ListCount(), 3);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger reject_third")));
        ASSERT_TRUE(closeAnswering(w, 1));
        EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead where Dcat=%1").arg(storedValue(kind))),
                  1);
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from TBLmeisai where X_Dcat=%1").arg(storedValue(kind))),
            3);
    }
}

// Two connections saving new receipts at once: distinct numbers, and each header owns
// exactly its own lines.
TEST_P(MoneySlips, ConcurrentReceiptsNumberDistinctlyAndKeepTheirLines) {
    if (!server()) GTEST_SKIP() << "one connection on the local file";
    const int cash = category(QStringLiteral("現金"));
    const auto document = [&](int partner, int lines) {
        SlipDocument doc;
        doc.head.Dcat = storedValue(SlipKind::Receipt);
        doc.head.cust1U_CODE = partner;
        doc.head.date1 = QDateTime(QDate(2026, 3, 16), QTime(0, 0));
        for (int i = 0; i < lines; ++i) {
            DMSTmeisai l;
            l.no = i + 1;
            l.prodU_CODE = cash;
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromWhole(100 * (i + 1));
            doc.lines << l;
        }
        SlipRules::applyTotals(doc);
        return doc;
    };
    const SlipDocument a = document(addPartner(SlipKind::Receipt, QStringLiteral("A"), 20), 2);
    const SlipDocument b = document(addPartner(SlipKind::Receipt, QStringLiteral("B"), 20), 3);
    std::atomic<int> failures{0};
    const auto saver = [&](const SlipDocument& doc) {
        return QThread::create([&failures, doc] {
            for (int i = 0; i < 12; ++i)
                if (SlipStore::save(doc, {}, {}).outcome() != SlipStore::Outcome::Saved) ++failures;
        });
    };
    QThread* first = saver(a);
    QThread* second = saver(b);
    first->start();
    second->start();
    first->wait();
    second->wait();
    delete first;
    delete second;
    EXPECT_EQ(failures, 0);
    const QUBRArecordSet heads = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select h.X_no,h.cust1U_CODE,h.price3,count(m.U_CODE),sum(m.prodPrice),min(m.custU_CODE),"
        "max(m.custU_CODE),min(m.X_Dno),max(m.X_Dno),h.X_Dno from TBLhead h left join TBLmeisai m on "
        "m.U_U_CODE=h.U_CODE group by h.U_CODE,h.X_no,h.cust1U_CODE,h.price3,h.X_Dno order by h.X_no"));
    ASSERT_EQ(heads.RecordCount(), 24);
    for (int i = 0; i < 24; ++i) {
        const auto f = [&](int c) { return QUBRAfield(heads.row(i)[c], false); };
        EXPECT_EQ(f(0).IntegerValue(), i + 1);
        const bool isA = f(1).IntegerValue() == a.head.cust1U_CODE;
        EXPECT_EQ(f(3).IntegerValue(), isA ? 2 : 3);
        EXPECT_EQ(f(4).DoubleValue(), f(2).DoubleValue());
        EXPECT_EQ(f(5).IntegerValue(), f(1).IntegerValue());
        EXPECT_EQ(f(6).IntegerValue(), f(1).IntegerValue());
        EXPECT_EQ(f(7).UTF8value(), f(9).UTF8value());
        EXPECT_EQ(f(8).UTF8value(), f(9).UTF8value());
    }
}

// After a pass of the ledger recalculation both ledger lists of a window show the
// partner's months as worked out here from the seeded slips (a closing day at the
// month's end, so closing months are calendar months): a receipt before the year's
// end, a taxed sale or purchase, a receipt or payment, and the current month carrying
// the last balance. A new slip's total goes on with what remains of that balance.
TEST_P(MoneySlips, BothLedgerListsShowTheMonthsThePassRebuilt) {
    const int cash = category(QStringLiteral("現金"));
    const int prod = addBought(QStringLiteral("ボルト"), 100, storedValue(TaxKind::Added));
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    const auto save = [&](SlipKind kind, int partner, const QDateTime& date1, double amount) {
        SlipDocument doc;
        DMSThead& h = doc.head;
        h.Dcat = storedValue(kind);
        h.cust1U_CODE = partner;
        h.date1 = date1;
        h.date2 = QDateTime(QDate(date1.date().year(), date1.date().month(), date1.date().daysInMonth()),
                            QTime(0, 0));
        h.date3 = h.date2;
        h.taxRate = 0.1;
        h.taxRise = storedValue(PostingUnit::PerSlip);
        DMSTmeisai l;
        l.no = 1;
        const bool money = SlipKindTraits::of(kind).lineEditor == SlipLineEditorKind::Money;
        l.prodU_CODE = money ? cash : prod;
        l.prodTanka = l.prodPrice = QUBRAcurrency::fromDouble(amount);
        l.prodCount = QUBRAcurrency::fromWhole(1);
        l.prodTaxU = storedValue(TaxKind::Added);
        doc.lines << l;
        SlipRules::applyTotals(doc);
        ASSERT_EQ(SlipStore::save(doc, {}, {}).outcome(), SlipStore::Outcome::Saved);
    };
    const int cust = addPartner(SlipKind::Receipt, QStringLiteral("月末商店"), 31);
    const int supplier = addPartner(SlipKind::Payment, QStringLiteral("月末資材"), 31);
    save(SlipKind::Receipt, cust, day(2025, 12, 20), 2000);
    save(SlipKind::Sale, cust, day(2026, 1, 10), 10000);
    save(SlipKind::Receipt, cust, day(2026, 2, 10), 5000);
    save(SlipKind::Purchase, supplier, day(2026, 1, 15), 8000);
    save(SlipKind::Payment, supplier, day(2026, 2, 5), 3000);
    requireDone(LedgerPass(LedgerPass::Side::Accounts).run());

    // Month, carried, received or paid, after it, sold or bought, tax, final balance.
    const QStringList receiptMonths = {QStringLiteral("2026/03|4,000|0|4,000|0|0|4,000"),
                                       QStringLiteral("2026/02|9,000|5,000|4,000|0|0|4,000"),
                                       QStringLiteral("2026/01|-2,000|0|-2,000|10,000|1,000|9,000"),
                                       QStringLiteral("2025/12|0|2,000|-2,000|0|0|-2,000")};
    const QStringList paymentMonths = {QStringLiteral("2026/03|5,800|0|5,800|0|0|5,800"),
                                       QStringLiteral("2026/02|8,800|3,000|5,800|0|0|5,800"),
                                       QStringLiteral("2026/01|0|0|0|8,000|800|8,800")};
    const auto texts = [](LBlistMotoKbyCUST* list) {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < 8; ++c) cells << list->Cell(r, c);
            out << cells.join(u'|');
        }
        return out;
    };
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const bool receipt = kind == SlipKind::Receipt;
        SlipWindowBase* w = open(kind);
        const SlipWindowBase::MoneyHeader& h = w->moneyHeader();
        EXPECT_EQ(texts(h.monthsByLines), QStringList{QStringLiteral("取引なし||||||")});
        choosePartner(w, receipt ? cust : supplier, QStringLiteral("月末"));
        EXPECT_EQ(texts(h.monthsByLines), receipt ? receiptMonths : paymentMonths);
        EXPECT_EQ(texts(h.monthsByEarlier), receipt ? receiptMonths : paymentMonths);
        EXPECT_EQ(h.monthsByLines->Heading(3), receipt ? QStringLiteral("入金") : QStringLiteral("支払"));
        enterMoneyLine(w, cash, QStringLiteral("1000"), QString());
        EXPECT_EQ(h.total->text(),
                  receipt ? QStringLiteral("1,000(残：3,000）") : QStringLiteral("1,000(残：4,800）"));
        w->FLGdataChanged = false;
        w->close();
    }

    // Held by a pass elsewhere, its later months already removed: neither list nor the
    // remainder shows a figure as final, and no box or wait comes; once the holder lets
    // go, the window rebuilds the months by itself.
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const bool receipt = kind == SlipKind::Receipt;
        const int partner = receipt ? cust : supplier;
        HeldLedgerRow held(LedgerPass::Side::Accounts, partner, 202602);
        held.dropMonthsFrom(202602);
        LedgerPass::defaultHeldWaitMs = 20000;
        SlipWindowBase* w = open(kind);
        const SlipWindowBase::MoneyHeader& h = w->moneyHeader();
        QElapsedTimer waited;
        waited.start();
        choosePartner(w, partner, QStringLiteral("月末"));
        EXPECT_LT(waited.elapsed(), 5000) << "the window does not wait for the holder";
        for (LBlistMotoKbyCUST* list : {h.monthsByLines, h.monthsByEarlier}) {
            ASSERT_EQ(list->ListCount(), 1);
            EXPECT_TRUE(list->Cell(0, 1).contains(LedgerFreshness::kRecalculating))
                << list->Cell(0, 1).toStdString();
        }
        enterMoneyLine(w, cash, QStringLiteral("1000"), QString());
        EXPECT_EQ(h.total->text(), QStringLiteral("1,000(残：") + LedgerFreshness::kRecalculating + u'）');
        EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
        held.letGo();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return texts(h.monthsByLines) == (receipt ? receiptMonths : paymentMonths); }, 10000))
            << texts(h.monthsByLines).join(u' ').toStdString();
        EXPECT_EQ(texts(h.monthsByEarlier), receipt ? receiptMonths : paymentMonths);
        EXPECT_EQ(h.total->text(),
                  receipt ? QStringLiteral("1,000(残：3,000）") : QStringLiteral("1,000(残：4,800）"));
        EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
        w->FLGdataChanged = false;
        w->close();
    }
}

// The ledger months' older load against the ordinary one over stored months with a gap,
// a corrected carried balance and a current month without a row: the stored months
// alone, newest first, the correction's amount without its mark; nothing for a
// counterpart without months, where the ordinary load says "取引なし".
TEST_P(MoneySlips, LedgerMonthsOlderLoadShowsTheStoredMonthsOnly) {
    QUBRAsetClock(QDateTime(QDate(2009, 4, 15), QTime(9, 0)));
    const int cust = addCust({QStringLiteral("元帳商店")});
    const int none = addCust({QStringLiteral("取引なし商店")});
    const auto yen = [](qint64 v) { return QUBRAcurrency::fromWhole(v); };
    const auto store = [&](int month, qint64 before, bool repaired, qint64 final) {
        DMSTmotoK r;
        r.custU_CODE = cust;
        r.targetYM = month;
        r.UD01before = r.SD01before = yen(before);
        r.UD02FLGbeforeRepair = r.SD02FLGbeforeRepair = repaired;
        r.UD02beforeRepair = r.SD02beforeRepair = yen(before - 30);
        r.UD03income = r.SD03payment = yen(1000);
        r.UD04zandaka = r.SD04zandaka = yen(before - 1000);
        r.UD05sell = r.SD05buy = yen(2000);
        r.UD06tax = r.SD06tax = yen(200);
        r.UD08finalZANDAKA = r.SD08finalZANDAKA = yen(final);
        requireDone(MSTmotoK().insertRecord(r));
    };
    store(200901, 0, false, 1200);
    store(200903, 1200, true, 2370);
    const auto texts = [](const LBlistMotoKbyCUST& list) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 8; ++c) cells << list.Cell(r, c);
            out << cells.join(u'|');
        }
        return out;
    };
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales);
        LBlistMotoKbyCUST list;
        list.loadData(cust, sales, true);
        const QStringList ordinary = texts(list);
        ASSERT_EQ(ordinary.size(), 4) << "April and February carried, March and January stored";
        list.loadDataBKUP(cust, sales, true);
        QStringList want;
        for (const QString& row : ordinary)
            if (!row.startsWith(QStringLiteral("0|"))) want << QString(row).remove(QStringLiteral("（訂）"));
        EXPECT_EQ(texts(list), want);
        ASSERT_EQ(want.size(), 2);
        EXPECT_TRUE(want[0].contains(QStringLiteral("|2009/03|1,170|")));
        EXPECT_EQ(list.Heading(3), sales ? QStringLiteral("入金") : QStringLiteral("支払"));
        EXPECT_EQ(list.ListIndex(), -1);

        list.loadData(none, sales, true);
        EXPECT_EQ(texts(list), QStringList{QStringLiteral("|取引なし||||||")});
        list.loadDataBKUP(none, sales, true);
        EXPECT_EQ(list.ListCount(), 0);
    }
}

// A counterpart's months of fourteen-digit balances and sums, carried and stored, show
// every figure whole in the list under the lines at its laid-out size.
TEST_P(MoneySlips, LedgerMonthsOfFourteenDigitsShowWhole) {
    QUBRAsetClock(QDateTime(QDate(2009, 4, 15), QTime(9, 0)));
    const int cust = addCust({QStringLiteral("元帳商店")});
    DMSTmotoK r;
    r.custU_CODE = cust;
    r.targetYM = 200903;
    r.UD01before = r.SD01before = QUBRAcurrency::fromWhole(-99999999999999);
    r.UD03income = r.SD03payment = QUBRAcurrency::fromWhole(88888888888888);
    r.UD04zandaka = r.SD04zandaka = QUBRAcurrency::fromWhole(-99999999999998);
    r.UD05sell = r.SD05buy = QUBRAcurrency::fromWhole(90909090909090);
    r.UD06tax = r.SD06tax = QUBRAcurrency::fromWhole(-9090909090909);
    r.UD08finalZANDAKA = r.SD08finalZANDAKA = QUBRAcurrency::fromWhole(-99999999999997);
    requireDone(MSTmotoK().insertRecord(r));
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales);
        LBlistMotoKbyCUST list;
        list.resize(690, 156);
        list.loadData(cust, sales, true);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        ASSERT_EQ(list.ListCount(), 2) << "April carried, March stored";
        EXPECT_EQ(list.Cell(1, 2), QStringLiteral("-99,999,999,999,999"));
        for (int row = 0; row < list.ListCount(); ++row)
            for (int c = 1; c < list.ColumnCount(); ++c) {
                const QStyleOptionViewItem cell = list.cellOption(row, c);
                EXPECT_LE(QFontMetrics(cell.font).horizontalAdvance(cell.text),
                          QUBRAlistDelegate::textArea(cell).width())
                    << row << " " << c << " " << cell.text.toStdString();
            }
    }
}

// A new slip's total of fourteen digits and a minus, and what remains of a newest balance
// of every width and sign (past the currency's range: the mark that says so): the label
// shows both true to the last digit and sign, whole, and in a size that is read without
// effort.
TEST_P(MoneySlips, TheTotalAndWhatRemainsShowWholeAndReadableAtEveryWidth) {
    QUBRAsetClock(QDateTime(QDate(2009, 4, 15), QTime(9, 0)));
    const int cash = category(QStringLiteral("現金"));
    const QUBRAcurrency total = QUBRAcurrency::fromWhole(-99999999999999);
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const int partner = addPartner(kind, QStringLiteral("元帳商店"), 31);
        DMSTmotoK r;
        r.custU_CODE = partner;
        r.targetYM = 200903;
        requireDone(MSTmotoK().insertRecord(r));
        for (const FigureWidth& f : figureWidths()) {
            SCOPED_TRACE(f.stored.toStdString());
            requireDone(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral(
                    "update TBLmotoK set UD08finalZANDAKA=%1,SD08finalZANDAKA=%1 where custU_CODE=?")
                    .arg(f.stored),
                {partner}));
            SlipWindowBase* w = open(kind);
            choosePartner(w, partner, QStringLiteral("元帳商店"));
            enterMoneyLine(w, cash, QStringLiteral("-99999999999999"), QString());
            const QString rest =
                f.shown == QStringLiteral("桁あふれ")
                    ? f.shown
                    : QUBRAformat::number(QUBRAcurrency::fromText(f.stored) - total, QUBRAformat::kWhole);
            const QLabel* label = w->moneyHeader().total;
            EXPECT_EQ(label->text(), QStringLiteral("-99,999,999,999,999(残：") + rest + u'）');
            EXPECT_EQ(figuresCut(w), QStringList());
            ASSERT_TRUE(qobject_cast<const QUBRAfitLabel*>(label));
            EXPECT_GE(qobject_cast<const QUBRAfitLabel*>(label)->shownFont().pixelSize(), 10);
            w->FLGdataChanged = false;
            w->close();
        }
    }
}

// The slip list of each money kind opens its window, new and stored, and shows a slip
// saved from it.
TEST_P(MoneySlips, TheSlipListOpensReceiptsAndPayments) {
    for (SlipKind kind : kMoneyKinds) {
        SCOPED_TRACE(storedValue(kind));
        const int k = storedValue(kind);
        WlistDENPYO* list = WlistDENPYO::open(k);
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->PBnew, Qt::LeftButton);
        ASSERT_EQ(app_->WINdenpyoCount(k), 1);
        SlipWindowBase* w = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(k, 0));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(),
                  QString::fromUtf8(SlipKindTraits::of(kind).word) + QStringLiteral("伝票新規登録"));
        choosePartner(w, addPartner(kind, QStringLiteral("東資材"), 20), QStringLiteral("東資材"));
        ASSERT_TRUE(closeAnswering(w, 1));
        ASSERT_EQ(list->LBlist->ListCount(), 1) << "the list shows the saved slip";
        list->LBlist->setListIndex(0);
        QTest::keyClick(list->LBlist, Qt::Key_Return);
        ASSERT_EQ(app_->WINdenpyoCount(k), 1);
        EXPECT_EQ(app_->WINdenpyo(k, 0)->asWidget()->windowTitle(),
                  QString::fromUtf8(SlipKindTraits::of(kind).word) + QStringLiteral("伝票編集"));
        list->close();
    }
}

TALVEX_BOTH_ENGINES(MoneySlips);

}  // namespace

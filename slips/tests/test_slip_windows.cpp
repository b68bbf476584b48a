// What every slip window does through the one base, one test a kind: open, choose the
// partner, enter a line, save and reopen; delete and duplicate a line; the partner's
// earlier lines; lines taken from the kind's transfer source; every control at the place
// its kind's layout gives it.
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStyle>
#include <QThread>
#include <QToolTip>

#include <algorithm>
#include <iterator>

#include "controls/LBbeforeMeisai.h"
#include "controls/PMstaff.h"
#include "data/MSTpendingMarks.h"
#include "lib/QUBRAfitField.h"
#include "lib/QUBRAelidedLabel.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAlistDelegate.h"
#include "slips/LBheadDENPYO.h"
#include "slips/SlipStore.h"
#include "slips/WlistDENPYO.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

// A product sold and bought with added tax.
template <class Fixture>
class WithGoods : public Fixture {
protected:
    int addGoods(const QString& name) {
        if (unit_ == 0) unit_ = this->addUnit(QStringLiteral("本"));
        DMSTprod r;
        r.Name = name;
        r.unitU_CODE = unit_;
        r.Uprice2 = 150;
        r.Sprice = 100;
        r.UtaxRise = storedValue(TaxKind::Added);
        r.StaxRise = storedValue(TaxKind::Added);
        return insertedKey(this->app_->MSTprod->insertRecord(r));
    }
    int unit_ = 0;
};

// Each shown cell of the list's first row holds its text in the size it is drawn at.
void expectFirstRowWhole(const SlipLineList* list) {
    for (int c = 0; c < list->ColumnCount(); ++c) {
        if (list->isColumnHidden(c)) continue;
        const QStyleOptionViewItem cell = list->cellOption(0, c);
        // Blanks a number is padded with may run off the left; its digits may not.
        const QString text = cell.text.trimmed();
        EXPECT_LE(QFontMetrics(cell.font).horizontalAdvance(text), QUBRAlistDelegate::textArea(cell).width())
            << "column " << c << " " << text.toStdString();
    }
}

// Every kind.
class EverySlipWindow : public WithGoods<SlipKindWindowTest> {};
// The kinds with goods lines.
class GoodsSlipWindow : public WithGoods<SlipKindWindowTest> {};
// The kinds that take lines from another kind.
class TransferSlipWindow : public WithGoods<SlipKindWindowTest> {};
// The kinds whose save marks their products' ledgers.
class StockSlipWindow : public WithGoods<SlipKindWindowTest> {};
// What does not differ by kind.
class SlipWindows : public WithGoods<SlipWindowTest> {};

TEST_P(GoodsSlipWindow, OpensTakesAPartnerAndALineSavesAndReopensAsItWasShown) {
    const int bolt = addGoods(QStringLiteral("ボルト"));
    const int partner = addPartner(kind(), QStringLiteral("O'Brien 'x \\ 𠮷"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("O'Brien 'x \\ 𠮷"));
    // Typed key by key: the memo keeps to characters a key event carries whole.
    enterProductLine(w, bolt, QStringLiteral("ボルト"), QStringLiteral("120.25"), QStringLiteral("4"),
                     QStringLiteral("O'Brien 'x \\ 吉"));
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(w->document().lines[0].prodPrice, 481.0);
    const QStringList shown = rowTexts(w);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    ASSERT_GT(code, 0);
    w->FLGdataChanged = false;
    w->close();

    const std::optional<DMSThead> head = app_->MSThead->recordOf(code);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Dcat, storedValue(kind()));
    EXPECT_EQ(head->cust1Name, QStringLiteral("O'Brien 'x \\ 𠮷"));
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].prodMemo, QStringLiteral("O'Brien 'x \\ 吉"));
    EXPECT_EQ(lines[0].prodTanka, 120.25);
    EXPECT_EQ(lines[0].prodPrice, 481.0);

    SlipWindowBase* again = open(kind(), code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rowTexts(again), shown);
    EXPECT_EQ(again->document().lines[0].prodPrice, 481.0);
    EXPECT_FALSE(again->FLGdataChanged);
}

// What an edition decides for a line rides beside it: into the document as the line is
// added, to the store's extras step under the line's stored code, and out with a deleted
// line. Kinds the hook leaves alone decide nothing.
struct Decided : SlipLineExtra {
    explicit Decided(int n) : n(n) {}
    int n;
};

TEST_P(SlipWindows, ADecisionBesideItsLineGoesWithIt) {
    const SlipWindowBase::PriceDecisionHook built = SlipWindowBase::priceDecisionHook();
    const SlipStore::LineExtrasStep builtStep = SlipStore::lineExtrasStep();
    const auto restore = qScopeGuard([&] {
        SlipWindowBase::setPriceDecisionHook(built);
        SlipStore::setLineExtrasStep(builtStep);
    });
    int decisions = 0;
    QVector<std::pair<qint32, int>> asked;  // line code, decision shown
    SlipWindowBase::setPriceDecisionHook([&](SlipKind kind, QWidget*) {
        decltype(ProductLineEditor::Options::decidePrice) decide;
        if (kind == SlipKind::Sale)
            decide = [&](const DMSTprod&,
                         ProductLineEditor::DecidingLine& line) -> std::optional<QUBRAcurrency> {
                const auto* before = dynamic_cast<const Decided*>(line.extra.get());
                asked.append({line.lineU_CODE, before ? before->n : 0});
                line.extra = std::make_shared<Decided>(++decisions);
                return QUBRAcurrency::fromWhole(700 + decisions);
            };
        return decide;
    });
    QVector<std::pair<qint32, int>> written;
    QVector<qint32> dropped;
    SlipStore::setLineExtrasStep(
        {{}, [&](const SlipDocument& doc, const QVector<qint32>& codes, const QVector<qint32>& deleted) {
             written.clear();
             for (int i = 0; i < codes.size(); ++i)
                 if (const auto* d = dynamic_cast<const Decided*>(doc.extraOf(i).get()))
                     written.append({codes[i], d->n});
             dropped = deleted;
             return QUBRAresult();
         }});
    const int bolt = addGoods(QStringLiteral("ボルト")), nut = addGoods(QStringLiteral("ナット"));
    SlipWindowBase* w = open(SlipKind::Sale);
    ASSERT_NE(w, nullptr);
    choosePartner(w, addPartner(SlipKind::Sale, QStringLiteral("東商事")), QStringLiteral("東商事"));
    for (const auto& [prod, name] :
         {std::pair{bolt, QStringLiteral("ボルト")}, {nut, QStringLiteral("ナット")}}) {
        enterProductLine(w, prod, name, QString(), QStringLiteral("1"));
    }
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);
    EXPECT_EQ(w->lineModel()->line(0).prodTanka, QUBRAcurrency::fromWhole(701));
    ASSERT_EQ(save(w), 1);
    const qint32 first = w->document().lines[0].U_CODE, second = w->document().lines[1].U_CODE;
    EXPECT_EQ(written, (QVector<std::pair<qint32, int>>{{first, 1}, {second, 2}}));

    // Saved, a correction is asked by the line's code with the decision the line holds, and
    // what it decides then replaces the stored one.
    w->LBmeisai()->setListIndex(1);
    const int before = int(asked.size());
    press(w->LBmeisai(), Qt::Key_Return);
    enterProductLine(w, nut, QStringLiteral("ナット"), QString(), QString());
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);
    ASSERT_GT(asked.size(), before);
    EXPECT_EQ(asked[before], (std::pair<qint32, int>{second, 2}));

    w->LBmeisai()->setListIndex(0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata_Action();
    }
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(written, (QVector<std::pair<qint32, int>>{{second, decisions}}));
    EXPECT_EQ(dropped, QVector<qint32>{first});

    SlipWindowBase* estimate = open(SlipKind::Estimate);
    ASSERT_NE(estimate, nullptr);
    choosePartner(estimate, addPartner(SlipKind::Estimate, QStringLiteral("北商店")),
                  QStringLiteral("北商店"));
    const int decided = decisions;
    enterProductLine(estimate, bolt, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"));
    EXPECT_EQ(decisions, decided);
    EXPECT_FALSE(estimate->document().extraOf(0));
}

// Delete asks and removes the chosen line; duplicate appends a copy numbered last; the
// partner's earlier lines of the kind's side show on choosing it, or on a search where
// the kind waits for one.
TEST_P(GoodsSlipWindow, DeletesAndDuplicatesLinesAndShowsThePartnersEarlierLines) {
    const int bolt = addGoods(QStringLiteral("ボルト"));
    const int nut = addGoods(QStringLiteral("ナット"));
    const int partner = addPartner(kind(), QStringLiteral("西商会"));
    SlipWindowBase* first = open(kind());
    choosePartner(first, partner, QStringLiteral("西商会"));
    enterProductLine(first, nut, QStringLiteral("ナット"), QStringLiteral("10"), QStringLiteral("1"));
    ASSERT_EQ(save(first), 1);
    first->FLGdataChanged = false;
    first->close();

    SlipWindowBase* w = open(kind());
    choosePartner(w, partner, QStringLiteral("西商会"));
    if (SlipKindTraits::of(kind()).reuse.historyOnSearch) {
        EXPECT_EQ(w->LBrireki()->ListCount(), 0) << "none until a search";
        w->PBsearch()->click();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->historyLoading(); }, 15000));
    }
    EXPECT_EQ(w->LBrireki()->ListCount(), 1) << "the line of the slip saved before";
    enterProductLine(w, bolt, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("2"));
    enterProductLine(w, nut, QStringLiteral("ナット"), QStringLiteral("10"), QStringLiteral("5"));
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);

    w->LBmeisai()->setListIndex(0);
    w->PBdupData_Action();
    ASSERT_EQ(w->LBmeisai()->ListCount(), 3);
    EXPECT_EQ(w->lineModel()->line(2).prodName, QStringLiteral("ボルト"));
    EXPECT_EQ(w->lineModel()->line(2).no, 3.0);

    w->LBmeisai()->setListIndex(1);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata_Action();
    }
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);
    EXPECT_EQ(w->lineModel()->line(1).prodName, QStringLiteral("ボルト"));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(app_->MSTmeisai->LIBlinesOf(w->editU_CODE).size(), 2);
    w->FLGdataChanged = false;
    w->close();
}

// Every kind's line list shows an ordinary line whole in the list's font: a six-character
// model number, the name, the numbers, the unit and the memo each fit their column. The
// earlier lines beside it have room for the model number and the unit as well.
TEST_P(EverySlipWindow, LineListShowsItsCellsWhole) {
    const int cash = category(QStringLiteral("銀行振込"));
    DMSTprod p;
    p.Name = QStringLiteral("六角ボルト");
    p.kataban = QStringLiteral("HT-001");
    p.unitU_CODE = addUnit(QStringLiteral("ケース"));
    p.UtaxRise = p.StaxRise = storedValue(TaxKind::Exempt);
    const int bolt = insertedKey(app_->MSTprod->insertRecord(p));
    const bool money = SlipKindTraits::of(kind()).lineEditor == SlipLineEditorKind::Money;
    const int partner = addPartner(kind(), QStringLiteral("西商会"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("西商会"));
    if (money)
        enterMoneyLine(w, cash, QStringLiteral("1234567"), QStringLiteral("三月分"));
    else
        enterProductLine(w, bolt, p.Name, QStringLiteral("12345"), QStringLiteral("100"),
                         QStringLiteral("至急"));
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 1);
    const int kataban = w->lineModel()->columnOf(SlipLineField::Kataban);
    EXPECT_EQ(kataban < 0, money);
    if (kataban >= 0) {
        EXPECT_EQ(list->Cell(0, kataban), QStringLiteral("HT-001"));
    }
    expectFirstRowWhole(list);
    if (!money) {
        const QUBRAlistBox* history = w->LBrireki();
        const int margins = 2 * (history->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        EXPECT_GE(history->columnWidth(3), history->fontMetrics().horizontalAdvance(p.kataban) + margins);
        EXPECT_GE(history->columnWidth(9), history->fontMetrics().horizontalAdvance(u"ケース"_qs) + margins);
    }
    w->FLGdataChanged = false;
    w->close();
}

// Figures of the largest sizes a slip holds, twelve-digit unit prices and fourteen-digit
// amounts with their signs, show whole in every kind's window: each label that shows one
// (the totals strip, the header's totals, a money slip's total) and each cell of the line
// list, in the size it is drawn at. The strip's goods amount is the line's amount.
TEST_P(EverySlipWindow, LargestFiguresShowWhole) {
    const bool money = SlipKindTraits::of(kind()).lineEditor == SlipLineEditorKind::Money;
    const int cash = category(QStringLiteral("銀行振込"));
    const int partner = addPartner(kind(), QStringLiteral("西商会"), 20);
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("西商会"));
    if (money) {
        enterMoneyLine(w, cash, QStringLiteral("-99999999999999"), QStringLiteral("三月分"));
    } else {
        // 761,000,000,000.25 × -52: an amount of fourteen digits and a minus.
        enterProductLine(w, addGoods(QStringLiteral("六角ボルト")), QStringLiteral("六角ボルト"),
                         QStringLiteral("761000000000.25"), QStringLiteral("-52"));
    }
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 1);
    const int amount = w->lineModel()->columnOf(SlipLineField::Amount);
    const QString lineAmount = list->Cell(0, amount).trimmed();
    EXPECT_EQ(lineAmount,
              money ? QStringLiteral("-99,999,999,999,999") : QStringLiteral("-39,572,000,000,013"));
    if (!money) {
        EXPECT_EQ(list->Cell(0, w->lineModel()->columnOf(SlipLineField::UnitPrice)).trimmed(),
                  QStringLiteral("761,000,000,000.25"));
        EXPECT_TRUE(w->STprodPriceX()->text().endsWith(lineAmount))
            << w->STprodPriceX()->text().toStdString();
    }
    // Every label showing a figure of ten digits or more.
    static const QRegularExpression large(QStringLiteral("\\d{1,3}(,\\d{3}){3,}"));
    int shown = 0;
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (!label->text().contains(large)) continue;
        ++shown;
        const auto* fitted = qobject_cast<const QUBRAfitLabel*>(label);
        const QFont font = fitted ? fitted->shownFont() : label->font();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(label->text()), label->contentsRect().width())
            << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    EXPECT_GE(shown, 1) << "the totals show the figures";
    expectFirstRowWhole(list);
    // The line opened again: its entry fields show the same figures whole.
    list->setListIndex(0);
    press(list, Qt::Key_Return);
    int fields = 0;
    for (const EFnumDBL* field : w->TPmain()->widget(0)->findChildren<EFnumDBL*>()) {
        if (!field->text().contains(large)) continue;
        ++fields;
        EXPECT_LT(QFontMetrics(field->font()).horizontalAdvance(field->text()),
                  QUBRAfitField::textRoom(field))
            << field->objectName().toStdString() << " " << field->text().toStdString();
    }
    EXPECT_GE(fields, 1) << "the opened line's figures are in its fields";
    w->FLGdataChanged = false;
    w->close();
}

// Lines of the kind's transfer source arrive whole or not at all: a line deleted meanwhile
// takes nothing and says so. A line taken in looks as it will after its save and a
// reopen (where the save renumbers the lines, but for its number): its amount in whole
// yen, no unit where its source had none.
TEST_P(TransferSlipWindow, TakesLinesFromItsSourceAllOrNothingAndShowsThemAsStored) {
    const int bolt = addGoods(QStringLiteral("ボルト"));
    const SlipKind from = SlipKindTraits::of(kind()).transferSources.front();
    const int partner = addPartner(kind(), QStringLiteral("西商会"));
    DMSThead source;
    source.Dcat = storedValue(from);
    const int slip = insertedKey(app_->MSThead->insertRecord(source));
    const auto sourceLine = [&](double no) {
        DMSTmeisai l;
        l.U_U_CODE = slip;
        l.X_Dcat = storedValue(from);
        l.no = no;
        l.prodU_CODE = bolt;
        l.prodName = QStringLiteral("O'Brien 'x \\ 𠮷");
        l.prodTanka = QUBRAcurrency::fromDouble(100);
        l.prodCount = QUBRAcurrency::fromDouble(2);
        l.prodGenka = QUBRAcurrency::fromDouble(80.25);
        l.prodPrice = QUBRAcurrency::fromDouble(200);
        return insertedKey(app_->MSTmeisai->insertRecord(l));
    };
    const int kept = sourceLine(1), gone = sourceLine(2);
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE=?"), {gone}));

    SlipWindowBase* w = open(kind());
    choosePartner(w, partner, QStringLiteral("西商会"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        answerPicker(kind(), QStringLiteral("%1,%2").arg(kept).arg(gone));
        transferButton(w)->click();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("参照元明細データ")));
        EXPECT_EQ(w->LBmeisai()->ListCount(), 0);
    }
    answerPicker(kind(), QString::number(kept));
    transferButton(w)->click();
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    const int amount = w->lineModel()->columnOf(SlipLineField::Amount);
    const int unit = w->lineModel()->columnOf(SlipLineField::Unit);
    // Taken at cost, the purchase order's amount is 80.25 × 2.
    EXPECT_EQ(w->LBmeisai()->Cell(0, amount).trimmed(),
              kind() == SlipKind::PurchaseOrder ? QStringLiteral("161") : QStringLiteral("200"));
    EXPECT_EQ(w->LBmeisai()->Cell(0, unit), QString());
    const QStringList shown = listTexts(w, 2);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(code);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].prodName, QStringLiteral("O'Brien 'x \\ 𠮷"));
    EXPECT_EQ(lines[0].prodPrice, kind() == SlipKind::PurchaseOrder ? 160.5 : 200.0);
    w->FLGdataChanged = false;
    w->close();
    SlipWindowBase* again = open(kind(), code);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(listTexts(again, 2), shown);
}

// Opening a stored slip marks its products' ledgers from the slip's date. While a ledger
// pass of another connection holds the write lock, the slip still opens at once and
// without a message; the marks follow once the lock is let go.
TEST_P(StockSlipWindow, OpeningWhileAnotherConnectionWritesNeitherWaitsNorFailsAndMarksLater) {
    MSTpendingMarks::setRetryMsForTesting(20);
    const int bolt = addGoods(QStringLiteral("ボルト"));
    const auto mark = [&] {
        return app_->MSTprod->recordOf(bolt).value_or(DMSTprod{}).X_updateDate.toString(u"yyyy-MM-dd");
    };
    SlipDocument doc;
    doc.head.Dcat = storedValue(kind());
    doc.head.cust1U_CODE = addPartner(kind(), QStringLiteral("西商会"));
    doc.head.date1 = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    DMSTmeisai line;
    line.no = 1;
    line.prodU_CODE = bolt;
    line.prodName = QStringLiteral("ボルト");
    doc.lines << line;
    const SlipStore::Result saved = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00'")));

    // The other connection writes the product's row and keeps its transaction open.
    QSemaphore held, release;
    QThread* pass = QThread::create([&] {
        QUBRAtransaction unit;
        EXPECT_TRUE(
            QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("update TBLprod set X_updateDate='2026-03-20 00:00:00' where U_CODE=?"),
                {bolt})
                .ok());
        held.release();
        release.acquire();
        unit.rollback();
    });
    pass->start();
    held.acquire();
    SlipWindowBase* w = open(kind(), saved.slipU_CODE);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(mark(), QStringLiteral("1900-01-01")) << "nothing written while the row is held";
    release.release();
    pass->wait();
    delete pass;
    for (int i = 0; i < 250 && mark() != QStringLiteral("2026-03-10"); ++i) QTest::qWait(20);
    EXPECT_EQ(mark(), QStringLiteral("2026-03-10"));
    w->close();
    MSTpendingMarks::setRetryMsForTesting(2000);
}

// Each kind stores its lines' search key in its own form: model and name, the memo too on
// sales lines, nothing on money lines. A goods window totals under its kind's caption.
TEST_P(EverySlipWindow, StoresItsOwnLineSearchKeyAndTotalsUnderItsCaption) {
    const int cash = category(QStringLiteral("銀行振込"));
    DMSTprod p;
    p.Name = QStringLiteral("ｔｅｓｔ");
    p.kataban = QStringLiteral("ab-1");
    p.UtaxRise = p.StaxRise = storedValue(TaxKind::Exempt);
    const int prod = insertedKey(app_->MSTprod->insertRecord(p));
    struct Case {
        SlipKind kind;
        QString key, caption;  // no caption: money lines
    };
    const Case cases[] = {
        {SlipKind::Estimate, QStringLiteral("/AB1/TEST/"), QStringLiteral("【商品金額】1,000")},
        {SlipKind::Order, QStringLiteral("/AB1/TEST/"), QStringLiteral("【商品金額】1,000")},
        {SlipKind::PurchaseOrder, QStringLiteral("/AB1/TEST/"), QStringLiteral("【発注金額】1,000")},
        {SlipKind::Sale, QStringLiteral("/AB1/TEST/至急X/"), QStringLiteral("【商品金額】1,000")},
        {SlipKind::Receipt, QString(), QString()},
        {SlipKind::Purchase, QStringLiteral("/AB1/TEST/"), QStringLiteral("【商品金額】1,000")},
        {SlipKind::Payment, QString(), QString()},
    };
    const auto found =
        std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) { return c.kind == kind(); });
    ASSERT_NE(found, std::end(cases)) << "every kind has its case";
    const Case& c = *found;
    const bool money = c.caption.isEmpty();
    const int partner = money ? addPartner(kind(), QStringLiteral("西商会"), 20)
                              : addPartner(kind(), QStringLiteral("西商会"));
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    choosePartner(w, partner, QStringLiteral("西商会"));
    if (money) {
        enterMoneyLine(w, cash, QStringLiteral("1000"), QStringLiteral("至急 x"));
    } else {
        enterProductLine(w, prod, p.Name, QStringLiteral("100"), QStringLiteral("10"),
                         QStringLiteral("至急 x"));
        EXPECT_EQ(w->STprodPriceX()->text(), c.caption);
    }
    ASSERT_EQ(save(w), 1);
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(w->editU_CODE);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].prodMemo, QStringLiteral("至急 x"));
    EXPECT_EQ(lines[0].X_searchStr, c.key);
    w->FLGdataChanged = false;
    w->close();
}

// The slip list's buttons follow its selected row while slip windows open and close: a
// slip saved new from 新規 and a listed slip opened by a double-click, changed and saved,
// are each free to delete once their window has closed; 削除 then asks, and only
// "は　い" deletes.
TEST_P(EverySlipWindow, ListButtonsFollowTheRowOnceItsSlipWindowCloses) {
    const int k = storedValue(kind());
    const bool money = SlipKindTraits::of(kind()).lineEditor == SlipLineEditorKind::Money;
    const int cash = category(QStringLiteral("銀行振込"));
    const int bolt = addGoods(QStringLiteral("ボルト"));
    const int partner = money ? addPartner(kind(), QStringLiteral("西商会"), 20)
                              : addPartner(kind(), QStringLiteral("西商会"));
    const auto addLine = [&](SlipWindowBase* w) {
        if (money)
            enterMoneyLine(w, cash, QStringLiteral("1000"), QStringLiteral("三月分"));
        else
            enterProductLine(w, bolt, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("2"));
    };
    WlistDENPYO* list = WlistDENPYO::open(k);
    ASSERT_NE(list, nullptr);
    const auto selectedCode = [list] {
        const int row = list->LBlist->ListIndex();
        return row < 0 ? 0 : list->LBlist->Cell(row, 0).toInt();
    };
    // Saved as a user saves a slip: 戻る, and "は　い" where the kind asks.
    const auto saveOnReturn = [&](SlipWindowBase* w) {
        // 戻る waits for the partner's earlier lines to load.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->PBreturn()->isEnabled(); }));
        DialogScript dialogs;
        if (!w->saveQuestion().isEmpty()) dialogs.button(w->saveQuestion(), 1);
        QTest::mouseClick(w->PBreturn(), Qt::LeftButton);
        EXPECT_EQ(dialogs.pending(), 0);
        ASSERT_EQ(app_->WINdenpyoCount(k), 0);
        const std::optional<DMSThead> saved = app_->MSThead->recordOf(selectedCode());
        ASSERT_TRUE(saved) << "the list shows the saved slip";
        EXPECT_EQ(saved->Dcat, k);
        EXPECT_TRUE(list->PBdelete->isEnabled());
        EXPECT_TRUE(list->PBduplicate->isEnabled());
    };

    QTest::mouseClick(list->PBnew, Qt::LeftButton);
    ASSERT_EQ(app_->WINdenpyoCount(k), 1);
    auto* fresh = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(k, 0));
    choosePartner(fresh, partner, QStringLiteral("西商会"));
    addLine(fresh);
    ASSERT_NO_FATAL_FAILURE(saveOnReturn(fresh));
    const int code = selectedCode();
    ASSERT_GT(code, 0);

    const QRect cell = list->LBlist->visualRect(list->LBlist->model()->index(list->LBlist->ListIndex(), 1));
    QTest::mouseDClick(list->LBlist->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(app_->WINdenpyoCount(k), 1);
    auto* edited = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(k, 0));
    EXPECT_EQ(edited->editU_CODE, code);
    EXPECT_FALSE(list->PBdelete->isEnabled()) << "the row's slip is open";
    addLine(edited);
    ASSERT_NO_FATAL_FAILURE(saveOnReturn(edited));
    EXPECT_EQ(app_->MSTmeisai->LIBlinesOf(code).size(), 2);

    for (const int answer : {1, 2}) {  // いいえ, は　い
        DialogScript script;
        script.button(QStringLiteral("削除しますか"), answer);
        QTest::mouseClick(list->PBdelete, Qt::LeftButton);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(app_->MSThead->recordOf(code).has_value(), answer == 1);
        EXPECT_EQ(list->LBlist->ListCount(), answer == 1 ? 1 : 0);
    }
    list->close();
}

// A new window at its laid-out size shows every placed control where its kind's layout
// put it, on the window and on every tab page. Only the money windows' ledger list under
// the lines follows its resize rule from the first resize on: 153 high, not its laid-out 156.
TEST_P(EverySlipWindow, ShowsEveryControlAtItsLaidOutPlace) {
    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    w->resize(w->minimumSize());
    const bool money = SlipKindTraits::of(kind()).lineEditor == SlipLineEditorKind::Money;
    int checked = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        QRect place = SlipWindowBase::laidOut(c);
        if (!place.isValid()) continue;
        if (money && c->objectName() == QStringLiteral("LBmotocho2")) place.setHeight(153);
        EXPECT_EQ(w->placeOf(c), place) << c->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// At the window's laid-out size, the grey partner name beside each partner field (請求先
// and 納品先 on the selling kinds) ends inside its box and the window: a name too long for
// it is drawn as its head and "…", and its tip shows it whole before the help; a short one
// is drawn whole under the help alone.
TEST_P(EverySlipWindow, APartnersNameBesideItsFieldEndsInItsBoxAndShowsWholeInItsTip) {
    const QString longName =
        QStringLiteral("株式会社東日本ロジスティクスサービスセンター北関東物流本部購買課第二係御中");
    for (const QString& name : {longName, QStringLiteral("西商会")}) {
        SCOPED_TRACE(name.toStdString());
        const int partner = addPartner(kind(), name);
        SlipWindowBase* w = open(kind());
        ASSERT_NE(w, nullptr);
        w->resize(w->minimumSize());
        choosePartner(w, partner, name);
        int checked = 0;
        for (const char* shown : {"STcust1", "STcust2", "STcust"}) {
            auto* label = w->findChild<QLabel*>(QString::fromLatin1(shown));
            if (!label) continue;
            SCOPED_TRACE(shown);
            ++checked;
            EXPECT_EQ(label->text(), name);
            EXPECT_LE(w->placeOf(label).right(), w->width());
            auto* elided = qobject_cast<QUBRAelidedLabel*>(label);
            const QString drawn = elided ? elided->shownText() : label->text();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(drawn), label->contentsRect().width());
            const QString help = QStringLiteral("伝票としては不完全なものです。");
            QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(label, &ask);
            const QString tip = QToolTip::text();
            QToolTip::hideText();
            EXPECT_TRUE(tip.endsWith(help)) << tip.toStdString();
            if (name == longName) {
                EXPECT_TRUE(drawn.endsWith(u'…')) << drawn.toStdString();
                EXPECT_TRUE(name.startsWith(drawn.chopped(1)));
                EXPECT_TRUE(tip.startsWith(name)) << tip.toStdString();
            } else {
                EXPECT_EQ(drawn, name);
                EXPECT_FALSE(tip.contains(name));
            }
        }
        EXPECT_GE(checked, 1);
        w->FLGdataChanged = false;
        w->close();
    }
}

// Every label of `w` not drawn whole in its box, at the size it is drawn in, on its lines
// (where it breaks them, and where it wraps its words): one fault each, "STinfoSOUKO
// 「【 対象倉庫 】…」 118x66 > 100x85". Only a partner's name beside its field may be cut
// (with "…", whole in its tip): it is not among them.
QStringList labelsNotWhole(const QWidget* w) {
    QStringList faults;
    static const QStringList partnerNames = {QStringLiteral("STcust1"), QStringLiteral("STcust2"),
                                             QStringLiteral("STcust")};
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        const auto* elided = qobject_cast<const QUBRAelidedLabel*>(l);
        if (elided && partnerNames.contains(l->objectName())) continue;
        if (l->isHidden() || l->text().isEmpty()) continue;
        if (elided && elided->shownText() != l->text()) {
            faults << QStringLiteral("%1 「%2」 cut to 「%3」")
                          .arg(l->objectName(), l->text(), elided->shownText());
            continue;
        }
        const auto* fit = qobject_cast<const QUBRAfitLabel*>(l);
        const QFont font = fit ? fit->shownFont() : l->font();
        const QFontMetrics m(font);
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect laid = m.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, l->text());
        // The last line's leading below its letters may pass the box: the letters stay whole.
        const int letters = laid.height() - (m.height() - QFontInfo(font).pixelSize());
        if (laid.width() > room.width() || letters > room.height())
            faults << QStringLiteral("%1 「%2」 %3x%4 > %5x%6")
                          .arg(l->objectName(), l->text())
                          .arg(laid.width())
                          .arg(letters)
                          .arg(room.width())
                          .arg(room.height());
    }
    return faults;
}

// Every label of a slip window shows its whole text at the window's laid-out size, as a new
// slip, with a partner whose staff member keeps the stock of 「本社」, with no staff member
// (the warehouse label then on three lines, the notice wrapped in its box), with a line of a
// product of a long name, and as a stored slip opened again.
TEST_P(EverySlipWindow, EveryLabelShowsItsWholeText) {
    const int staff = addStaffAtBranch(QStringLiteral("山田"), QStringLiteral("本社"));
    const int partner = addPartner(kind(), QStringLiteral("西商会"));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set staffU_CODE=? where U_CODE=?"),
                                        {staff, partner}));
    const QString longName =
        QStringLiteral("ステンレス六角穴付きボルト（全ねじ）Ｍ１２×１５０ 徳用箱入り五十本組");
    const bool money = SlipKindTraits::of(kind()).lineEditor == SlipLineEditorKind::Money;
    const int goods = money ? 0 : addGoods(longName);
    const int cash = category(QStringLiteral("銀行振込"));

    SlipWindowBase* w = open(kind());
    ASSERT_NE(w, nullptr);
    w->resize(w->minimumSize());
    // The sales and purchase slips' warehouse label, where the kind has one.
    const auto expectWarehouse = [&w](const QString& text) {
        if (const QLabel* l = w->findChild<QLabel*>(QStringLiteral("STinfoSOUKO"))) {
            EXPECT_EQ(l->text(), text);
        }
    };
    const auto expectWhole = [&w](const char* state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(labelsNotWhole(w), QStringList());
    };
    expectWhole("new");
    choosePartner(w, partner, QStringLiteral("西商会"));
    auto* staff1 = w->findChild<PMstaff*>(QStringLiteral("PMstaff1"));
    if (staff1) {
        staff1->setValue(staff);
        ASSERT_EQ(staff1->getValue(), staff);
    }
    expectWarehouse(QStringLiteral("【 対象倉庫 】\n本社"));
    expectWhole("a staff member of 本社");
    if (staff1) staff1->setValue(0);
    const QString none = QStringLiteral("【 対象倉庫 】\nなし\n※ 在庫管理対象になりません");
    expectWarehouse(none);
    expectWhole("no staff member");
    if (money) {
        enterMoneyLine(w, cash, QStringLiteral("5000"), QStringLiteral("三月分"));
    } else {
        typeProductLine(w, goods, longName, QStringLiteral("1200"), QStringLiteral("3"));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("STm_prodName"))->text(), longName);
        expectWhole("a product of a long name");
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
    }
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    ASSERT_EQ(save(w), 1);
    const int code = w->editU_CODE;
    w->FLGdataChanged = false;
    w->close();
    w = open(kind(), code);
    ASSERT_NE(w, nullptr);
    w->resize(w->minimumSize());
    expectWarehouse(none);
    expectWhole("stored");
    w->FLGdataChanged = false;
    w->close();
}

TALVEX_KINDS_ON_BOTH_ENGINES(EverySlipWindow, kAllSlipKinds);
TALVEX_KINDS_ON_BOTH_ENGINES(GoodsSlipWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.lineEditor == SlipLineEditorKind::Product;
                             }));
TALVEX_KINDS_ON_BOTH_ENGINES(TransferSlipWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return !t.transferSources.empty();
                             }));
TALVEX_KINDS_ON_BOTH_ENGINES(StockSlipWindow, SlipKindTraits::kindsWhere([](const SlipKindTraits& t) {
                                 return t.marksProducts;
                             }));
TALVEX_BOTH_ENGINES(SlipWindows);

}  // namespace

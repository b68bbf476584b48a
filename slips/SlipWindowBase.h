#pragma once

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "lib/SlipWindow.h"
#include "data/DMSTprod.h"
#include "lib/QUBRAwindow.h"
#include "controls/LBbeforeMeisai.h"
#include "slips/ProductLineEditor.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipDayTexts.h"
#include "slips/SlipDocument.h"
#include "slips/SlipHeaderBlocks.h"
#include "slips/SlipHistoryTab.h"
#include "slips/SlipRules.h"
#include "slips/SlipStaffMemo.h"
#include "slips/SlipStore.h"
#include "slips/SlipTitleAndTotals.h"
#include "slips/SlipWindowFrame.h"

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QUBRApagePlacer;
class EFbase;
class EFcustBase;
class MoneyLineEditor;
class EFdate;
class EFnumDBL;
class EFstring;
class PMstaff;
class QUBRAjobRunner;
class SlipLineList;
class SlipLineModel;
struct SlipLineReuse;

// Declares one control of a slip window: the accessor named as the control, and its slot.
#define SLIP_CONTROL(Type, name) \
public:                          \
    Type* name() const {         \
        return name##_;          \
    }                            \
                                 \
private:                         \
    Type* name##_ = nullptr;

// The window of one slip of any kind, as the kinds share it: the tab frame, the
// placement of controls, resizing by rules, Return chains, the line editor over the
// slip's line list, the earlier-lines tab with its background loader, the wiring of
// the header blocks the kinds bind, and the road of opening, saving and closing through
// the registry. The slip lives in a SlipDocument: its lines in the line model the list
// shows, its header in the kind's controls until it is taken for the totals and the
// save. The kind's
// configuration derives from this class, builds its header controls and answers the
// hooks below. Dialogs go through the seam; rules are SlipRules', writes SlipStore's.
class SlipWindowBase : public QUBRAwindow, public SlipWindow {
    Q_OBJECT

public:
    ~SlipWindowBase() override;

    // ---- SlipWindow ----
    QWidget* asWidget() override { return this; }
    void start(int slipCode, int registryIndex) override;
    int currentSlipCode() const override { return editU_CODE; }

    SlipKind kind() const { return frame_.kind; }
    // The slip as the window holds it: the lines as edited, the header as last taken.
    const SlipDocument& document() const { return doc_; }
    SlipLineModel* lineModel() const { return lines_; }
    // Replaces the lines by the stored lines of slip |slipU_CODE| as they are stored; a
    // code below 1 takes them as new lines of a copy. No row is selected afterwards.
    void loadLines(int slipU_CODE);

    // ---- State, read by tests and the neighbouring slip code ----
    int editU_CODE = 0;
    int editMeisaiRow = -1;
    // What decides the unit price of a goods line of a kind as its product is chosen (the
    // product editor's decidePrice), or nothing for the kind; none unless an edition sets it.
    using PriceDecisionHook =
        std::function<decltype(ProductLineEditor::Options::decidePrice)(SlipKind kind, QWidget* window)>;
    static void setPriceDecisionHook(PriceDecisionHook hook);
    static const PriceDecisionHook& priceDecisionHook();
    bool FLGdataChanged = false;
    // The slip date when the window read the slip (1900-01-01 when it read none).
    QDateTime DATEbkupDate1;
    // The stored header's DATEmodify when the window read or last saved it.
    QDateTime DATEopenedModify;
    // A save whose outcome was not known (the server stopped answering after it was sent):
    // settled before the next save, so that a slip stored after all is not stored twice.
    QVector<SlipStore::Written> unsettledSave;

    // Where a control sits, in the window's content coordinates, whatever its parent.
    QRect placeOf(const QWidget* control) const;
    // The rectangle the layout gives a control (content coordinates).
    static QRect laidOut(const QWidget* control);
    // Calls of resizeWindow since the window opened (resizing, zoom, minimise).
    int resizeCount() const { return resizeCount_; }
    // The largest size the window takes on a screen whose available area is `available`:
    // 80 short of it either way, never below the laid-out size.
    QSize maximumFor(const QSize& available) const;

    // ---- Computations (also run by the handlers) ----
    // Takes the header, applies the slip rules over the document and shows the totals.
    void calcTotalPrice();
    // Takes the line editor's entry into the document: a new line, or over the line
    // being corrected; false when the entry cannot be taken: it is told and changes nothing,
    // the entry staying as it is with the focus on what to correct.
    bool addMeisai();
    // The question saving asks first (empty: the slip is saved without asking).
    const QString& saveQuestion() const {
        return editU_CODE < 1 ? frame_.newSlipQuestion : frame_.storedSlipQuestion;
    }
    // 0 declined, -1 back to editing (a check failed, nothing written, or the slip was
    // reopened), 1 written.
    int saveData();
    // Before a print: a changed slip is saved (a new one the user declines to save leaves
    // the empty new slip), then the stored slip is opened again on the tab shown. False
    // when the user went back to editing or the window closed.
    bool saveAndReopen();
    // Counts a print run of the slip as stored (SlipStore::countPrintRun); the slip list of
    // the kind, when open, shows the new count at once.
    QUBRAresult countPrintRun();
    void resizeWindow();

    // ---- Handlers that act as their buttons do ----
    void PBdeldata_Action();
    void PBdupData_Action();
    void PBreturn_Action();
    bool _CloseWindow_Action();
    void PBsearch_Action() {
        if (history_) history_->PBsearch_Action();
    }
    void PBcopyMEISAI_Action();

    // True from the start of a history load until its rows are shown or dropped.
    bool historyLoading() const { return history_ && history_->loading(); }
    QUBRAjobRunner* ThreadLoadLookMEISAI() const {
        return history_ ? history_->ThreadLoadLookMEISAI() : nullptr;
    }

    // The kind's line editor, and the same as the product or the money editor it is
    // (nullptr for the other).
    SlipLineEditor* lineEditor() const { return lineEditor_; }
    ProductLineEditor* productLines() const { return productLines_; }
    MoneyLineEditor* moneyLines() const { return moneyLines_; }

    // The earlier-lines tab's controls (nullptr in a window of money lines).
    EFstring* EFsearchWord() const { return history_ ? history_->EFsearchWord : nullptr; }
    LBbeforeMeisai* LBrireki() const { return history_ ? history_->LBrireki : nullptr; }
    QPushButton* PBsearch() const { return history_ ? history_->PBsearch : nullptr; }
    QPushButton* PBcopyMEISAI() const { return history_ ? history_->PBcopyMEISAI : nullptr; }
    QProgressBar* PWlookMEISAI() const { return history_ ? history_->PWlookMEISAI : nullptr; }
    // The title box, the band over the tabs and the strip of totals.
    QPushButton* PBreturn() const { return titles_->PBreturn; }
    QLabel* RoundRectangle1() const { return titles_->RoundRectangle1; }
    QLabel* titleText() const { return titles_->titleText; }
    QLabel* STcustName() const { return titles_->STcustName; }
    QLabel* STdate() const { return titles_->STdate; }
    QLabel* STdNo() const { return titles_->STdNo; }
    QLabel* STprodPriceX() const { return titles_->STprodPriceX; }
    QLabel* STtaxX() const { return titles_->STtaxX; }
    QLabel* STtotalPriceX() const { return titles_->STtotalPriceX; }
    QLabel* STprofitX() const { return titles_->STprofitX; }
    QFrame* SP01() const { return titles_->SP01; }
    SLIP_CONTROL(QTabWidget, TPmain)
    SLIP_CONTROL(SlipLineList, LBmeisai)
    SLIP_CONTROL(QPushButton, PBdeldata)
    SLIP_CONTROL(QPushButton, PBdupData)

protected:
    explicit SlipWindowBase(SlipWindowFrame frame);

    // ---- What the kind's configuration answers ----
    // A new slip's header defaults in the controls.
    virtual void setNewHeader() = 0;
    // A stored (or copied) slip's header in the controls; its lines are in the list already.
    virtual void showHeader(const DMSThead& head) = 0;
    // The controls' header values into `head`; totals, number and keys are not the controls'.
    virtual void takeHeader(DMSThead& head) const = 0;
    // The partner whose prices and earlier lines the line editor uses (0: none).
    virtual int partnerCode() const;
    // The product line editor's answers (a kind with money lines needs none): what the
    // fields take from a chosen product; Shift+Return on the unit price, which stores the
    // typed price where the kind keeps it (true when the field is to show it as kept);
    // the partner's price ratio shown over the unit price on entering it (0 none).
    using ProductEntry = ProductLineEditor::ProductEntry;
    virtual ProductEntry productEntry(const DMSTprod& product);
    virtual bool storeUnitPrice() { return false; }
    virtual double priceRatioHint() const { return 0; }

    // How line amounts are rounded to whole yen: the settings' line rounding, for every kind.
    RoundingCode lineRounding() const;

    // ---- Building, for the configuration ----
    QWidget* page(int tab) const { return places_->page(tab); }
    // Places a control at its laid-out rectangle given in content coordinates.
    template <class T>
    T* make(T* control, const SlipPlace& place) {
        return places_->make(control, place);
    }
    QLabel* label(const SlipLabel& caption) { return places_->label(caption); }
    QLabel* figures(const SlipLabel& caption) { return places_->figures(caption); }
    QLabel* partnerName(const SlipLabel& caption) { return places_->partnerName(caption); }
    void labels(std::span<const SlipLabel> captions) { places_->labels(captions); }
    // Return in `field` moves the focus to `next`, for each pair.
    void chainReturns(std::initializer_list<std::pair<EFbase*, QWidget*>> chain);
    void addResizeRules(std::initializer_list<SlipResizeRule> rules) { places_->addResizeRules(rules); }
    // The header's labels of the goods amount, the tax, the total and the gross profit
    // (nullptr where the kind shows none), written with the strip over the lines.
    void setTotalLabels(QLabel* goods, QLabel* tax, QLabel* total, QLabel* profit) {
        titles_->setTotalLabels(goods, tax, total, profit);
    }
    // The field that takes the focus when a tab is chosen.
    void setTabFocus(int tab, QWidget* field) { tabFocus_.append({tab, field}); }
    void tabOrder(const QList<QWidget*>& order);
    // The line tab's tab order, with a control of the kind's (may be nullptr).
    QList<QWidget*> lineTabOrder(QWidget* extra) const;
    // Shows the window and lets every control do its opening; the configuration calls it last.
    void finishOpening();
    void markChanged() { FLGdataChanged = true; }

    // The header blocks the kinds bind, each over the kind's controls, are wired to the
    // window: every change marks the slip changed, the totals follow what they show,
    // Shift+Return in a memo turns to the lines, and the band shows the partner and the
    // date. The billing dates (SlipBillingDates) of the taxed or the money header: a new
    // partner derives the later dates afresh.
    void rederiveDates() { blocks_->dates()->rederive(); }
    // Today as the slip date; a copy dated today takes today's rate and no later dates all the same.
    void dateToday(bool copied) { blocks_->dates()->dateToday(copied); }
    // A stored date as its field shows it (empty for none), and a field's day (invalid for none).
    static QString dayText(const QDateTime& day) { return SlipDayTexts::dayText(day); }
    static QDateTime dayOf(const EFdate* field) { return SlipDayTexts::dayOf(field); }
    // The partner changed: the product look-up shows its prices, the history its lines.
    void partnerChanged();
    // Opens the stored slip again, dropping what the window holds.
    void reopen();
    // Takes the picked lines ("12,15") of the kind's transfer source into the slip, all
    // or none (SlipTransfer); a refusal is told and changes nothing. Otherwise the line
    // entry is cleared, the totals recomputed and the slip marked changed.
    void takeTransferredLines(const QString& picked);
    // The lines `picker` lets the person pick (it is given the kind's stored value) taken as
    // takeTransferredLines takes them, unless this window has closed while the picker was open.
    void pickTransferredLines(const std::function<QString(int storedKind)>& picker);

    // The kind's date fields with their captions, from `top` on page `tab`.
    SlipBillingDates::Fields placeDates(int tab, int top) {
        return SlipBillingDates::build(*places_, kind(), tab, top);
    }
    // The staff, subject and memo fields with their captions, at the kind's place.
    SlipStaffMemo::Fields placeStaffMemo(const SlipStaffMemo::Placement& at) {
        return SlipStaffMemo::build(*places_, at);
    }
    // The header of a kind that bills by its partner's terms and is taxed (SlipTaxedHeader).
    using TaxedHeader = SlipTaxedHeader::Fields;
    void bindTaxedHeader(const TaxedHeader& fields) { blocks_->bindTaxed(fields); }
    // A new slip: no title line, this workstation's staff entering it, the posting unit
    // and rounding given, today's date and rate.
    void newTaxedHeader(int posting, int rounding);
    // The stored values, after the partner (whose choice resets the dates, staff and tax).
    void showTaxedHeader(const DMSThead& head) { blocks_->taxed()->show(head); }
    void takeTaxedHeader(DMSThead& head) const { blocks_->taxed()->take(head); }

public:
    // The header of a money slip (SlipMoneyHeader), made by the base around the kind's
    // partner field; every field is nullptr in a window of another kind.
    using MoneyHeader = SlipMoneyHeader::Fields;
    const MoneyHeader& moneyHeader() const;

protected:
    void buildMoneyHeader(EFcustBase* partner);
    // A new money slip: no title line, this workstation's staff member, today's date.
    void newMoneyHeader();
    // The stored values, then the band over the tabs.
    void showMoneyHeader(const DMSThead& head);
    void takeMoneyHeader(DMSThead& head) const { blocks_->money()->take(head); }
    // The header of a kind that is neither taxed nor billed by dates (SlipUntaxedHeader).
    using UntaxedHeader = SlipUntaxedHeader::Fields;
    void bindUntaxedHeader(const UntaxedHeader& fields) { blocks_->bindUntaxed(fields); }
    // A new slip: no title line, this workstation's staff entering it, today's date.
    void newUntaxedHeader();
    void showUntaxedHeader(const DMSThead& head) { blocks_->untaxed()->show(head); }
    void takeUntaxedHeader(DMSThead& head) const { blocks_->untaxed()->take(head); }

    // The one-off or the direct-delivery address over controls the kind made, and the
    // same built by the block at the kind's place (SlipAddressBlock). A bound block is
    // filled from the header and taken into it with the kind's own fields, by the base;
    // a new slip starts it empty. The look-up fills only an empty address of a stored slip.
    SlipAddressBlock* bindAddress(SlipAddress which, const SlipAddressFields& fields, SlipTextForm form) {
        return blocks_->bindAddress(which, fields, form);
    }
    SlipAddressBlock* placeAddress(SlipAddress which, const SlipAddressBlock::Placement& at,
                                   SlipTextForm form) {
        return blocks_->placeAddress(which, at, form);
    }
    // The four terms of an estimate (SlipEstimateTerms), filled and taken by the base.
    void bindEstimateTerms(const SlipEstimateTerms::Fields& fields, SlipTextForm form) {
        blocks_->bindTerms(fields, form);
    }
    // The terms a new estimate (or a sale printing one) starts with.
    void defaultEstimateTerms() { blocks_->terms()->setDefaults(); }

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    bool closing() const { return closing_; }
    // The date field whose day the calendar lacks, else the first date, shown with the focus.
    void focusDateToPutRight();
    static bool isReturn(const QString& key);

    SlipDocument doc_;
    SlipLineModel* lines_ = nullptr;

private:
    void buildLineEditor();
    void bindLineEditor();
    // Lines of goods (a product editor) rather than money lines.
    bool goodsLines() const;
    // How the kind reuses stored lines (its traits).
    const SlipLineReuse& reuse() const;
    void setInitialData();
    // Reads the stored slip |editU_CODE| into the window; false when it is gone (the
    // window has then closed itself).
    bool readSlip();
    // The slip list of the kind, when open, shows the slip's row as stored.
    void showInList();
    // False when an earlier save whose outcome was unknown still cannot be told (and that was said).
    bool settleEarlierSave();
    // The window holds the stored slip `slip` as saved with `stamp`, its lines with `lineCodes`.
    void becomeStored(qint32 slip, const QString& dno, const QDateTime& stamp,
                      const QVector<qint32>& lineCodes);
    bool Event_CancelClose();

    // ---- Line editor ----
    void TPmain_Change();
    // The editor's entry confirmed: taken as a line once the slip has what it needs.
    void lineConfirmed();
    void lineAbandoned();
    // The editor shows a new entry (or the correction under way) with the focus in it.
    void focusLineEditor();
    void LBmeisai_Change();
    bool LBmeisai_KeyDown(const QString& key);
    void openLine();

    // The turn to the lines.
    void toLines();

    SlipWindowFrame frame_;
    QUBRApagePlacer* placer_ = nullptr;
    std::unique_ptr<SlipControlPlacer> places_;
    SlipLineEditor* lineEditor_ = nullptr;
    ProductLineEditor* productLines_ = nullptr;
    MoneyLineEditor* moneyLines_ = nullptr;
    QVector<QPair<int, QWidget*>> tabFocus_;
    std::unique_ptr<SlipTitleAndTotals> titles_;
    // The header blocks the kind binds.
    std::unique_ptr<SlipHeaderBlocks> blocks_;
    int resizeCount_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    // The earlier-lines tab of a goods slip (nullptr for money lines).
    SlipHistoryTab* history_ = nullptr;
};

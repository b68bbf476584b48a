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
#include "slips/SlipDocument.h"
#include "slips/SlipRules.h"

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QUBRApagePlacer;
class EFbase;
class EFcustBase;
class LBbeforeMeisaiIP;
class LBlistMotoKbyCUST;
class MoneyLineEditor;
class EFdate;
class EFjyuchu;
class EFnumDBL;
class EFprod;
class EFstring;
class PMstaff;
class PMunit;
class PMfixedChoice;
class PMprodTaxRaising;
class QUBRAjobRunner;
class QUBRArecordSet;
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

// What a slip window of one kind is framed by: its kind, captions, tabs, the tab a
// new slip opens on and the tab of the earlier lines.
struct SlipWindowFrame {
    SlipKind kind;
    QString caption;    // the window's title while it is built
    QString heading;    // the heading in the box at the top left
    QString newTitle;   // a slip not stored yet
    QString editTitle;  // a stored slip
    QStringList tabs;   // the line editor is on the first
    int headerTab;      // where a new slip opens
    int historyTab;     // the earlier lines
    QString historyWidths;
    bool showsProfit;  // the totals show the gross profit
    // The question on saving a new slip and a stored one (empty: a stored slip is saved
    // without asking), and the caption of the answer that goes back to editing.
    QString newSlipQuestion;
    QString storedSlipQuestion;
    QString backCaption;
    // A slip that fails the checks before saving is stored flagged invalid
    // (X_FLGinvalidData) instead of being refused.
    bool storesInvalid;
    // The laid-out height, and whether the window may grow wider than laid out.
    int height = 550;
    bool widens = true;
    // A line is entered only while the slip's partner is one the master holds.
    bool linesNeedPartner = false;
    // Opening a stored slip of another kind says its data are invalid, and one that is
    // gone closes the window without a word (otherwise both are told as gone).
    bool tellsInvalidKind = false;
};

// The window of one slip of any kind, as the kinds share it: the tab frame, the
// placement of controls, resizing by rules, Return chains, the line editor over the
// slip's line list, the earlier-lines tab with its background loader, the postal
// look-up, and the road of opening, saving and closing through the registry. The slip
// lives in a SlipDocument: its lines in the line model the list shows, its header in
// the kind's controls until it is taken for the totals and the save. The kind's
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
    // The line whose process prices the SRY edition moves to the next new line.
    int sryEditMeisaiU_CODE = 0;
    // Runs after a goods line is added to the list, with the slip and the line code its
    // process prices were kept under (sryEditMeisaiU_CODE); none unless an edition sets it.
    using LineAddedHook = std::function<void(int slipU_CODE, int pendingLineU_CODE)>;
    static void setLineAddedHook(LineAddedHook hook);
    static const LineAddedHook& lineAddedHook();
    bool FLGdataChanged = false;
    // The slip date when the window read the slip (1900-01-01 when it read none).
    QDateTime DATEbkupDate1;
    // The stored header's DATEmodify when the window read or last saved it.
    QDateTime DATEopenedModify;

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
    // being corrected. An entry the editor cannot take is told and changes nothing.
    void addMeisai();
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
    void resizeWindow();

    // ---- Handlers that act as their buttons do ----
    void PBdeldata_Action();
    void PBdupData_Action();
    void PBreturn_Action();
    bool _CloseWindow_Action();
    void PBsearch_Action();
    void PBcopyMEISAI_Action();

    // True from the start of a history load until its rows are shown or dropped.
    bool historyLoading() const { return historyBusy_; }
    QUBRAjobRunner* ThreadLoadLookMEISAI() const { return ThreadLoadLookMEISAI_; }

    // The kind's line editor, and the same as the product or the money editor it is
    // (nullptr for the other).
    SlipLineEditor* lineEditor() const { return lineEditor_; }
    ProductLineEditor* productLines() const { return productLines_; }
    MoneyLineEditor* moneyLines() const { return moneyLines_; }

    SLIP_CONTROL(QTabWidget, TPmain)
    SLIP_CONTROL(SlipLineList, LBmeisai)
    SLIP_CONTROL(QPushButton, PBdeldata)
    SLIP_CONTROL(QPushButton, PBdupData)
    SLIP_CONTROL(EFstring, EFsearchWord)
    SLIP_CONTROL(LBbeforeMeisai, LBrireki)
    SLIP_CONTROL(QPushButton, PBsearch)
    SLIP_CONTROL(QPushButton, PBcopyMEISAI)
    SLIP_CONTROL(QProgressBar, PWlookMEISAI)
    SLIP_CONTROL(QPushButton, PBreturn)
    SLIP_CONTROL(QLabel, RoundRectangle1)
    SLIP_CONTROL(QLabel, titleText)
    SLIP_CONTROL(QLabel, STcustName)
    SLIP_CONTROL(QLabel, STdate)
    SLIP_CONTROL(QLabel, STdNo)
    SLIP_CONTROL(QLabel, STprodPriceX)
    SLIP_CONTROL(QLabel, STtaxX)
    SLIP_CONTROL(QLabel, STtotalPriceX)
    SLIP_CONTROL(QLabel, STprofitX)
    SLIP_CONTROL(QFrame, SP01)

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
    // The partner's closing day, month offset and day of collection, from the side of its
    // terms the kind deals with; false when there is no partner.
    bool partnerTerms(int& closingDay, int& monthOffset, int& collectionDay) const;

    // ---- Building, for the configuration ----
    QWidget* page(int tab) const { return places_->page(tab); }
    // Places a control at its laid-out rectangle given in content coordinates.
    template <class T>
    T* make(T* control, const SlipPlace& place) {
        return places_->make(control, place);
    }
    QLabel* label(const SlipLabel& caption) { return places_->label(caption); }
    void labels(std::span<const SlipLabel> captions) { places_->labels(captions); }
    // Return in `field` moves the focus to `next`, for each pair.
    void chainReturns(std::initializer_list<std::pair<EFbase*, QWidget*>> chain);
    void addResizeRules(std::initializer_list<SlipResizeRule> rules) { places_->addResizeRules(rules); }
    // The header's labels of the goods amount, the tax, the total and the gross profit
    // (nullptr where the kind shows none), written with the strip over the lines.
    void setTotalLabels(QLabel* goods, QLabel* tax, QLabel* total, QLabel* profit);
    // The field that takes the focus when a tab is chosen.
    void setTabFocus(int tab, QWidget* field) { tabFocus_.append({tab, field}); }
    void tabOrder(const QList<QWidget*>& order);
    // The line tab's tab order, with a control of the kind's (may be nullptr).
    QList<QWidget*> lineTabOrder(QWidget* extra) const;
    // Shows the window and lets every control do its opening; the configuration calls it last.
    void finishOpening();
    // The postal look-up: the dictionary's address for the code in the two fields goes
    // into `address` when that is empty or the slip is not stored yet.
    void lookUpPostalCode(EFstring* zip1, EFstring* zip2, EFstring* address);
    void markChanged() { FLGdataChanged = true; }

    // The slip date, the billing date and the collection date of a kind that bills by its
    // partner's closing day, and the tax rate that follows the slip date: the kind's
    // controls. Return walks from the slip date to the collection date; the later dates
    // are derived from the partner's terms when what they follow changes.
    struct BillingDates {
        EFdate* slip;
        EFdate* billing;
        EFdate* collection;               // nullptr: the kind keeps no collection date
        EFnumDBL* rate;                   // nullptr: the kind keeps no tax rate
        QWidget* afterBilling = nullptr;  // where Return in the billing date goes without a collection date
    };
    void bindBillingDates(const BillingDates& fields);
    // A new partner: the later dates are derived afresh.
    void rederiveDates();
    // Today as the slip date; a copy dated today takes today's rate and no later dates all the same.
    void dateToday(bool copied);
    // A stored date as its field shows it (empty for none), and a field's day (invalid for none).
    static QString dayText(const QDateTime& day);
    static QDateTime dayOf(const EFdate* field);
    // The partner changed: the product look-up shows its prices, the history its lines.
    void partnerChanged();
    // Opens the stored slip again, dropping what the window holds.
    void reopen();
    // Takes the picked lines ("12,15") of the kind's transfer source into the slip, all
    // or none (SlipTransfer); a refusal is told and changes nothing. Otherwise the line
    // entry is cleared, the totals recomputed and the slip marked changed.
    void takeTransferredLines(const QString& picked);

    // The header fields of a kind that bills by its partner's terms and is taxed, the
    // kind's controls: the three dates with the rate that follows the slip date, the three
    // staff members (the first decides the warehouse label), the posting unit and
    // rounding, the subject and the memo (Return makes a new line in it, Shift+Return goes
    // to the line editor). Every change marks the slip changed; a posting unit, a
    // rounding, or a rate changed by the time it loses the focus shows in the totals.
    struct TaxedHeader {
        EFdate* slipDate;
        EFdate* billingDate;
        EFdate* collectionDate;
        PMstaff* staff1;
        PMstaff* staff2;
        PMstaff* staff3;
        QLabel* warehouse;
        EFnumDBL* rate;
        PMfixedChoice* posting;
        PMfixedChoice* rounding;
        EFstring* kenmei;
        QPlainTextEdit* memo;
    };
    void bindTaxedHeader(const TaxedHeader& fields);
    // A new slip: no title line, this workstation's staff entering it, the posting unit
    // and rounding given, today's date and rate.
    void newTaxedHeader(int posting, int rounding);
    // The stored values, after the partner (whose choice resets the dates, staff and tax).
    void showTaxedHeader(const DMSThead& head);
    void takeTaxedHeader(DMSThead& head) const;

public:
    // The header of a money slip (receipts and payments), made by the base around the
    // kind's partner field: the partner with its name from the master, the slip date and
    // the closing date derived from the partner's closing day, the staff member who
    // entered it, subject and memo, and the partner's earlier lines of the kind. Captions
    // come from the kind's traits.
    struct MoneyHeader {
        EFcustBase* partner = nullptr;
        QLabel* partnerName = nullptr;
        EFdate* slipDate = nullptr;
        EFdate* closingDate = nullptr;
        PMstaff* staff3 = nullptr;
        EFstring* kenmei = nullptr;
        EFstring* memo = nullptr;
        LBbeforeMeisaiIP* earlier = nullptr;
        QLabel* total = nullptr;
        // The partner's ledger months under the lines (LBmotocho2) and beside the earlier
        // lines (LBmotocho1).
        LBlistMotoKbyCUST* monthsByLines = nullptr;
        LBlistMotoKbyCUST* monthsByEarlier = nullptr;
    };
    const MoneyHeader& moneyHeader() const { return money_; }

protected:
    // The frame of a money slip of `kind`: captions from the kind's word, three tabs,
    // 470 high and no wider, a new slip asked about and stored flagged when incomplete.
    static SlipWindowFrame moneyFrame(SlipKind kind);
    void buildMoneyHeader(EFcustBase* partner);
    // A new money slip: this workstation's staff member, today's date.
    void newMoneyHeader();
    // The stored values: the partner first, then the slip date, then the closing date
    // (each of the first two empties it).
    void showMoneyHeader(const DMSThead& head);
    void takeMoneyHeader(DMSThead& head) const;
    // The header fields of a kind that is neither taxed nor billed by dates: the slip
    // date, the three staff members (the first decides the warehouse label where the kind
    // shows one), the subject and the memo (Return and Shift+Return as in the taxed
    // header). Return in the date goes on to `afterDate`; leaving the date writes it in
    // its stored form. Every change marks the slip changed.
    struct UntaxedHeader {
        EFdate* slipDate;
        PMstaff* staff1;
        PMstaff* staff2;
        PMstaff* staff3;
        QLabel* warehouse;  // nullptr: none shown
        EFstring* kenmei;
        QPlainTextEdit* memo;
        QWidget* afterDate;
        // Leaving a blank date makes it today (SlipRules::dateOrToday).
        bool blankDateIsToday = false;
    };
    void bindUntaxedHeader(const UntaxedHeader& fields);
    // A new slip: no title line, this workstation's staff entering it, today's date.
    void newUntaxedHeader();
    void showUntaxedHeader(const DMSThead& head);
    void takeUntaxedHeader(DMSThead& head) const;

    // How a header block keeps what is typed: as typed, or tidied (half-width without the
    // blanks at either end; postal codes, telephone and fax without any blank).
    enum class SlipTextForm { AsTyped, Tidied };
    // The address a slip prints in place of its partner's, or hands on to the sale made
    // from it (one-off), and the address its goods go to straight (direct delivery).
    enum class SlipAddress { OneOff, DirectDelivery };
    struct AddressFields {
        QCheckBox* use;      // nullptr: the kind keeps no use flag
        QCheckBox* company;  // nullptr: the kind keeps no 法人 box
        EFstring* zip1;
        EFstring* zip2;
        EFstring* add1;
        EFstring* add2;
        EFstring* add3;
        EFstring* tel;
        EFstring* fax;   // the one-off address only
        EFstring* name;  // the direct-delivery address only
        // The direct-delivery note (printSendMemo), kept as the telephone is; nullptr: none.
        EFstring* memo = nullptr;
    };
    // Return in the second postal-code field looks the address up (lookUpPostalCode)
    // before the kind's own Return chain moves on. Kept as typed, the postal code,
    // telephone and fax turn half-width without blanks as the focus leaves them. Every
    // change marks the slip changed. A bound block is filled from the header and taken
    // into it with the kind's own fields, by the base; a new slip starts it empty.
    void bindAddress(SlipAddress which, const AddressFields& fields, SlipTextForm form);
    // The four terms of an estimate: validity, delivery date, place and payment.
    struct EstimateTerms {
        EFstring* kigen;
        EFstring* nouki;
        EFstring* place;
        EFstring* payment;
    };
    void bindEstimateTerms(const EstimateTerms& fields, SlipTextForm form);
    // The terms a new estimate (or a sale printing one) starts with.
    void defaultEstimateTerms();

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool closing() const { return closing_; }
    // The kind's date fields, first to third, and their texts.
    QList<EFdate*> dateFields() const;
    QStringList typedDates() const;
    // The date field whose day the calendar lacks, else the first date, shown with the focus.
    void focusDateToPutRight();
    static bool isReturn(const QString& key);

    SlipDocument doc_;
    SlipLineModel* lines_ = nullptr;

private:
    void buildTitleAndTotals();
    void buildLineEditor();
    void showTotals(const SlipRules::Totals& totals);
    void buildHistory();
    void bindLineEditor();
    // The line tab of a money slip: the total over its line list.
    void buildMoneyTotal();
    // Lines of goods (a product editor) rather than money lines.
    bool goodsLines() const;
    // How the kind reuses stored lines (its traits).
    const SlipLineReuse& reuse() const;
    void moneyPartnerChanged();
    void loadMoneyMonths();
    // A new money slip's total goes on with what remains of the partner's newest balance.
    QString moneyRemainder(const SlipRules::Totals& totals) const;
    void setInitialData();
    // Reads the stored slip |editU_CODE| into the window; false when it is gone (the
    // window has then closed itself).
    bool readSlip();
    bool Event_CancelClose();
    void tellGone();
    // The warehouse label of staff member `staffU_CODE`: the branch whose stock the slip moves.
    static QString warehouseText(int staffU_CODE);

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

    // ---- Billing dates ----
    void EFdate1_textChange();
    bool EFdate1_KeyDown(const QString& key);
    void EFdate1_LostFocus();
    bool EFdate2_keyDown(const QString& key);
    // The billing date from the slip date when it is empty, then the collection date
    // from the billing date when that is empty.
    void deriveDates();
    void deriveBilling(int closingDay);
    void deriveCollection(int monthOffset, int collectionDay);
    void applyTaxRateForDate();

    // ---- Earlier lines ----
    void ThreadLoadLookMEISAI_Run();
    void ThreadLoadLookMEISAI_Finished(bool ok);
    void LBrireki_Change();
    // The partner's earlier lines, read at once on this thread; a load under way is superseded.
    void reloadHistoryForPartner();
    // Stops a load under way and waits for its worker; its result is dropped.
    void stopHistoryLoad();
    void holdCloseForHistory(bool held);

    SlipWindowFrame frame_;
    QUBRApagePlacer* placer_ = nullptr;
    std::unique_ptr<SlipControlPlacer> places_;
    SlipLineEditor* lineEditor_ = nullptr;
    ProductLineEditor* productLines_ = nullptr;
    MoneyLineEditor* moneyLines_ = nullptr;
    QVector<QPair<int, QWidget*>> tabFocus_;
    QLabel* totalLabels_[4] = {};
    BillingDates dates_{};
    TaxedHeader taxed_{};
    MoneyHeader money_{};
    UntaxedHeader untaxed_{};
    QPlainTextEdit* headerMemo_ = nullptr;
    // The header texts and boxes of the bound blocks, with the columns they are kept in.
    enum class TextRule { AsTyped, Trimmed, HalfWidth, Compact };
    struct HeaderText {
        EFstring* field;
        QString DMSThead::*column;
        TextRule rule;
    };
    struct HeaderBox {
        QCheckBox* box;
        bool DMSThead::*column;
    };
    QVector<HeaderText> headerTexts_;
    QVector<HeaderBox> headerBoxes_;
    EstimateTerms terms_{};
    void bindStaff(PMstaff* staff1, PMstaff* staff2, PMstaff* staff3, QLabel* warehouse);
    void bindHeaderMemo(QPlainTextEdit* memo);
    void bindHeaderText(EFstring* field, QString DMSThead::*column, TextRule rule, bool compactOnLeave);
    void bindHeaderBox(QCheckBox* box, bool DMSThead::*column);
    void showHeaderBlocks(const DMSThead& head);
    void takeHeaderBlocks(DMSThead& head) const;
    int resizeCount_ = 0;
    bool opened_ = false;
    bool closing_ = false;

    QUBRAjobRunner* ThreadLoadLookMEISAI_ = nullptr;
    // Every request takes the next generation; a result is shown only while its
    // generation is the newest, so an overtaken load never reaches the list.
    int historyGeneration_ = 0;
    int historyRunningGeneration_ = 0;
    bool historyBusy_ = false;
    bool historyAgain_ = false;
    bool closeBoxHeld_ = false;
    struct HistoryQuery {
        int partner = 0;
        QString word;
        bool allPartners = false;
        int excludeSlip = 0;
    };
    HistoryQuery historyQuery_;
    std::shared_ptr<QUBRArecordSet> historyResult_;
};

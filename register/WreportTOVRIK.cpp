/*
 * Totals the register's sales over a period: the date fields and the staff choice feed a
 * background run whose result fills the totals table, the detail list and the list of products
 * sold. work() copies the inputs into a shared Run on the window's thread, the job writes its
 * results there, and loaded() moves them into the window. showDetails tags the detail rows, and
 * those tags let a selected row frame the total it was counted in and a double click open its
 * slip. When the period fields stop being valid, the tables are emptied.
 */
#include "register/WreportTOVRIK.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "controls/PMstaffForPOSreport.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "register/LBlistOUTprodForPOS.h"
#include "register/LBreportTOVRIK.h"
#include "register/RegisterPeriodStore.h"
#include "register/RegisterReportPrintLayout.h"
#include "register/RegisterSaleWriter.h"

namespace {

// A QPointer turns null by itself when the window is deleted, so current() does not hand out a
// dangling pointer.
QPointer<WreportTOVRIK>& openReport() {
    static QPointer<WreportTOVRIK> held;
    return held;
}

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("集計");
    c.size = QSize(700, 624);
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.whileRunning = ReportWindowFrame::WhileRunning::InputsOff;
    c.fillScreenHeight = false;
    c.listFillsHeight = false;
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QRect place, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(align | Qt::AlignVCenter);
    QUBRAsetScreenFont(l, 12);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, QRect place) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(place);
    // Enter steps through the period fields here, so it must not press a button as a dialog's
    // default. Buttons also start disabled; checkBottunEnable turns on those that need a valid
    // period.
    b->setAutoDefault(false);
    b->setEnabled(false);
    QUBRAsetScreenFont(b, 10);
    return b;
}

// Code 13 is Enter and 9 is Tab. fieldKey treats Tab differently from the other two on the last
// field.
bool isFieldStep(const QString& key) {
    return key == QString(QChar(13)) || key == QString(QChar(3)) || key == QString(QChar(9));
}

// "a,b" of two numbers; a missing tag reads as 0,0.
std::pair<qint64, qint64> tagPair(const QVariant& tag) {
    const QStringList f = tag.toString().split(QLatin1Char(','));
    // Absent parts read as 0: "3,2" gives 3 and 2, while "7" gives 7 and 0.
    return {f.value(0).toLongLong(), f.value(1).toLongLong()};
}

}  // namespace

// One run's inputs and results. Both running_ and the job hold it by shared pointer, so it lives
// until the last of them lets go. The inputs are copied before the job starts, which keeps the job
// away from the widgets.
struct WreportTOVRIK::Run {
    QString start, end;
    qint32 staff = 0;
    qint32 cashCategory = 0;
    RegisterPeriodCalc::Settings settings;
    RegisterPeriodCalc::Result result;
    QUBRAresultTable sold;
};

WreportTOVRIK::WreportTOVRIK(QWidget* parent) : ReportWindowFrame(config(), parent) {
    openReport() = this;
    // The same button as the frame's PBreturn under a second name, relabelled and moved, not a new
    // one.
    PBclose = PBreturn;
    PBclose->setText(QStringLiteral("終了"));
    PBclose->setGeometry(600, 14, 80, 30);
    PBprint->setGeometry(508, 14, 80, 30);
    PW01 = addBusyIndicator({218, 14, 32, 32});

    PMstaffForCalc = new PMstaffForPOSreport(this);
    PMstaffForCalc->setGeometry(356, 20, 140, 20);
    PMstaffForCalc->setWorkingShiten(Tables().DruntimeDefUnique ? Tables().DruntimeDefUnique->shitenU_CODE : 0);
    // Qt emits activated only for a choice made by the user, so the setValue in Event_Open does
    // not move the focus.
    connect(PMstaffForCalc, &QComboBox::activated, this, [this] { EFendTimeM->setFocus(); });

    GBdayPanel = new QGroupBox(this);
    GBdayPanel->setGeometry(20, 57, 660, 82);
    label(GBdayPanel, QStringLiteral("集計期間"), {10, 33, 60, 20}, Qt::AlignRight);
    const int lefts[5] = {82, 180, 248, 316, 384};
    const char* const startUnits[5] = {"年", "月", "日", "時", "分〜"};
    const char* const endUnits[5] = {"年", "月", "日", "時", "分"};
    for (int i = 0; i < 5; ++i) {
        for (int row = 0; row < 2; ++row) {
            auto* f = new EFnumINT(GBdayPanel);
            f->setGeometry(lefts[i], row == 0 ? 13 : 47, i == 0 ? 70 : 40, 22);
            QUBRAnumberValidator::limitDigits(f, i == 0 ? 4 : 2);  // a year, then month, day, hour, minute
            (row == 0 ? EFstart : EFend)[i] = f;
            // Numbers the ten fields in one sequence: 0 to 4 for the start, 5 to 9 for the end.
            // The end month is 1 * 5 + 1 = 6. fieldKey relies on this numbering.
            const int index = row * 5 + i;
            f->setKeyDownHandler([this, index](const QString& k) { return fieldKey(index, k); });
            connect(f, &EFbase::TextChange, this, &WreportTOVRIK::checkBottunEnable);
            label(GBdayPanel, QString::fromUtf8(row == 0 ? startUnits[i] : endUnits[i]),
                  {lefts[i] + (i == 0 ? 74 : 44), row == 0 ? 15 : 49, i == 4 ? 48 : 20, 20});
        }
    }
    PBbeforeDay = button(GBdayPanel, QStringLiteral("← 前日"), {488, 13, 75, 22});
    PBnextDay = button(GBdayPanel, QStringLiteral("翌日 →"), {575, 13, 75, 22});
    PBexecCalc = addRunButton(GBdayPanel, {488, 47, 162, 22}, QStringLiteral("集計"));
    connect(PBbeforeDay, &QPushButton::clicked, this, [this] { step(-1); });
    connect(PBnextDay, &QPushButton::clicked, this, [this] { step(1); });

    LBcalc = new LBreportTOVRIK(this);
    LBcalc->setGeometry(20, 151, 660, 180);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(20, 343, 660, 261);
    LBlistMeisai = new QUBRAlistBox;
    LBlistMeisai->setColumnCount(6);
    LBlistMeisai->setHasHeading(true);
    const char* const headings[6] = {"日時", "種別", "品名", "単価", "数量", "金額"};
    for (int c = 0; c < 6; ++c) {
        LBlistMeisai->setHeading(c, QString::fromUtf8(headings[c]));
        LBlistMeisai->setColumnAlignment(c, 2);
    }
    LBlistMeisai->setColumnWidths(QStringLiteral("120,90,*,80,60,80"));
    LBlistMeisai->setSelectionMode(QAbstractItemView::SingleSelection);
    LBlistMeisai->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 3; c < 6; ++c) LBlistMeisai->setColumnFitted(c, true);
    connect(LBlistMeisai, &QUBRAlistBox::Change, this, &WreportTOVRIK::LBlistMeisai_Change);
    connect(LBlistMeisai, &QUBRAlistBox::DoubleClick, this, &WreportTOVRIK::LBlistMeisai_DoubleClick);
    TabPanel1->addTab(LBlistMeisai, QStringLiteral("根拠明細"));
    LBlistOUTprod = new LBlistOUTprodForPOS;
    TabPanel1->addTab(LBlistOUTprod, QStringLiteral("出庫数量"));
    auto* flags = new QWidget;
    label(flags, QStringLiteral("チェックをつけた入金区分のものを按分計算します"), {11, 10, 384, 20});
    for (int n = 0; n < 4; ++n) {
        CBproDiv[n] = new QCheckBox(QStringLiteral("-"), flags);
        CBproDiv[n]->setGeometry(42, 42 + 32 * n, 392, 20);
        // Disabled and hidden until Event_Open finds a name for the money category.
        CBproDiv[n]->setEnabled(false);
        CBproDiv[n]->hide();
        QUBRAsetScreenFont(CBproDiv[n], 12);
        // clicked, not toggled: setting a box from code does not emit it, so loading the stored
        // flags in Event_Open does not write them back.
        connect(CBproDiv[n], &QCheckBox::clicked, this, [this, n] { CBproDiv_Action(n); });
    }
    TabPanel1->addTab(flags, QStringLiteral("案分設定"));

    addInputs(GBdayPanel);
    addInputs(LBcalc);
    addInputs(PBclose);
    setFocusAfterRun(nullptr);
    finishLayout();
    // Comes last because filling the fields can run checkBottunEnable, which touches the buttons,
    // the totals table and both lists.
    Event_Open();
}

WreportTOVRIK::~WreportTOVRIK() = default;

WreportTOVRIK* WreportTOVRIK::current() { return openReport(); }

// One switch for the whole program, false at the start. It is returned by reference, so callers
// set it through the same function that they read it with.
bool& WreportTOVRIK::offered() {
    static bool on = false;
    return on;
}

void WreportTOVRIK::runFor(QWidget* registerWindow) {
    // A report left open (hidden) by an earlier opening is not reused.
    if (WreportTOVRIK* old = openReport()) old->close();
    // Held by QPointer because the window may be deleted during its modal run; the check
    // afterwards then skips the close.
    const QPointer<WreportTOVRIK> w = new WreportTOVRIK(registerWindow);
    w->runModal();
    if (w) w->close();
}

void WreportTOVRIK::Event_Open() {
    // value(0) gives a default record when the table is empty, so the window still opens.
    const DMSTdefParm s = Tables().MSTdefParam->dat.value(0);
    LBcalc->setUp(s);
    // With no sale found, defaults() receives an invalid QDateTime and has only the present time
    // to go by.
    const RegisterReportPeriod p = RegisterReportPeriod::defaults(
        RegisterSaleWriter::now(), RegisterPeriodStore::newestSale().value_or(QDateTime()));
    for (int i = 0; i < 5; ++i) {
        const QString start[5] = {p.start.year, p.start.month, p.start.day, p.start.hour, p.start.minute};
        const QString end[5] = {p.end.year, p.end.month, p.end.day, p.end.hour, p.end.minute};
        EFstart[i]->setText(start[i]);
        EFend[i]->setText(end[i]);
    }
    const qint32 cats[4] = {s.POSincomeCat1, s.POSincomeCat2, s.POSincomeCat3, s.POSincomeCat4};
    const bool flagsOn[4] = {false, s.POSincomeFLGproDiv2, s.POSincomeFLGproDiv3, s.POSincomeFLGproDiv4};
    for (int n = 0; n < 4; ++n) {
        // A code of 0 or less is not looked up. Without a name the box stays hidden and disabled
        // as it was built.
        const std::optional<QString> name =
            cats[n] > 0 ? RegisterPeriodStore::moneyCategoryName(cats[n]) : std::nullopt;
        if (!name) continue;
        CBproDiv[n]->setText(*name);
        CBproDiv[n]->show();
        // The first tender's box is shown but cannot be clicked, so CBproDiv_Action is reached for
        // n from 1 to 3.
        CBproDiv[n]->setEnabled(n > 0);
        CBproDiv[n]->setChecked(flagsOn[n]);
    }
    PMstaffForCalc->Event_Open();
    const int own = Tables().DruntimeDefUnique ? Tables().DruntimeDefUnique->staffU_CODE : 0;
    // The user's own code is preselected unless it equals firstStaff(), in which case 0 is. With a
    // first staff of 1, user 1 gets 0 and user 5 gets 5.
    PMstaffForCalc->setValue(RegisterPeriodStore::firstStaff() == own ? 0 : own);
}

void WreportTOVRIK::showEvent(QShowEvent* event) {
    ReportWindowFrame::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they leave the focus where the user had it.
    if (!event->spontaneous()) EFendTimeM->setFocus();
}

// Hands on the raw texts; whether they form a period is left to valid().
RegisterReportPeriod WreportTOVRIK::periodFields() const {
    RegisterReportPeriod p;
    const auto moment = [](const std::array<EFnumINT*, 5>& f) {
        return RegisterReportPeriod::Moment{f[0]->text(), f[1]->text(), f[2]->text(), f[3]->text(), f[4]->text()};
    };
    p.start = moment(EFstart);
    p.end = moment(EFend);
    return p;
}

// Runs on each field change. An invalid period empties the tables, so no figures stand beside a
// period they cannot belong to; a change to another valid period leaves the last figures until the
// next run.
void WreportTOVRIK::checkBottunEnable() {
    const bool valid = periodFields().valid();
    for (QPushButton* b : {PBexecCalc, PBnextDay, PBbeforeDay}) b->setEnabled(valid);
    if (valid) return;
    LBcalc->clearData();
    LBcalc->frameCell(0, 0);
    LBlistMeisai->DeleteAllRows();
    LBlistOUTprod->DeleteAllRows();
    result_ = {};
}

bool WreportTOVRIK::fieldKey(int index, const QString& key) {
    if (!isFieldStep(key)) return false;
    // The handler receives only the key text, so the state of Shift has to be asked for
    // separately.
    const bool back = AppContext::liveModifiers().testFlag(Qt::ShiftModifier);
    const auto field = [this](int i) { return i < 5 ? EFstart[(i + 10) % 5] : EFend[i - 5]; };
    if (back) {
        // Adding 9 modulo 10 is one step back without going negative: from 5 to 4, and from 0
        // round to 9.
        field((index + 9) % 10)->setFocus();
    } else if (index == 9 && key != QString(QChar(9)) && PBexecCalc->isEnabled()) {
        // On the last field Enter starts the calculation. Tab, or Enter while the button is
        // disabled, goes round to the first field instead.
        PBexecCalc->click();
    } else {
        field((index + 1) % 10)->setFocus();
    }
    return true;
}

// Moves the start and end dates by the same number of days and leaves the hours and minutes alone.
void WreportTOVRIK::step(int days) {
    for (auto* fields : {&EFstart, &EFend}) {
        const RegisterReportPeriod::Moment m{(*fields)[0]->text(), (*fields)[1]->text(), (*fields)[2]->text(), {}, {}};
        // The new date is worked out before any field is written, because the fields pass through
        // mixed states: stepping 31 January forward shows 31 February for a moment. Year, month
        // and day are all written, since one step from 31 December changes all three.
        const QDate d = m.stepped(days);
        (*fields)[0]->setText(QString::number(d.year()));
        (*fields)[1]->setText(QString::number(d.month()));
        (*fields)[2]->setText(QString::number(d.day()));
    }
    // click() does nothing on a disabled button, so a period that is still invalid starts no run.
    PBexecCalc->click();
}

// Read from the table for each run, so a flag just changed by CBproDiv_Action counts in the next
// calculation.
RegisterPeriodCalc::Settings WreportTOVRIK::calcSettings() const {
    const DMSTdefParm s = Tables().MSTdefParam->dat.value(0);
    RegisterPeriodCalc::Settings c;
    c.discountProduct = s.POSnebikiProdU_CODE;
    c.moneyCat = {s.POSincomeCat1, s.POSincomeCat2, s.POSincomeCat3, s.POSincomeCat4};
    c.spread = {s.POSincomeFLGproDiv1, s.POSincomeFLGproDiv2, s.POSincomeFLGproDiv3, s.POSincomeFLGproDiv4};
    c.reportCategories = LBcalc->categories();
    return c;
}

// The part before the lambda reads widgets and must stay on the window's thread. The job captures
// only the Run, not the window.
QUBRAjobRunner::Work WreportTOVRIK::work() {
    auto run = std::make_shared<Run>();
    const RegisterReportPeriod p = periodFields();
    run->start = p.start.sqlText();
    run->end = p.end.sqlText();
    run->staff = PMstaffForCalc->getValue();
    run->settings = calcSettings();
    // The first tender's category is the one the row query treats as cash.
    run->cashCategory = run->settings.moneyCat[0];
    running_ = run;
    // Hidden while the job runs; loaded() shows it again on success and on failure alike.
    LBlistMeisai->hide();
    return [run](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        const auto rows = RegisterPeriodStore::rows(run->start, run->end, run->staff, run->cashCategory);
        if (!rows) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
        run->result = RegisterPeriodCalc::calculate(*rows, run->settings);
        run->sold = RegisterPeriodStore::productsSoldQuery().run(
            RegisterPeriodStore::productsSold(run->start, run->end, run->staff));
        return QUBRAresult();
    };
}

void WreportTOVRIK::loaded(bool ok) {
    // Moving out of running_ leaves it empty, so a run is taken over only once. A call with no run
    // pending does no more than show the list again.
    const std::shared_ptr<Run> run = std::move(running_);
    LBlistMeisai->show();
    if (!run) return;
    if (!ok) {
        // Read again here, where the library reports a failing select as it always does.
        const auto rows = RegisterPeriodStore::rows(run->start, run->end, run->staff, run->cashCategory);
        // If the second read fails too, the previous result and tables stay as they were. If it
        // succeeds, the calculation is made here and shown like that of a normal run.
        if (!rows) return;
        run->result = RegisterPeriodCalc::calculate(*rows, run->settings);
        run->sold = RegisterPeriodStore::productsSoldQuery().run(
            RegisterPeriodStore::productsSold(run->start, run->end, run->staff));
    }
    result_ = std::move(run->result);
    sold_ = std::move(run->sold);
    // Removes the frame of a row picked in the previous result before the new figures appear.
    LBcalc->frameCell(0, 0);
    LBcalc->showResult(result_);
    LBlistOUTprod->showTable(sold_);
    LBlistOUTprod->setScrollPosition(0);
    showDetails();
}

// Fills the detail list from result_ and then points out the first row that no total took in, if
// there is one.
void WreportTOVRIK::showDetails() {
    using RegisterPeriodCalc::Detail;
    // Without this, clearing and filling would run LBlistMeisai_Change on a half-built list.
    QSignalBlocker quiet(LBlistMeisai);
    LBlistMeisai->DeleteAllRows();
    QVector<QStringList> texts;
    texts.reserve(result_.details.size());
    for (const Detail& d : result_.details) texts << QStringList(d.text.begin(), d.text.end());
    LBlistMeisai->AddRows(texts);
    for (int r = 0; r < result_.details.size(); ++r) {
        const Detail& d = result_.details[r];
        if (d.kind == Detail::SaleRow) {
            // Column 0 carries the totals cell the sale was counted in: row 3, column 2 is stored
            // as "3,2", and LBlistMeisai_Change reads it back to place the frame.
            LBlistMeisai->setCellTag(r, 0, QStringLiteral("%1,%2").arg(d.row).arg(d.column));
            LBlistMeisai->setCellTag(r, 2, QStringLiteral("%1,%2").arg(d.prodU_CODE).arg(d.categoryU_CODE));
            for (int c = 0; c < 6; ++c) LBlistMeisai->setCellAlignment(r, c, c < 3 ? 1 : 3);
        } else if (d.kind == Detail::MoneyRow) {
            LBlistMeisai->setCellAlignment(r, 1, 3);
            LBlistMeisai->setCellAlignment(r, 2, 1);
            LBlistMeisai->setCellAlignment(r, 5, 3);
        }
        // Rows without a slip get no tag here and read back as 0,0, so a double click on them
        // opens nothing.
        if (d.slipKind > 0) LBlistMeisai->setCellTag(r, 1, QStringLiteral("%1,%2").arg(d.slipKind).arg(d.slipU_CODE));
    }
    LBlistMeisai->setListIndex(-1);
    LBlistMeisai->setScrollPosition(0);
    beforeErrorIndexMEISAI = -1;
    quiet.unblock();
    // A negative index means that no row was left out of the totals.
    if (result_.firstUnbooked < 0) return;
    QUBRAdialog::shared().mainLoop(QStringLiteral("警告"),
                                   QStringLiteral("集計分類に含まれない明細がありました。調査が必要と思われます。"),
                                   QStringLiteral("はい"), QString(), QString());
    // Set before the row is selected: the selection runs LBlistMeisai_Change, which would
    // otherwise warn a second time about the row just reported.
    beforeErrorIndexMEISAI = result_.firstUnbooked;
    LBlistMeisai->LIBscrollTo(result_.firstUnbooked);
    LBlistMeisai->setListIndex(result_.firstUnbooked);
}

void WreportTOVRIK::LBlistMeisai_Change() {
    LBcalc->frameCell(0, 0);
    const int row = LBlistMeisai->ListIndex();
    if (row < 0) {
        beforeErrorIndexMEISAI = -1;
        return;
    }
    const auto [r, c] = tagPair(LBlistMeisai->CellTag(row, 0));
    const qint64 kind = tagPair(LBlistMeisai->CellTag(row, 1)).first;
    // Rows of another slip kind have no totals cell to show; selecting one only resets the
    // remembered row.
    if (kind != 4) {
        beforeErrorIndexMEISAI = -1;
        return;
    }
    // Columns count from 1 here, so 0, which a missing tag also gives, means the row was counted
    // nowhere. The warning comes once for the row and again only after another selection has reset
    // the index.
    if (c < 1) {
        if (beforeErrorIndexMEISAI != row) {
            QUBRAseam::beep();
            QUBRAdialog::shared().mainLoop(QStringLiteral("警告"), QStringLiteral("どの項目にも集計されていません"),
                                           QStringLiteral("はい"), QString(), QString());
        }
        beforeErrorIndexMEISAI = row;
        return;
    }
    beforeErrorIndexMEISAI = -1;
    LBcalc->frameCell(int(r), int(c));
}

void WreportTOVRIK::LBlistMeisai_DoubleClick() {
    const int row = LBlistMeisai->ListIndex();
    if (row < 0) return;
    const auto [kind, code] = tagPair(LBlistMeisai->CellTag(row, 1));
    // Both the kind and the code must be at least 1 for there to be a slip to open.
    if (kind < 1 || code < 1) return;
    App().WINdenpyoOpen(int(kind), int(code));
}

void WreportTOVRIK::CBproDiv_Action(int n) {
    static const char* const columns[4] = {"POSincomeFLGproDiv1", "POSincomeFLGproDiv2", "POSincomeFLGproDiv3",
                                           "POSincomeFLGproDiv4"};
    MSTdefParam& table = *Tables().MSTdefParam;
    if (table.dat.isEmpty()) return;
    // A reference into the table, so that the value set at the end is seen by the next
    // calcSettings().
    DMSTdefParm& s = table.dat[0];
    bool* flags[4] = {&s.POSincomeFLGproDiv1, &s.POSincomeFLGproDiv2, &s.POSincomeFLGproDiv3,
                      &s.POSincomeFLGproDiv4};
    // The click has already switched the box, so its state is the value to store. The database is
    // written first and memory only after that succeeds.
    const bool wanted = CBproDiv[n]->isChecked();
    // The library has told the user of a failed write; box and memory keep the stored value.
    if (table.updateColumn(1, QString::fromLatin1(columns[n]), wanted).failed()) {
        const QSignalBlocker quiet(CBproDiv[n]);
        CBproDiv[n]->setChecked(!wanted);
        return;
    }
    *flags[n] = wanted;
}

// Prints the totals table as it stands on screen, copied cell by cell without a new calculation.
// The period is taken from the fields at the time of printing and the staff name from the box.
void WreportTOVRIK::printList() {
    RegisterReportPrintLayout::Data d;
    d.staff = PMstaffForCalc->currentText();
    d.printed = RegisterSaleWriter::now();
    const RegisterReportPeriod p = periodFields();
    d.start = p.start.normalised();
    d.end = p.end.normalised();
    for (int c = 0; c < LBcalc->ColumnCount(); ++c) d.headings << LBcalc->Heading(c);
    for (int r = 0; r < LBcalc->ListCount(); ++r) {
        QStringList row;
        for (int c = 0; c < LBcalc->ColumnCount(); ++c) row << LBcalc->Cell(r, c);
        d.cells << row;
    }
    // The layout takes over the collected data; d must not be read after this.
    RegisterReportPrintLayout layout(std::move(d));
    QUBRAprintRun run;
    run.setupKey = QString::fromLatin1(RegisterReportPrintLayout::kSetupKey);
    run.store = Tables().MSTprinterList.get();
    run.exec(layout);
}

/*
 * Runs a report window: period fields and filters describe what to read, a run reads it, and the
 * print and export buttons follow the result. Typed periods and filters only prepare; run() and
 * rerun() either call load() directly or start work() on the job runner, whose end comes back
 * through finished() to loaded(). running_ and rerunning_ decide what is refused, queued or left
 * to the user meanwhile. A window adds its controls first and calls finishLayout() last.
 */
#include "controls/ReportWindowFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

#include "controls/LedgerWindowFrame.h"
#include "controls/ReportListFrame.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowLook.h"

namespace {

constexpr int kButtonStep = 82;  // a command button and the gap to the next

// The month is forced into 1 to 12 so the date can be built: 202513 gives 2025-12-01 and 202500
// gives 2025-01-01.
QDate monthStart(int ym) {
    return QDate(ym / 100, qBound(1, ym % 100, 12), 1);
}

QDate dateOf(const EFdate* field) {
    return QDate::fromString(QUBRAmakeDateFormat(field->text()), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// runner_ is made only for RunOn::JobRunner; with RunOn::Here the run goes through load() and
// needs none. The failure text is stored before finished() is called, so it is already set when
// loaded() runs.
ReportWindowFrame::ReportWindowFrame(const Config& config, QWidget* parent)
    : QUBRAwindow(parent), config_(config) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(config.title);
    setMinimumSize(config.size);
    resize(config.size);
    if (config.titleFrame) STtitleText = QUBRAaddTitleFrame(this, config.title);
    const int right = config.size.width() - 20 - 70;
    PBreturn = QUBRAaddCommandButton(this, QStringLiteral("戻る"), right);
    PBprint = QUBRAaddCommandButton(this, QStringLiteral("印刷"), right - kButtonStep, false);
    connect(PBprint, &QPushButton::clicked, this, &ReportWindowFrame::PBprint_Action);
    LedgerWindowFrame::closeWith(this, PBreturn);
    if (config.runOn == RunOn::JobRunner) {
        runner_ = new QUBRAjobRunner(this, config.worker);
        connect(runner_, &QUBRAjobRunner::finished, this, [this](bool ok, const QString& message) {
            runFailure_ = ok ? QString() : message;
            finished(ok);
        });
    }
}

ReportWindowFrame::~ReportWindowFrame() = default;

// ---- Configuration ----

void ReportWindowFrame::addMonth(QWidget* parent, const EFyearMonth::Places& places) {
    months_ = new EFyearMonth(parent, places);
    months_->setStepGuard([this] { return !refuseWhileRunning(); });
    wirePeriodKeys({months_->EFyear, months_->EFmonth});
    for (EFnumINT* f : {months_->EFyear, months_->EFmonth})
        connect(f, &EFbase::TextChange, this, &ReportWindowFrame::periodChanged);
    if (config_.workingMonth == WorkingMonth::KeptOnLeave) {
        months_->keepWorkingMonth();
        for (QPushButton* step : {months_->PBbefore, months_->PBnext})
            connect(step, &QPushButton::clicked, this, [this] {
                // Passing through the fields keeps them as the working month.
                months_->EFyear->setFocus();
                months_->EFmonth->setFocus();
                if (list_) list_->body()->setFocus();
            });
    }
    connect(months_, &EFyearMonth::stepped, this, &ReportWindowFrame::run);
    months_->showWorkingMonth();
}

// Builds on addMonth() and then wires the keys again over all four fields: Return in the first
// month now leads on to the second year instead of starting the run.
void ReportWindowFrame::addMonthRange(QWidget* parent, const EFyearMonth::Places& from,
                                      const EFyearMonth::Places& to) {
    addMonth(parent, from);
    monthsTo_ = new EFyearMonth(parent, to);
    monthsTo_->setStepGuard([this] { return !refuseWhileRunning(); });
    periodFields_.clear();
    wirePeriodKeys({months_->EFyear, months_->EFmonth, monthsTo_->EFyear, monthsTo_->EFmonth});
    for (EFnumINT* f : {monthsTo_->EFyear, monthsTo_->EFmonth})
        connect(f, &EFbase::TextChange, this, &ReportWindowFrame::periodChanged);
    connect(monthsTo_, &EFyearMonth::stepped, this, &ReportWindowFrame::run);
    monthsTo_->setMonth(months_->year(), months_->month());
}

void ReportWindowFrame::addDateRange(QWidget* parent, QRect from, QRect to) {
    EFdateFrom = new EFdate(parent);
    EFdateFrom->setGeometry(from);
    EFdateTo = new EFdate(parent);
    EFdateTo->setGeometry(to);
    auto* between = new QLabel(QStringLiteral("～"), parent);
    between->setGeometry(from.right() + 1, from.top(), to.left() - from.right() - 1, from.height());
    between->setAlignment(Qt::AlignCenter);
    wirePeriodKeys({EFdateFrom, EFdateTo});
    for (EFdate* f : {EFdateFrom, EFdateTo})
        connect(f, &EFdate::textChange, this, &ReportWindowFrame::periodChanged);
}

// Return moves to the next field; in the last one it runs the report, through PBrun where there is
// one, so that the button's enabled state and focus move apply. While the button is disabled,
// Return goes back to the first field.
void ReportWindowFrame::wirePeriodKeys(const QList<EFbase*>& fields) {
    periodFields_ = fields;
    for (int i = 0; i < fields.size(); ++i) {
        EFbase* next = fields.value(i + 1);
        fields[i]->setKeyDownHandler([this, next](const QString& k) {
            if (!QUBRAisReturnKey(k)) return false;
            if (next) {
                next->setFocus();
            } else if (!PBrun) {
                run();
            } else if (PBrun->isEnabled()) {
                PBrun->click();
            } else {
                periodFields_.first()->setFocus();
            }
            return false;
        });
    }
}

QPushButton* ReportWindowFrame::addRunButton(QWidget* parent, QRect place, const QString& text) {
    PBrun = new QPushButton(text, parent);
    PBrun->setGeometry(place);
    PBrun->setAutoDefault(false);
    PBrun->setEnabled(false);
    QUBRAsetScreenFont(PBrun, 10);
    connect(PBrun, &QPushButton::clicked, this, [this] {
        run();
        if (focusAfterRun_) focusAfterRun_->setFocus();
    });
    return PBrun;
}

QPushButton* ReportWindowFrame::addExportButton() {
    PBexport = QUBRAaddCommandButton(this, QStringLiteral("出力"), PBprint->x() - kButtonStep, false);
    connect(PBexport, &QPushButton::clicked, this, [this] {
        if (!running_ && printable()) exportList();
    });
    return PBexport;
}

QProgressBar* ReportWindowFrame::addBusyIndicator(QRect place) {
    busy_ = new QProgressBar(this);
    busy_->setGeometry(place);
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->hide();
    return busy_;
}

ReportListFrame* ReportWindowFrame::addList(QUBRAlistBox* body, QRect place, int footColumns,
                                            const QString& widths, bool headRow) {
    list_ = new ReportListFrame(body, footColumns, widths, headRow);
    listPlace_ = place;
    list_->place(place);
    body->setKeyDownHandler([this](const QString& k) {
        // 27 is Esc: it leads from the list back to the first period field.
        if (k == QString(QChar(27)) && !periodFields_.isEmpty()) periodFields_.first()->setFocus();
        return false;
    });
    return list_;
}

// activated comes only from the user's choice, not from setCurrentIndex(), so putting the old row
// back does not call filterChosen() again. The saved row is found by the popup's position in
// popups_, the order in which setRunning() saved them.
void ReportWindowFrame::addFilter(QComboBox* popup) {
    popups_.append(popup);
    connect(popup, &QComboBox::activated, this, [this, popup] {
        filterChosen([&] { popup->setCurrentIndex(popupsAtRun_.value(popups_.indexOf(popup))); });
    });
}

void ReportWindowFrame::addFilter(QCheckBox* check) {
    checks_.append(check);
    connect(check, &QCheckBox::clicked, this, [this, check] {
        filterChosen([&] { check->setChecked(checksAtRun_.value(checks_.indexOf(check))); });
    });
}

void ReportWindowFrame::filterChosen(const std::function<void()>& putBack) {
    if (refuseWhileRunning()) {
        putBack();
        return;
    }
    // A filter only prepares the next run.
    filterChanged();
    if (focusAfterRun_) focusAfterRun_->setFocus();
}

void ReportWindowFrame::addInputs(QWidget* inputs) {
    inputs_.append(inputs);
}

// Call it once the controls are added: laidOut_ is set before periodChanged(), so this call
// reaches filterChanged(), and resizeWindow() then places the buttons and the list for the final
// size.
void ReportWindowFrame::finishLayout() {
    if (config_.fillScreenHeight)
        QUBRAfillScreenHeight(this, config_.size, config_.resizableWidth);
    else
        setFixedSize(config_.size);
    laidOut_ = true;
    periodChanged();
    resizeWindow();
}

// ---- The period ----

ReportWindowFrame::Period ReportWindowFrame::period() const {
    // Both kinds of field give the period as months and as dates. Months 202401 to 202402 become
    // 2024-01-01 to 2024-02-29; dates 2024-01-15 to 2024-02-10 become months 202401 and 202402. A
    // start after the end is invalid.
    Period p;
    if (months_) {
        const EFyearMonth* last = monthsTo_ ? monthsTo_ : months_;
        p.fromYM = months_->targetYM();
        p.toYM = last->targetYM();
        p.valid = months_->valid() && last->valid() && p.fromYM <= p.toYM;
        if (p.valid) {
            p.first = monthStart(p.fromYM);
            p.last = monthStart(p.toYM).addMonths(1).addDays(-1);
        }
    } else if (EFdateFrom) {
        p.first = dateOf(EFdateFrom);
        p.last = dateOf(EFdateTo);
        p.valid = p.first.isValid() && p.last.isValid() && p.first <= p.last;
        if (p.valid) {
            p.fromYM = p.first.year() * 100 + p.first.month();
            p.toYM = p.last.year() * 100 + p.last.month();
        }
    }
    return p;
}

void ReportWindowFrame::periodChanged() {
    const bool valid = period().valid;
    if (PBrun) PBrun->setEnabled(valid || !config_.runNeedsValidPeriod);
    if (config_.runNeedsValidPeriod) {
        for (EFyearMonth* strip : {months_, monthsTo_})
            if (strip)
                for (QPushButton* b : {strip->PBbefore, strip->PBnext}) b->setEnabled(valid);
    }
    // In this mode a half-typed, invalid month leaves the stored working month as it was.
    if (config_.workingMonth == WorkingMonth::StoredWhenValid && valid && months_)
        months_->storeWorkingMonth();
    // Another period typed, as another filter chosen, only prepares the next run. Before the
    // window is laid out, its fields are being filled in and it holds no figures.
    if (laidOut_) filterChanged();
    updatePrintButton();
}

// ---- The run ----

bool ReportWindowFrame::refuseWhileRunning() {
    // A rerun gives way: what the user does meanwhile goes on, and a run they ask for follows it.
    if (!running_ || rerunning_) return false;
    QUBRAseam::beep();
    return true;
}

// Asked during a run, it beeps and does nothing; asked during a rerun, it is noted in
// runAfterRerun_ and started by finished(). Several such requests lead to one run, since a flag
// and not a count is kept.
void ReportWindowFrame::run() {
    if (refuseWhileRunning()) return;
    if (running_) {
        runAfterRerun_ = true;
        return;
    }
    rerunning_ = false;
    if (config_.runOn == RunOn::Here) {
        running_ = true;
        load();
        running_ = false;
        updatePrintButton();
        return;
    }
    startWork();
}

// Reads again without taking the window from the user: if a run is already going it returns
// without a beep, and keepList() wraps the refill. rerunning_ is set before startWork(), since
// setRunning() looks at it to leave the inputs and the list alone.
void ReportWindowFrame::rerun() {
    if (running_) return;
    rerunning_ = true;
    if (config_.runOn == RunOn::Here) {
        running_ = true;
        keepList([this] { load(); });
        running_ = false;
        rerunning_ = false;
        updatePrintButton();
        return;
    }
    startWork();
}

void ReportWindowFrame::keepList(std::function<void()> reread) {
    if (list_)
        list_->body()->keepChoices(std::move(reread));
    else
        reread();
}

void ReportWindowFrame::startWork() {
    const QUBRAjobRunner::Work job = work();
    // Set before the start, because finished() ignores a call while running_ is false, and a start
    // that fails twice ends through it.
    setRunning(true);
    // The previous worker may still be leaving after it reported its end.
    if (!runner_->start(job)) {
        runner_->wait();
        if (!runner_->start(job)) finished(false);
    }
}

// Ends a background run: the state is released, loaded() takes the result, and a run asked for
// during a rerun starts last. Focus moves only after a plain run, so a rerun does not pull the
// user out of a field.
void ReportWindowFrame::finished(bool ok) {
    if (!running_) return;
    setRunning(false);
    // Cleared only after setRunning(false), which still needs it to know that the rerun left the
    // inputs and the list untouched.
    const bool rerun = std::exchange(rerunning_, false);
    if (rerun)
        keepList([this, ok] { loaded(ok); });
    else
        loaded(ok);
    updatePrintButton();
    if (std::exchange(runAfterRerun_, false)) {
        run();
        return;
    }
    if (focusAfterRun_ && !rerun) focusAfterRun_->setFocus();
}

// Saves the filters at the start so that filterChosen() can put them back after a refused choice.
// Inputs switched off and a list hidden at the start come back at the end.
void ReportWindowFrame::setRunning(bool on) {
    running_ = on;
    if (on) {
        popupsAtRun_.clear();
        for (QComboBox* p : popups_) popupsAtRun_.append(p->currentIndex());
        checksAtRun_.clear();
        for (QCheckBox* c : checks_) checksAtRun_.append(c->isChecked());
    }
    if (busy_) busy_->setVisible(on);
    // A rerun leaves the inputs and the list to the user.
    if (config_.whileRunning == WhileRunning::InputsOff && !rerunning_)
        for (QWidget* w : inputs_) w->setEnabled(!on);
    if (list_ && config_.hideListWhileRunning && !rerunning_) {
        list_->body()->setEnabled(!on);
        list_->body()->setVisible(!on);
    }
    updatePrintButton();
}

// ---- Print and export ----

bool ReportWindowFrame::printable() const {
    return list_ && list_->body()->ListCount() > 0;
}

void ReportWindowFrame::updatePrintButton() {
    const bool on = !running_ && printable();
    PBprint->setEnabled(on);
    if (PBexport) PBexport->setEnabled(on);
}

// Shift with 印刷 exports instead, but only where the window has an export and no button of its own
// for it.
void ReportWindowFrame::PBprint_Action() {
    if (running_ || !printable()) return;
    if (hasExport() && !PBexport && AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) {
        exportList();
        return;
    }
    printList();
}

// ---- Window ----

void ReportWindowFrame::closeEvent(QCloseEvent* event) {
    // The slot is emptied only while it still names this window; another window put there since
    // stays.
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    if (running_) {
        // The run is asked to stop and left to end on its own: it holds no widget, and
        // its result goes with the runner.
        runner_->disconnect(this);
        runner_->leaveToEnd();
        runner_ = nullptr;
        running_ = false;
    }
    QUBRAwindow::closeEvent(event);
}

void ReportWindowFrame::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

// Keeps the buttons at the right edge, each placed from the one to its right, so the order of the
// moves matters. The list has the same margin on both sides: a left of 20 in a window 1000 wide
// gives a width of 960. With listFillsHeight it ends 20 above the bottom, otherwise it keeps the
// height given to addList().
void ReportWindowFrame::resizeWindow() {
    PBreturn->move(width() - 20 - PBreturn->width(), PBreturn->y());
    PBprint->move(PBreturn->x() - 12 - PBprint->width(), PBprint->y());
    if (PBexport) PBexport->move(PBprint->x() - 12 - PBexport->width(), PBexport->y());
    if (list_)
        list_->place({listPlace_.left(), listPlace_.top(), width() - 2 * listPlace_.left(),
                      config_.listFillsHeight ? height() - 20 - listPlace_.top() : listPlace_.height()});
}

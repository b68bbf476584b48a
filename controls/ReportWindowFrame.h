#pragma once

#include <QDate>
#include <QPointer>
#include <QSize>

#include <functional>

#include "controls/EFyearMonth.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAwindow.h"

class EFbase;
class EFdate;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QUBRAlistBox;
class ReportListFrame;

// The frame of every list, statistics and price window: a title, the period strip (one
// month, a range of months or a range of dates), filters, the list with its frozen
// totals row, and the run, print, export and return buttons. A window configures it
// (its inputs, the query it runs, its columns, its print and export) and fills in the
// hooks below; the frame keeps the rules every such window shares:
// - one run at a time: a second run, a month step or a filter change while one is going
//   beeps and changes nothing, or (InputsOff) the inputs are off until it ends;
// - a run goes on the job runner or, for a short load, here on the window's thread;
// - closing the window stops its run, whose result is then dropped;
// - print and export are on only while no run goes and the list holds rows; print with
//   Shift held exports where the window has no export button of its own;
// - Escape in the list goes back to the period; Return steps through the period fields
//   and starts the run from the last one.
class ReportWindowFrame : public QUBRAwindow {
    Q_OBJECT

public:
    enum class RunOn { Here, JobRunner };
    enum class WhileRunning { Beep, InputsOff };
    // What the month strip does with the workstation's working month: nothing, keep it
    // from each field the user leaves, or store it whenever the fields name a month.
    enum class WorkingMonth { Untouched, KeptOnLeave, StoredWhenValid };

    struct Config {
        QString title;
        QSize size{800, 600};
        bool resizableWidth = true;
        RunOn runOn = RunOn::Here;
        // RunOn::JobRunner: Kept for a window that runs again at every change elsewhere, so
        // that its runs share one connection and server session.
        QUBRAjobRunner::Worker worker = QUBRAjobRunner::Worker::PerJob;
        WhileRunning whileRunning = WhileRunning::Beep;
        WorkingMonth workingMonth = WorkingMonth::Untouched;
        // Run and step buttons are off while the period names no month or day.
        bool runNeedsValidPeriod = false;
        // The list is hidden while a run fills it.
        bool hideListWhileRunning = false;
        // The title in its rounded frame at the top left; a small window of choices has none.
        bool titleFrame = true;
        // The window as tall as the screen allows; or (false) fixed at its size.
        bool fillScreenHeight = true;
        // The list block grows with the window's height; otherwise it keeps its own and
        // the window places what stands below it.
        bool listFillsHeight = true;
    };

    // The period the strip names; `valid` false when its fields name none.
    struct Period {
        int fromYM = 0, toYM = 0;  // YYYYMM; one month: both the same
        QDate first, last;
        bool valid = false;
    };

    explicit ReportWindowFrame(const Config& config, QWidget* parent = nullptr);
    ~ReportWindowFrame() override;

    bool calculating() const { return running_; }
    Period period() const;
    EFyearMonth* months() const { return months_; }
    EFyearMonth* monthsTo() const { return monthsTo_; }
    ReportListFrame* listFrame() const { return list_; }
    // Runs unless a run is going (then a beep and nothing else).
    void run();
    // A run the user did not ask for (another workstation's change, a rebuild done): what
    // they made of the list stays (QUBRAlistBox::keepChoices), the list stays shown, the
    // inputs on and the focus where it is. While a run goes it does nothing: that run reads
    // afresh. It refuses the user nothing meanwhile: a run they ask for follows it.
    void rerun();

    QLabel* STtitleText = nullptr;
    QPushButton* PBreturn;
    QPushButton* PBprint;
    QPushButton* PBrun = nullptr;
    QPushButton* PBexport = nullptr;
    EFdate* EFdateFrom = nullptr;
    EFdate* EFdateTo = nullptr;

protected:
    // ---- Configuration, from the window's constructor ----
    // The period strip: one month, a range of months, or a range of dates. The controls
    // are children of `parent` (the window or a group box of it).
    void addMonth(QWidget* parent, const EFyearMonth::Places& places);
    void addMonthRange(QWidget* parent, const EFyearMonth::Places& from, const EFyearMonth::Places& to);
    void addDateRange(QWidget* parent, QRect from, QRect to);
    QPushButton* addRunButton(QWidget* parent, QRect place, const QString& text = QStringLiteral("計算"));
    QPushButton* addExportButton();
    // Shown while a run goes on the job runner.
    QProgressBar* addBusyIndicator(QRect place);
    // The list at `place`, its last 25 pixels the totals row of `footColumns` columns;
    // the block keeps its left and top and fills the window to 20 pixels from its edges.
    ReportListFrame* addList(QUBRAlistBox* body, QRect place, int footColumns, const QString& widths,
                             bool headRow = false);
    // A popup or check box that narrows the next run.
    void addFilter(QComboBox* popup);
    void addFilter(QCheckBox* check);
    // The controls that are off while a run goes (InputsOff).
    void addInputs(QWidget* inputs);
    // The application object's slot of the window, emptied when it closes.
    void setSlot(QPointer<QWidget>* slot) { slot_ = slot; }
    // Where the focus goes after a run and after a filter is chosen; none: it stays.
    void setFocusAfterRun(QWidget* field) { focusAfterRun_ = field; }
    // At the end of the window's constructor: the size and the first state of the buttons.
    void finishLayout();

    // ---- Hooks ----
    // RunOn::Here: the load itself.
    virtual void load() {}
    // RunOn::JobRunner: the work for the worker thread, made here from the inputs as they
    // are now; it touches no widget.
    virtual QUBRAjobRunner::Work work() { return {}; }
    // After a run on the job runner; not after one that was stopped.
    virtual void loaded(bool ok) { Q_UNUSED(ok); }
    // After the user chose another filter or changed the period, which only prepare the
    // next run.
    virtual void filterChanged() {}
    // After a run that failed: what the user still needs to be told of it, empty when the
    // library has told them.
    const QString& runFailure() const { return runFailure_; }
    virtual bool printable() const;
    virtual void printList() {}
    virtual void exportList() {}
    virtual bool hasExport() const { return false; }

    void updatePrintButton();
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void wirePeriodKeys(const QList<EFbase*>& fields);
    void periodChanged();
    void startWork();
    void finished(bool ok);
    void setRunning(bool on);
    void keepList(std::function<void()> reread);
    bool refuseWhileRunning();
    void filterChosen(const std::function<void()>& putBack);
    void PBprint_Action();
    void resizeWindow();

    Config config_;
    EFyearMonth* months_ = nullptr;
    EFyearMonth* monthsTo_ = nullptr;
    QList<EFbase*> periodFields_;
    ReportListFrame* list_ = nullptr;
    QRect listPlace_;
    QProgressBar* busy_ = nullptr;
    QList<QWidget*> inputs_;
    QList<QComboBox*> popups_;
    QList<QCheckBox*> checks_;
    QList<int> popupsAtRun_;
    QList<bool> checksAtRun_;
    QPointer<QWidget>* slot_ = nullptr;
    QWidget* focusAfterRun_ = nullptr;
    QUBRAjobRunner* runner_ = nullptr;
    QString runFailure_;
    bool running_ = false;
    bool rerunning_ = false;     // the run going is a rerun
    bool runAfterRerun_ = false;  // the user asked for a run while it went
    bool laidOut_ = false;        // finishLayout has run: the window's own controls are made
};

#include "stock/WmotoPlist.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTshiten.h"
#include "stock/StockListExport.h"
#include "stock/StockListPrintLayout.h"
#include "stock/WmotoPbyPROD.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"
#include "controls/EFyearMonth.h"
#include "controls/LBheadingSort.h"
#include "controls/LedgerWindowFrame.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshitenWithAll.h"

namespace {

constexpr QPoint kGroup(212, 6);
const QString kWidths = QStringLiteral("0,90,*,80,30,80,80,80,100");

}  // namespace

WmotoPlist::WmotoPlist(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("棚卸一覧表"));
    setMinimumSize(800, 600);
    resize(800, 600);

    auto button = [](QWidget* parent, const QString& text, QRect place, int size, bool enabled) {
        auto* b = new QPushButton(text, parent);
        b->setGeometry(place);
        b->setAutoDefault(false);
        b->setEnabled(enabled);
        QUBRAsetScreenFont(b, size);
        return b;
    };
    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("棚卸一覧表"));
    PBreturn = button(this, QStringLiteral("戻る"), {710, 14, 70, 30}, 12, true);
    PBprint = button(this, QStringLiteral("印刷"), {628, 14, 70, 30}, 12, false);
    PBprint->setToolTip(QStringLiteral("「SHIFT」を押ながらクリックするとデータとして出力します。"));

    GB01 = new QGroupBox(this);
    GB01->setGeometry(QRect(kGroup, QSize(299, 140)));
    const auto in = [](int left, int top, int w, int h) {
        return QRect(QPoint(left, top) - kGroup, QSize(w, h));
    };
    months_ = new EFyearMonth(GB01, {in(224, 14, 70, 22), in(301, 17, 25, 20), in(326, 14, 40, 22),
                                     in(373, 17, 25, 20), in(224, 49, 80, 20), in(313, 49, 80, 20)});
    EFyear = months_->EFyear;
    EFmonth = months_->EFmonth;
    PBbefore = months_->PBbefore;
    PBnext = months_->PBnext;
    EFmonth->setToolTip(
        QStringLiteral("「RETURN」で集計を行います。「SHIFT」を併用すると当月販売のない商品も表示します。"
                       "その場合，計算に時間がかかります。"));
    PBexecCalc = button(GB01, QStringLiteral("計算"), in(409, 14, 80, 20), 10, false);
    CBdispAllProd = new QCheckBox(QStringLiteral("全商品表示"), GB01);
    CBdispAllProd->setGeometry(in(409, 49, 100, 20));
    CBdispAllProd->setToolTip(QStringLiteral("チェックすると実績がない商品も表示します"));
    PMcatProdForChice = new PMcatProd2(GB01);
    PMcatProdForChice->setGeometry(in(224, 81, 265, 20));
    PMshiten1 = new PMshitenWithAll(GB01);
    PMshiten1->setGeometry(in(224, 113, 265, 20));

    LBlist = new QUBRAlistBox(this);
    LBlist->setGeometry(20, 158, 760, 391);
    LBlist->declareColumns(StockListQuery::query().columns());
    LBlist->setColumnWidths(kWidths);
    LBlist->setDefaultRowHeight(20);
    LBlist->setHasHeading(true);
    sort_ = new LBheadingSort(LBlist);
    PW01 = new QProgressBar(this);
    PW01->setGeometry(523, 14, 32, 26);
    PW01->setRange(0, 0);
    PW01->setTextVisible(false);
    PW01->hide();
    EFsearchWord = new EFstring(this);
    EFsearchWord->setGeometry(20, 57, 180, 22);
    PBsearch = button(this, QStringLiteral("検索"), {120, 91, 80, 20}, 10, false);
    LBlistTotal = LedgerWindowFrame::totalsRow(LBlist, {20, 555, 760, 25}, 9, kWidths);
    for (int c = 0; c < 9; ++c) LBlistTotal->setColumnFitted(c, c >= 3 && c <= 6);
    // The stock value total may be longer than any row's: it takes the empty closing
    // stock cell beside it too, so it is shown whole and still ends under its column.
    LBlistTotal->setSpan(0, 7, 1, 2);

    ThreadExecCalc = new QUBRAjobRunner(this);
    connect(ThreadExecCalc, &QUBRAjobRunner::finished, this,
            [this](bool ok, const QString&) { ThreadExecCalc_Finished(ok); });
    connect(this, &WmotoPlist::doneLoadData, this, &WmotoPlist::LBlist_doneLoadData);

    EFyear->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) EFmonth->setFocus();
        return false;
    });
    EFmonth->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) {
            if (PBexecCalc->isEnabled())
                PBexecCalc->click();
            else
                EFyear->setFocus();
        }
        return false;
    });
    connect(EFyear, &EFbase::TextChange, this, &WmotoPlist::setBottun);
    connect(EFmonth, &EFbase::TextChange, this, &WmotoPlist::setBottun);
    connect(months_, &EFyearMonth::stepped, this, &WmotoPlist::ThreadExecCalc_Run);
    connect(PBexecCalc, &QPushButton::clicked, this, &WmotoPlist::PBexecCalc_Action);
    // A filter only prepares the next calculation: Return in the month starts it.
    connect(CBdispAllProd, &QCheckBox::clicked, this, [this] { EFmonth->setFocus(); });
    connect(PMcatProdForChice, &QComboBox::activated, this, [this] { EFmonth->setFocus(); });
    connect(PMshiten1, &PMshitenWithAll::changeData, this, [this] { EFmonth->setFocus(); });
    connect(LBlist, &QUBRAlistBox::Change, this, &WmotoPlist::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WmotoPlist::LBlist_DoubleClick);
    LBlist->setKeyDownHandler([this](const QString& k) {
        if (k == QString(QChar(27))) EFyear->setFocus();
        return false;
    });
    connect(PBsearch, &QPushButton::clicked, this, &WmotoPlist::PBsearch_Action);
    EFsearchWord->setKeyDownHandler([this](const QString& k) {
        // An empty word searches nothing: Return only presses an enabled button.
        if (QUBRAisReturnKey(k) && PBsearch->isEnabled()) PBsearch->click();
        if (QUBRAisReturnKey(k)) EFsearchWord->setFocus();
        return false;
    });
    connect(EFsearchWord, &EFbase::TextChange, this, &WmotoPlist::EFsearchWord_TextChange);
    connect(PBprint, &QPushButton::clicked, this, &WmotoPlist::PBprint_Action);
    LedgerWindowFrame::closeWith(this, PBreturn);
    QUBRAfillScreenHeight(this, {800, 600}, false);
    months_->showWorkingMonth();
    setBottun();
    resizeWindow();
}

WmotoPlist::~WmotoPlist() = default;

WmotoPlist* WmotoPlist::open() {
    return QUBRAopenSingle<WmotoPlist>(App().WINmotoPlist);
}

void WmotoPlist::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WmotoPlist::Event_Open() {
    PMshiten1->Event_Open();
    PMcatProdForChice->Event_Open();
    // The lowest-numbered branch, the first by code among equals; none: all branches.
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    PMshiten1->setValue(branches && !branches->isEmpty() ? int(branches->first()) : 0);
    EFmonth->setFocus();
    PBexecCalc->click();
}

void WmotoPlist::closeEvent(QCloseEvent* event) {
    if (App().WINmotoPlist == this) App().WINmotoPlist = nullptr;
    // A calculation still running ends on its own: it holds no widget, and its result
    // is dropped with the runner.
    if (calculating()) {
        ThreadExecCalc->disconnect(this);
        ThreadExecCalc->setParent(nullptr);
        connect(ThreadExecCalc, &QUBRAjobRunner::finished, ThreadExecCalc, &QObject::deleteLater);
        ThreadExecCalc = nullptr;
    }
    QUBRAwindow::closeEvent(event);
}

void WmotoPlist::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WmotoPlist::resizeWindow() {
    LBlistTotal->setGeometry(LBlistTotal->x(), height() - 45, width() - 40, LBlistTotal->height());
    LBlist->resize(width() - 40, LBlistTotal->y() - LBlist->y());
}

bool WmotoPlist::calculating() const {
    return running_ != nullptr;
}

void WmotoPlist::setBottun() {
    const bool valid = months_->valid();
    for (QPushButton* b : {PBexecCalc, PBbefore, PBnext}) b->setEnabled(valid);
    if (valid) months_->storeWorkingMonth();
    updatePrintButton();
}

void WmotoPlist::updatePrintButton() {
    PBprint->setEnabled(!calculating() && table_.rowCount() > 0);
}

StockListChoice WmotoPlist::choice() const {
    StockListChoice c;
    c.targetYM = months_->targetYM();
    c.shitenU_CODE = PMshiten1->getValue();
    c.catU_CODE = PMcatProdForChice->getValue();
    c.allProducts = CBdispAllProd->isChecked();
    c.shitenText = c.shitenU_CODE > 0 ? PMshiten1->currentText() : QStringLiteral("合算");
    c.catText = PMcatProdForChice->currentText();
    return c;
}

void WmotoPlist::PBexecCalc_Action() {
    if (calculating()) {
        QUBRAseam::beep();
    } else {
        ThreadExecCalc_Run();
    }
    EFmonth->setFocus();
}

void WmotoPlist::ThreadExecCalc_Run() {
    if (calculating()) return;
    runningChoice_ = choice();
    PW01->show();
    GB01->setEnabled(false);
    LBlist->setEnabled(false);
    LBlist->hide();
    auto result = std::make_shared<QUBRAresultTable>();
    running_ = result;
    updatePrintButton();
    const StockListChoice c = runningChoice_;
    const QUBRAjobRunner::Work work = [result, c](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        bool ok = true;
        *result = StockListQuery::run(c, &ok);
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
    // The previous worker may still be leaving after it reported its end.
    if (!ThreadExecCalc->start(work)) {
        ThreadExecCalc->wait();
        if (!ThreadExecCalc->start(work)) ThreadExecCalc_Finished(false);
    }
}

void WmotoPlist::ThreadExecCalc_Finished(bool ok) {
    if (!running_) return;
    // Read again here, where the library reports a failing select as it always does.
    if (!ok) *running_ = StockListQuery::run(runningChoice_);
    table_ = std::move(*running_);
    running_.reset();
    lastChoice_ = runningChoice_;
    sort_->reset();
    LBlist->showTable(table_);
    LBlist->setListIndex(-1);
    LBlist->setScrollPosition(0);
    LBlist->setEnabled(true);
    LBlist->show();
    PW01->hide();
    GB01->setEnabled(true);
    emit doneLoadData();
    EFmonth->setFocus();
}

void WmotoPlist::LBlist_doneLoadData() {
    const StockListQuery::Totals t = StockListQuery::totals(table_);
    const auto whole = [](qint64 v) {
        return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    LBlistTotal->setCell(0, 1, whole(t.rows) + QStringLiteral(" 件"));
    LBlistTotal->setCell(0, 5, whole(t.in));
    LBlistTotal->setCell(0, 6, whole(t.out));
    LBlistTotal->setCell(0, 7, QUBRAformat::number(t.value, QUBRAformat::kWhole));
    updatePrintButton();
}

void WmotoPlist::LBlist_Change() {
    const int row = LBlist->ListIndex();
    if (row >= 0) prodU_CODE_ = LBlist->Cell(row, 0).toInt();
}

void WmotoPlist::LBlist_DoubleClick() {
    if (prodU_CODE_ < 1) {
        QUBRAseam::beep();
        return;
    }
    const int branch = PMshiten1->getValue();
    if (branch < 1) {
        // A product's ledger is one branch's.
        QUBRAseam::beep();
        PMshiten1->LIBerrorOccured();
        update();
        return;
    }
    auto* w = new WmotoPbyPROD;
    w->start(prodU_CODE_, branch);
}

void WmotoPlist::PBprint_Action() {
    if (calculating() || table_.rowCount() == 0) return;
    if (AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) {
        if (const QUBRAresult written = StockListExport::write(table_, lastChoice_, QUBRAnow());
            written.failed())
            QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
        return;
    }
    StockListPrintLayout(table_, lastChoice_, QUBRAtoday()).exec();
}

void WmotoPlist::PBsearch_Action() {
    const QString key = QUBRAmakeSearchStr(EFsearchWord->text());
    if (!key.isEmpty()) {
        for (int r = searchStartIndex_ < 0 ? 0 : searchStartIndex_ + 1; r < LBlist->ListCount(); ++r) {
            if (!QUBRAmakeSearchStr(LBlist->Cell(r, 2)).contains(key)) continue;
            LBlist->LIBscrollTo(r);
            LBlist->setListIndex(r);
            LBlist_Change();
            searchStartIndex_ = r;
            EFsearchWord->setFocus();
            return;
        }
    }
    QUBRAseam::beep();
    EFsearchWord->setStyleSheet(QStringLiteral("background:#FF0000;"));
    searchStartIndex_ = -1;
    EFsearchWord->setFocus();
}

void WmotoPlist::EFsearchWord_TextChange() {
    searchStartIndex_ = -1;
    EFsearchWord->setStyleSheet(QString());
    PBsearch->setEnabled(!QUBRAtrimAll(EFsearchWord->text()).isEmpty());
}

#include "stats/WcalcProdU2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "controls/PMcatProd2.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindow.h"
#include "stats/ProductTableExport.h"
#include "stats/ProductTablePrintLayout.h"
#include "stats/WcalcProdU.h"

namespace {

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("商品別集計");
    c.size = {400, 131};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.titleFrame = false;
    c.fillScreenHeight = false;
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    QUBRAsetScreenFont(l, 12);
    return l;
}

}  // namespace

WcalcProdU2::WcalcProdU2(WcalcProdU* opener) : ReportWindowFrame(config()), opener_(opener) {
    PBprint->setEnabled(true);
    PBprint->move(PBprint->x(), 81);
    PBreturn->move(PBreturn->x(), 81);
    PBprint->setToolTip(QStringLiteral("SHIFT を押しながらクリックするとデスクトップにファイル出力します。"));
    STdate = label(this, QString(), {20, 17, 116, 20});
    StaticText3 = label(this, QStringLiteral("ヶ月分を印刷する"), {219, 17, 103, 20});
    PMsortType = new QComboBox(this);
    PMsortType->setGeometry(20, 49, 360, 20);
    PMsortType->addItems({QStringLiteral("商品マスタ順でならべる"), QStringLiteral("売上金額順でならべる"),
                          QStringLiteral("粗利金額順でならべる"), QStringLiteral("数量順でならべる")});
    PMmonthCount = new QComboBox(this);
    PMmonthCount->setGeometry(139, 14, 68, 20);
    for (int i = 1; i <= 12; ++i) PMmonthCount->addItem(QString::number(i));
    for (QComboBox* p : {PMsortType, PMmonthCount}) {
        QUBRAsetScreenFont(p, 12);
        p->setCurrentIndex(0);
    }
    finishLayout();
    showStartMonth();
}

WcalcProdU2::~WcalcProdU2() = default;

void WcalcProdU2::showStartMonth() {
    const int year = opener_ ? opener_->months()->year() : 0;
    const int month = opener_ ? opener_->months()->month() : 0;
    STdate->setText(QUBRAformat::number(QUBRAcurrency::fromWhole(year), u"0000") + QStringLiteral(" 年 ") +
                    QUBRAformat::number(QUBRAcurrency::fromWhole(month), u"00") + QStringLiteral(" 月から "));
}

void WcalcProdU2::printList() {
    if (!opener_) return;
    showStartMonth();
    save_ = AppContext::liveModifiers().testFlag(Qt::ShiftModifier);
    // Every choice of the run is taken now; what prints or is written names them.
    const int year = opener_->months()->year(), month = opener_->months()->month();
    ProductTable c;
    c.firstYM = year * 100 + month;
    c.months = PMmonthCount->currentIndex() + 1;
    c.sort = PMsortType->currentIndex();
    c.category = opener_->PMcatProdForChice->getValue();
    c.categoryName = opener_->PMcatProdForChice->currentText();
    c.allProducts = opener_->CBdispAllProd->isChecked();
    // A start month or count out of range starts nothing.
    if (!CategoryTable::accepts(year, month, c.months)) return;
    choice_ = c;
    run();
}

QUBRAjobRunner::Work WcalcProdU2::work() {
    auto result = std::make_shared<ProductTable>();
    running_ = result;
    return [result, choice = choice_](QUBRAjobContext&) {
        // A failure is told once, on the window's thread, after the rollback.
        QUBRAsilenceErrors quiet;
        return ProductTable::calculate(choice, *result);
    };
}

void WcalcProdU2::loaded(bool ok) {
    const std::shared_ptr<ProductTable> result = std::move(running_);
    if (!ok) {
        // Nothing is printed or written from a run that did not complete.
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    table_ = *result;
    if (save_)
        execSave();
    else
        execPrint();
}

void WcalcProdU2::execSave() {
    if (const QUBRAresult written = ProductTableExport::write(table_); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcProdU2::execPrint() {
    hide();
    ProductTablePrintLayout(table_, QUBRAtoday()).exec();
    if (opener_) show();
}

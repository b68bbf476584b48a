#include "stats/WcalcCustU2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/CustomerTable.h"
#include "stats/WcalcCustU.h"

namespace {

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("得意先別集計");
    c.size = {400, 131};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.titleFrame = false;
    c.fillScreenHeight = false;
    return c;
}

}  // namespace

WcalcCustU2::WcalcCustU2(WcalcCustU* opener) : ReportWindowFrame(config()), opener_(opener) {
    PBprint->setEnabled(true);
    PBprint->move(PBprint->x(), 81);
    PBreturn->move(PBreturn->x(), 81);
    PBprint->setToolTip(QStringLiteral("SHIFT を押しながらクリックするとデスクトップにファイル出力します。"));
    STdate = new QLabel(this);
    STdate->setGeometry(20, 17, 116, 20);
    StaticText3 = new QLabel(QStringLiteral("ヶ月分を印刷する"), this);
    StaticText3->setGeometry(219, 17, 103, 20);
    PMmonthCount = new QComboBox(this);
    PMmonthCount->setGeometry(139, 14, 68, 20);
    for (int i = 1; i <= 12; ++i) PMmonthCount->addItem(QString::number(i));
    PMsortType = new QComboBox(this);
    PMsortType->setGeometry(20, 49, 360, 20);
    PMsortType->addItems({QStringLiteral("取引先ふりかな順でならべる"), QStringLiteral("売上金額順でならべる"),
                          QStringLiteral("粗利金額順でならべる")});
    for (QWidget* w : std::initializer_list<QWidget*>{STdate, StaticText3, PMmonthCount, PMsortType})
        QUBRAsetScreenFont(w, 12);
    finishLayout();
    showStartMonth();
}

WcalcCustU2::~WcalcCustU2() = default;

void WcalcCustU2::showStartMonth() {
    const int year = opener_ ? opener_->months()->year() : 0;
    const int month = opener_ ? opener_->months()->month() : 0;
    STdate->setText(QUBRAformat::number(QUBRAcurrency::fromWhole(year), u"0000") + QStringLiteral(" 年 ") +
                    QUBRAformat::number(QUBRAcurrency::fromWhole(month), u"00") + QStringLiteral(" 月から "));
}

QString WcalcCustU2::fileName(const CategoryTable& table) {
    return QStringLiteral("得意先別売上データ") +
           QUBRAformat::date(QDate(table.year(), table.month(), 1), u"yyyy-MM-dd") + QStringLiteral(".txt");
}

QStringList WcalcCustU2::fileLines(const CategoryTable& table) {
    return CategoryTableExport::lines(table, false);
}

void WcalcCustU2::printList() {
    if (!opener_) return;
    // The month the run starts from is the one the window shows.
    showStartMonth();
    Inputs in;
    in.save = AppContext::liveModifiers().testFlag(Qt::ShiftModifier);
    const int year = opener_->months()->year(), month = opener_->months()->month();
    in.firstYM = year * 100 + month;
    in.months = PMmonthCount->currentIndex() + 1;
    in.sort = PMsortType->currentIndex();
    in.showAll = opener_->CBdispAllCust->isChecked();
    // A start month or count out of range starts nothing.
    if (!CategoryTable::accepts(year, month, in.months)) return;
    inputs_ = in;
    run();
}

QUBRAjobRunner::Work WcalcCustU2::work() {
    auto result = std::make_shared<CategoryTable>();
    running_ = result;
    return [result, in = inputs_](QUBRAjobContext&) {
        // A failure is told once, on the window's thread, after the rollback.
        QUBRAsilenceErrors quiet;
        return CustomerTable::calculate(in.firstYM, in.months, in.sort, in.showAll, *result);
    };
}

void WcalcCustU2::loaded(bool ok) {
    const std::shared_ptr<CategoryTable> result = std::move(running_);
    if (!ok) {
        // Nothing is printed or written from a run that did not complete.
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    table_ = *result;
    if (inputs_.save)
        execSave();
    else
        execPrint();
}

void WcalcCustU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(fileName(table_), fileLines(table_));
        written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCustU2::execPrint() {
    hide();
    CategoryTablePrintLayout::customers(table_, QUBRAtoday()).exec();
    if (opener_) show();
}

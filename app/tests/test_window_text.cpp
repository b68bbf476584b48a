// Every built window, opened at its laid-out size and at the sizes its layout is resized
// to, holds the text of each caption, label, button and heading, measured with the font
// the control draws with: no caption is cut at an edge or pushed onto a second line.
#include <QCheckBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include "lib/SlipWindow.h"
#include "lib/Wgage.h"
#include "app/WmigrationGage.h"
#include "app/WselectShitenForUpdate.h"
#include "register/WsubDisplayPOS.h"
#include "app/tests/ShellTest.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/WqubraZIPload.h"
#include "lib/WqubraZIPselect.h"
#include "lib/ScreenArea.h"
#include "stats/WcalcIP.h"
#include "stats/WpriceS.h"
#include "stats/WcalcProdUdaily.h"
#include "stats/WcalcStaff.h"
#include "stats/WpriceU.h"
#include "stock/WmotoPbyPROD.h"
#include "stock/WmotoPlist.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcCatProdU.h"
#include "stats/WcalcCatProdU2.h"
#include "stats/WcalcProdU.h"
#include "stats/WcalcProdU2.h"
#include "stats/WcalcCustS.h"
#include "stats/WcalcCustU.h"
#include "stats/WcalcCustU2.h"
#include "stats/WcalcDaily.h"
#include "maintenance/WrepairData.h"
#include "maintenance/WrestoreData.h"
#include "masters/WcustMaster.h"
#include "masters/WcustMasterEdit.h"
#include "masters/WlegendMasters.h"
#include "masters/WnormalMasters.h"
#include "masters/WprodMaster.h"
#include "masters/WprodMasterEdit.h"
#include "masters/WprodMasterListEdit.h"
#include "testsupport/ResultAssertions.h"
#include "slips/WlistDENPYO.h"
#include "controls/WsearchCust.h"
#include "slips/WsearchDenS.h"
#include "slips/WsearchDenU.h"
#include "slips/WsearchJyuchu.h"
#include "controls/WsearchProd.h"
#include "controls/WsearchProdHDMR.h"

namespace {

// A button's caption as drawn: "&&" is one "&", a single "&" marks the shortcut.
QString drawn(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width the layout gives a text at a size, by its own measure: a full-width character
// one em, any other half an em, as on the screen the windows were laid out for.
int layoutWidth(const QString& text, int pixelSize) {
    double ems = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        ems += u >= 0x2000 && !(u >= 0xFF61 && u <= 0xFF9F) ? 1.0 : 0.5;
    }
    return int(ems * pixelSize + 0.5);
}

// Where lines of text stand in a box: the first baseline and the step to the next.
struct Lines {
    QStringList texts;
    QFontMetrics fm;

    int blockHeight() const { return int(texts.size() - 1) * fm.lineSpacing() + fm.height(); }
    // The rows the ink of the lines covers when the block is placed in `box` as `alignment`
    // says (top, bottom or centred): from its highest to its lowest pixel.
    std::pair<int, int> ink(const QRect& box, Qt::Alignment alignment) const {
        int top = box.top() + (box.height() - blockHeight()) / 2;
        if (alignment & Qt::AlignTop) top = box.top();
        if (alignment & Qt::AlignBottom) top = box.bottom() + 1 - blockHeight();
        int high = INT_MAX, low = INT_MIN;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts[i].isEmpty()) continue;
            const int baseline = top + int(i) * fm.lineSpacing() + fm.ascent();
            const QRect r = fm.tightBoundingRect(texts[i]);
            high = std::min(high, baseline + r.top());
            low = std::max(low, baseline + r.bottom());
        }
        return {high, low};
    }
};

// What does not hold its text in one window as it is shown now, one line per control.
// Across, every line of a caption fits on one line; only a text that the layout itself
// lets wrap in its label (wider than the label at the layout's own measure) may wrap, and
// then its lines must fit the label's height. Down, no pixel of the text's ink falls outside
// the control. A list column laid out narrower than its heading at the layout's own measure
// is kept nearly closed and is not judged.
class TextCheck {
public:
    explicit TextCheck(QWidget* window) : window_(window) {}

    QStringList faults() {
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            w->ensurePolished();
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                button(b);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            else if (auto* t = qobject_cast<QTabBar*>(w))
                tabBar(t);
            else if (auto* h = qobject_cast<QHeaderView*>(w))
                header(h);
        }
        return faults_;
    }

private:
    void fault(const QWidget* w, const QString& text, const QString& why) {
        faults_ << QStringLiteral("%1 / %2 \"%3\": %4").arg(window_->windowTitle(), nameOf(w), text, why);
    }
    void across(const QWidget* w, const QString& text, int needed, int available) {
        if (needed > available)
            fault(w, text, QStringLiteral("needs %1 px across, has %2").arg(needed).arg(available));
    }
    // The lines' ink, placed in `box`, stays inside `clip`.
    void down(const QWidget* w, const Lines& lines, const QRect& box, Qt::Alignment alignment,
              const QRect& clip) {
        const auto [high, low] = lines.ink(box, alignment);
        if (high < clip.top() || low > clip.bottom())
            fault(w, lines.texts.join(u'\n'),
                  QStringLiteral("ink from %1 to %2 px, shown from %3 to %4")
                      .arg(high)
                      .arg(low)
                      .arg(clip.top())
                      .arg(clip.bottom()));
    }

    void label(QLabel* l) {
        const QString text = l->text();
        if (text.isEmpty() || Qt::mightBeRichText(text)) return;
        const QFontMetrics fm = l->fontMetrics();
        const int m = l->margin();
        const QRect r = l->contentsRect().adjusted(m, m, -m, -m);
        const Qt::Alignment alignment = l->alignment();
        QStringList lines = text.split(u'\n');
        bool wraps = false;
        for (const QString& line : lines)
            wraps =
                wraps || (l->wordWrap() && layoutWidth(line, QFontInfo(l->font()).pixelSize()) > r.width());
        if (wraps) {
            const QRect laid = fm.boundingRect(r, int(alignment) | Qt::TextWordWrap, text);
            if (laid.height() > r.height())
                fault(l, text,
                      QStringLiteral("wrapped, needs %1 px down, has %2").arg(laid.height()).arg(r.height()));
            return;
        }
        for (const QString& line : lines) across(l, line, fm.horizontalAdvance(line), r.width());
        down(l, {lines, fm}, r, alignment, l->rect());
    }

    void button(QAbstractButton* b) {
        const QString text = drawn(b->text());
        if (text.isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect r = b->style()->subElementRect(contents, &option, b);
        const QFontMetrics fm = b->fontMetrics();
        across(b, text, fm.horizontalAdvance(text), r.width());
        down(b, {{text}, fm}, r, Qt::AlignVCenter, b->rect());
    }

    void groupBox(QGroupBox* g) {
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        const QString text = drawn(g->title());
        across(g, text, r.left() + g->fontMetrics().horizontalAdvance(text), g->width());
        down(g, {{text}, g->fontMetrics()}, r, Qt::AlignVCenter, g->rect());
    }

    void tabBar(QTabBar* t) {
        const QFontMetrics fm = t->fontMetrics();
        for (int i = 0; i < t->count(); ++i) {
            const QString text = drawn(t->tabText(i));
            const QRect r = t->tabRect(i);
            across(t, text, fm.horizontalAdvance(text), r.width());
            across(t, text, r.right() + 1, t->width());
            down(t, {{text}, fm}, r, Qt::AlignVCenter, r);
        }
    }

    void header(QHeaderView* h) {
        if (h->orientation() != Qt::Horizontal || !h->model()) return;
        const QFontMetrics fm = h->fontMetrics();
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
            const int size = h->sectionSize(c);
            if (text.isEmpty() || h->isSectionHidden(c) ||
                layoutWidth(text, QFontInfo(h->font()).pixelSize()) > size)
                continue;
            across(h, text, fm.horizontalAdvance(text) + margin, size);
            down(h, {{text}, fm}, h->rect(), Qt::AlignVCenter, h->rect());
        }
    }

    QWidget* window_;
    QStringList faults_;
};

// The faults of a window at each of its sizes, every page of its tab panels shown in turn.
QStringList faultsAt(QWidget* window, const QVector<QSize>& sizes) {
    QStringList out;
    window->show();
    for (const QSize& size : sizes) {
        // A step beyond this screen's room is still a size of the layout.
        window->setMaximumSize(window->maximumSize().expandedTo(size));
        window->resize(size);
        QApplication::processEvents();
        if (window->size() != size)
            out << QStringLiteral("%1: cannot take the size %2 x %3")
                       .arg(window->windowTitle())
                       .arg(size.width())
                       .arg(size.height());
        QTabWidget* tabs = window->findChild<QTabWidget*>();
        const int pages = tabs ? tabs->count() : 1;
        const int shown = tabs ? tabs->currentIndex() : 0;
        for (int page = 0; page < pages; ++page) {
            if (tabs) tabs->setCurrentIndex(page);
            QApplication::processEvents();
            for (const QString& f : TextCheck(window).faults()) {
                const QString at =
                    QStringLiteral("%1 (at %2 x %3)").arg(f).arg(size.width()).arg(size.height());
                if (!out.contains(at)) out << at;
            }
        }
        if (tabs) tabs->setCurrentIndex(shown);
    }
    return out;
}

// A company on this workstation with the main window open, and slips of every kind whose
// figures fill the labels as a working company's do.
class WindowTextTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(data_.isValid());
        writeList("1\t東京商事\t" + data_.path().toUtf8() + "/\t0\t0\n");
        DialogScript dialogs;
        dialogs.acknowledgeNotices();  // a new local file is announced
        app_->Event_Open();
        ASSERT_TRUE(app_->WINmainMenu);
        ASSERT_DONE(app_->MSTcust->insertDataP(QStringLiteral("name,URflag,SHflag"),
                                               {QStringLiteral("株式会社山田工業"), true, true}));
        const int cust = int(QUBRAlastInsertId());
        for (int kind = 1; kind <= 7; ++kind) {
            ASSERT_DONE(app_->MSThead->insertDataP(
                QStringLiteral("Dcat,cust1U_CODE,cust1Name,cust2U_CODE,date1,date2,date3,X_Dno,price1,price2,"
                               "price3,X_profit,kenmei"),
                {kind, cust, QStringLiteral("株式会社山田工業"), cust, QStringLiteral("2026-03-31 00:00:00"),
                 QStringLiteral("2026-03-31 00:00:00"), QStringLiteral("2026-04-30 00:00:00"),
                 QStringLiteral("26-01234"), 43912, 4391, 48303, 12345, QStringLiteral("三月分納品")}));
            slips_[kind] = int(QUBRAlastInsertId());
        }
        for (int kind : {2, 4})
            for (int no = 1; no <= 10; ++no)
                ASSERT_DONE(app_->MSTmeisai->insertDataP(
                    QStringLiteral("U_U_CODE,X_Dcat,no,prodName,prodTanka,prodCount,prodPrice,prodMemo"),
                    {slips_[kind], kind, no, QStringLiteral("六角ボルト M8x30_SUS"), 1234.5, 12, 14814,
                     QStringLiteral("至急_納品")}));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app_->WINmainMenu && w->isVisible()) w->hide();
        for (int kind : {2, 4, 6})
            for (int i = app_->WINdenpyoCount(kind) - 1; i >= 0; --i)
                app_->WINdenpyo(kind, i)->asWidget()->deleteLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    using Visit = std::function<void(QWidget* window, const QVector<QSize>& sizes)>;
    void eachWindow(const Visit& visit);
    void eachSubsystemWindow(const Visit& visit);

    QTemporaryDir data_;
    int slips_[8] = {};
};

// Every built window as the program opens it, handed to `visit` with the sizes its layout
// is resized to; each is hidden again once visited.
void WindowTextTest::eachWindow(const Visit& visit) {
    auto check = [&visit](QWidget* window, const QVector<QSize>& sizes) {
        visit(window, sizes);
        window->hide();
    };

    check(app_->WINmainMenu, {QSize(500, 514)});
    check(&WcompanySelect::shared(), {QSize(600, 300), QSize(800, 500)});
    check(&WcompanyEdit::shared(), {QSize(530, 160)});
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("データ処理中"));
    check(&gage, {QSize(500, 118)});
    Wgage::closeIfOpen();
    WmigrationGage migration;
    migration.begin();
    check(&migration, {QSize(420, 96)});
    migration.setWindowModality(Qt::NonModal);
    WselectShitenForUpdate branches;
    check(&branches, {QSize(540, 118)});
    check(&QUBRAdialog::shared(), {QSize(400, 150)});
    check(&QUBRAdialogSheet::shared(), {QSize(400, 150)});
    check(WqubraZIPload::instance(), {QSize(500, 166)});
    WqubraZIPload::instance()->close();
    check(&WqubraZIPselect::shared(), {QSize(500, 176)});

    WsearchCust cust;
    check(&cust, {QSize(690, 356)});
    WsearchProd prod;
    check(&prod, {QSize(590, 360)});
    WsearchJyuchu orders;
    check(&orders, {QSize(584, 356)});
    check(&WsearchProdHDMR::shared(), {QSize(590, 360), QSize(900, 600)});
    WsearchDenU salesLines;
    salesLines.prepare(2);
    check(&salesLines, {salesLines.size()});
    WsearchDenS purchaseLines;
    purchaseLines.prepare(3);
    check(&purchaseLines, {purchaseLines.size()});

    for (int kind = 1; kind <= 7; ++kind) {
        WlistDENPYO* list = WlistDENPYO::open(kind);
        ASSERT_NE(list, nullptr);
        check(list, {QSize(800, list->height()), QSize(1000, 800)});
        list->close();
    }

    for (int kind : {2, 4, 6}) {
        app_->WINdenpyoOpen(kind, slips_[kind]);
        ASSERT_EQ(app_->WINdenpyoCount(kind), 1);
        check(app_->WINdenpyo(kind, 0)->asWidget(), {QSize(750, 550), QSize(850, 550), QSize(750, 650)});
    }

    app_->MSTdefParam->dat[0].POSsubDisplayX = 0;
    auto* display = new WsubDisplayPOS;
    check(display, {QSize(401, 148), QSize(800, 296)});
    display->close();
}

// The windows of the masters, the stock ledger and the maintenance, as the main window opens them.
void WindowTextTest::eachSubsystemWindow(const Visit& visit) {
    auto check = [&visit](QWidget* window) {
        visit(window, {window->size()});
        window->close();
    };
    const auto at = [](QPointer<QWidget>& slot, QWidget* w) {
        slot = w;
        return w;
    };
    WcustMaster* customers = new WcustMaster;
    at(app_->WINcustMaster, customers);
    customers->Event_Open();
    check(customers);
    auto* customer = new WcustMasterEdit;
    customer->show();
    customer->start(0);
    check(customer);
    check(WprodMaster::open());
    check(WprodMasterEdit::openFor(0));
    check(WprodMasterListEdit::open());
    auto* general = new WnormalMasters;
    general->show();
    check(at(app_->WINnormalMaster, general));
    auto* preferences = new WlegendMasters;
    preferences->show();
    check(at(app_->WINlegendMaster, preferences));
    check(WmotoPlist::open());
    WcalcCatProdU* categories = WcalcCatProdU::open();
    ASSERT_TRUE(QTest::qWaitFor([categories] { return !categories->calculating(); }, 20000));
    categories->PBprint->click();
    check(categories->multiMonth());
    check(categories);
    WcalcCatProdS* purchases = WcalcCatProdS::open();
    ASSERT_TRUE(QTest::qWaitFor([purchases] { return !purchases->calculating(); }, 20000));
    check(purchases);
    WcalcProdU* products = WcalcProdU::open();
    ASSERT_TRUE(QTest::qWaitFor([products] { return !products->calculating(); }, 20000));
    products->PBprint->click();
    check(products->multiMonth());
    check(products);
    WcalcCustU* customers2 = WcalcCustU::open();
    ASSERT_TRUE(QTest::qWaitFor([customers2] { return !customers2->calculating(); }, 20000));
    customers2->PBprint->click();
    check(customers2->multiMonth());
    check(customers2);
    check(WcalcCustS::open());
    check(WcalcDaily::open());
    auto* stock = new WmotoPbyPROD;
    stock->show();
    check(stock);
    check(WcalcIP::open());
    check(WpriceU::open());
    check(WpriceS::open());
    check(WcalcStaff::open());
    check(WcalcProdUdaily::open());
    // The backup window starts its work as it is made; the restore window, of the same
    // base and size, stands for both.
    auto* restore = new WrestoreData;
    restore->show();
    check(restore);
    check(WrepairData::instance());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTextTest, EveryWindowHoldsItsTextAtItsSizes) {
    DialogScript dialogs;
    QStringList faults;
    eachWindow(
        [&faults](QWidget* window, const QVector<QSize>& sizes) { faults << faultsAt(window, sizes); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// On a laptop's screen and on larger ones, every window and dialog opens whole inside the
// area the screen leaves for windows, without scrolling; a second screen's window stays on it.
TEST_F(WindowTextTest, EveryWindowOpensInsideItsScreen) {
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const QRect second(1920, 0, 1280, 1024);
    const QList<QList<ScreenArea>> screens = {
        {{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}},
        {{QRect(0, 0, 1400, 900), QRect(0, 28, 1400, 872)}},
        {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}, {second, second.adjusted(0, 0, 0, -40)}},
    };
    QStringList faults;
    const Visit opensInside = [&](QWidget* window, const QVector<QSize>&) {
        for (const QList<ScreenArea>& s : screens) {
            setScreenAreasForTests(s);
            window->hide();
            // A window the program or the user put low down and past the right edge of the
            // main screen, or of the second screen where there is one.
            const ScreenArea& own = s.last();
            window->move(own.available.right() - 100, own.available.bottom() - 100);
            window->show();
            QApplication::processEvents();
            const QRect at = window->frameGeometry();
            const auto* base = qobject_cast<QUBRAwindow*>(window);
            if (!own.available.contains(at) || (base && base->scrolledArea()))
                faults << QStringLiteral("%1: at %2,%3 %4 x %5 on the screen at %6,%7 of %8 x %9%10")
                              .arg(window->windowTitle())
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height())
                              .arg(own.geometry.x())
                              .arg(own.geometry.y())
                              .arg(own.geometry.width())
                              .arg(own.geometry.height())
                              .arg(base && base->scrolledArea() ? QStringLiteral(", scrolled") : QString());
        }
        setScreenAreasForTests(screens[0]);
    };
    // The windows are made on the laptop's screen.
    setScreenAreasForTests(screens[0]);
    eachWindow(opensInside);
    eachSubsystemWindow(opensInside);
    setScreenAreasForTests(std::nullopt);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace

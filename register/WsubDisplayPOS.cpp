#include "register/WsubDisplayPOS.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMoveEvent>

#include <cmath>

#include "lib/MmainMenuBar.h"
#include "lib/ScreenArea.h"
#include "data/MSTdefParam.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAscreenFont.h"

namespace {

// A caption wraps; an amount is drawn whole, smaller where a long one would not fit.
QLabel* makeText(QWidget* parent, const QString& text, const QRect& geometry, bool amount = false) {
    QLabel* label = amount ? new QUBRAfitLabel(text, parent) : new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(!amount);
    QUBRAsetScreenFont(label, 24);
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

// The largest size up to 120 at which the text fits the width, and its line the height.
int fittedSize(const QString& text, int width, int height) {
    QFont font = QUBRAscreenFont(120);
    int size = QUBRAgraphicsGetFontSize(font, text, 120, width, [](const QFont& f, const QString& t) {
        return QFontMetricsF(QUBRAscreenFont(f.pointSize())).horizontalAdvance(t);
    });
    while (size > 1 && QFontMetricsF(QUBRAscreenFont(size)).height() > height) --size;
    return size;
}

}  // namespace

WsubDisplayPOS::WsubDisplayPOS()
    : QUBRAwindow(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The cashier's keys stay with the register when the display shows or moves.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("レジモード"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xFF, 0xFC, 0xD3));
    setPalette(background);
    setAutoFillBackground(true);
    resize(401, 148);

    STlabel01 = makeText(this, QStringLiteral("お買上合計"), QRect(20, 14, 151, 30));
    STtotalPrice = makeText(this, QStringLiteral("-"), QRect(183, 14, 198, 30), true);
    STlabel02 = makeText(this, QStringLiteral("ご入金額"), QRect(20, 56, 151, 30));
    STincome = makeText(this, QStringLiteral("-"), QRect(183, 56, 198, 30), true);
    STlabel03 = makeText(this, QStringLiteral("おつり"), QRect(20, 98, 151, 30));
    STleft = makeText(this, QStringLiteral("-"), QRect(183, 98, 198, 30), true);

    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        close();
        return false;
    });
    show();
}

void WsubDisplayPOS::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    Event_Resized();
}

void WsubDisplayPOS::Event_Resized() {
    const int w = width();
    const int h = height();
    const int m = int(w * 0.05);
    const int inner = w - 2 * m;
    const int c = int(inner * 0.4);
    const int a = inner - c;
    const int r = h / 4;
    const int g = (h - 3 * r) / 4;
    const int rows[3] = {g, 2 * g + r, 3 * g + 2 * r};
    QLabel* captions[3] = {STlabel01, STlabel02, STlabel03};
    QLabel* amounts[3] = {STtotalPrice, STincome, STleft};
    for (int i = 0; i < 3; ++i) {
        captions[i]->setGeometry(m, rows[i], c, r);
        amounts[i]->setGeometry(m + c, rows[i], a, r);
    }
    // The captions share the size fitted to the first; the amounts one fitted to a long sum.
    // Each fits its row's height as well, so no line is cut.
    const int s = fittedSize(STlabel01->text(), c, r);
    for (QLabel* caption : captions) QUBRAsetScreenFont(caption, s);
    const int t = fittedSize(QStringLiteral("\u00A5999,999-"), a, r);
    for (QLabel* amount : amounts) QUBRAsetScreenFont(amount, t);
}

void WsubDisplayPOS::moveEvent(QMoveEvent* event) {
    QUBRAwindow::moveEvent(event);
    // The move the window system reports when the window appears is no move.
    if (event->pos() == event->oldPos() || moving_) return;
    Event_Moved();
}

void WsubDisplayPOS::Event_Moved() {
    const QList<ScreenArea> screens = screenAreas();
    if (screens.size() >= 2) {
        const int mainWidth = screens[0].geometry.width();
        const int w = width();
        const int h = height();
        int left = x();
        if (left > mainWidth || left < -w) {
            // Wholly off the main screen: centred on the second screen, level with the main one.
            const int secondWidth = screens[1].geometry.width();
            const int top = int(std::trunc((screens[1].geometry.height() - h) / 2.0));
            left = left < 0 ? int(std::trunc(-secondWidth + (secondWidth - w) / 2.0))
                            : int(std::trunc((secondWidth - w) / 2.0 + mainWidth));
            moving_ = true;
            move(left, top);
            moving_ = false;
        }
    }
    // The settings row in memory first, so the next opening finds the position even if the write fails.
    MSTdefParam* shared = Tables().MSTdefParam.get();
    if (!shared || shared->dat.isEmpty()) return;
    DMSTdefParm& settings = shared->dat[0];
    settings.POSsubDisplayX = x();
    settings.POSsubDisplayY = y();
    // A position that could not be stored costs only the next opening's place: the library
    // tells a failed statement, and a message from here would come again with every step of
    // a drag. The display keeps the position for this session.
    if (QUBRAdbIsOpen())
        shared->updateRecord(settings, {&DMSTdefParm::POSsubDisplayX, &DMSTdefParm::POSsubDisplayY}).ignore();
}

void WsubDisplayPOS::closeEvent(QCloseEvent* event) {
    QUBRAwindow::closeEvent(event);
    // A display that a company start-up let go no longer owns the slot.
    if (event->isAccepted() && App().WINsubDisplayPOS == this) App().WINsubDisplayPOS = nullptr;
}

WsubDisplayPOS* WsubDisplayPOS::current() {
    return qobject_cast<WsubDisplayPOS*>(App().WINsubDisplayPOS.data());
}

void WsubDisplayPOS::WINopenSubDisplay(bool atMainScreen) {
    const QList<ScreenArea> screens = screenAreas();
    if (screens.size() < 2) return;
    WsubDisplayPOS* display = current();
    if (!display) App().WINsubDisplayPOS = display = new WsubDisplayPOS;
    // Eight tenths of the customer's screen, cut to whole pixels.
    display->resize(screens[1].available.width() * 4 / 5, screens[1].available.height() * 4 / 5);
    if (atMainScreen) {
        display->move(screens[0].available.width() - 20 - display->width(), screens[0].available.top() + 20);
    } else {
        const MSTdefParam* shared = Tables().MSTdefParam.get();
        const bool loaded = shared && !shared->dat.isEmpty();
        display->move(loaded ? shared->dat[0].POSsubDisplayX : 0, loaded ? shared->dat[0].POSsubDisplayY : 0);
    }
}

void WsubDisplayPOS::closeDisplay() {
    if (WsubDisplayPOS* display = current()) display->close();
}

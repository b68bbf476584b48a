#include "register/RegisterScreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "controls/EFprod.h"
#include "controls/WsearchProd.h"
#include "lib/EFbase.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "register/LBmvtkBuyList.h"
#include "register/WsubDisplayPOS.h"

namespace {

void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

}  // namespace

void RegisterScreen::setTextSize(QWidget* w, int points) {
    QUBRAsetScreenFont(w, points);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setAutoDefault(false);
        // A click leaves the keys where they were: a basket edit still open is ended by
        // the button's own action, which can then tell whether the figures moved.
        b->setFocusPolicy(Qt::NoFocus);
    }
}

QLabel* RegisterScreen::label(QWidget* parent, const QString& text, const QRect& r, int points,
                              Qt::Alignment a) {
    auto* l = placed(new QLabel(text), parent, r, points);
    l->setAlignment(a);
    return l;
}

QLabel* RegisterScreen::amountLabel(QWidget* parent, const QString& text, const QRect& r, int points) {
    auto* l = placed(new QUBRAfitLabel(text), parent, r, points);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void RegisterScreen::tintOnFocus(EFbase* field) {
    connect(field, &EFbase::GotFocus, field, [field] { setBase(field, QColor(255, 170, 170)); });
    connect(field, &EFbase::LostFocus, field, [field] { setBase(field, Qt::white); });
}

void RegisterScreen::wireProductField(EFbase* field, LBmvtkBuyList* basket,
                                      std::function<bool(const QString&)> keyDown) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setKeyDownHandler(std::move(keyDown));
    tintOnFocus(field);
    // A quantity or price typed into the basket counts once Return confirms it; Tab and
    // Escape (its text put back) end the edit too, and open no other cell.
    basket->setCellKeyDownHandler([this, basket](int, int, const QString& key) {
        if (QUBRAisReturnKey(key))
            basket->calcTotalPrice();
        else if (key == QStringLiteral("\t") || key == QStringLiteral("\x1b"))
            basket->endEdit();
        else
            return false;
        focusProduct();
        return true;
    });
    connect(basket, &LBmvtkBuyList::edited, this, [this, basket] {
        calcPrice();
        // After the toolkit has moved the focus where the click went.
        QTimer::singleShot(0, this, [this, basket] {
            if (!basket->ActiveCell()) focusProduct();
        });
    });
    connect(basket, &LBmvtkBuyList::doneProcess, this, [this, basket] {
        calcPrice();
        scrollToEnd(basket);
        QTimer::singleShot(0, this, [this] { focusProduct(); });
    });
}

void RegisterScreen::ringUp(LBmvtkBuyList* basket, const QString& typed) {
    const QString searchText = QUBRAmakeSearchStr(typed);
    const EFprod::SearchHook edition = EFprod::searchHook();
    const int code = edition ? edition(searchText, 0) : WsearchProd::shared().mainLoop(searchText, 0);
    if (code > 0) basket->addProduct(code);
}

bool RegisterScreen::settle(LBmvtkBuyList* basket) {
    const QUBRAcurrency shown = basket->basket().totalPrice();
    basket->endEdit();
    calcPrice();
    return basket->basket().totalPrice() == shown;
}

bool RegisterScreen::settledAsShown(LBmvtkBuyList* basket) {
    if (settle(basket)) return true;
    QUBRAseam::beep();
    focusProduct();
    return false;
}

bool RegisterScreen::hasSale(LBmvtkBuyList* basket) {
    if (basket->basket().hasProducts()) return true;
    QUBRAseam::beep();
    focusProduct();
    return false;
}

void RegisterScreen::resetSubDisplay() {
    WsubDisplayPOS::WINopenSubDisplay(true);
    calcPrice();
    activateWindow();
    focusProduct();
}

void RegisterScreen::scrollToEnd(LBmvtkBuyList* list) {
    const int shown = list->height() / 30;
    const int first = list->basket().count() - shown;
    list->setScrollPosition(first < 1 ? 0 : first);
}

void RegisterScreen::layOutScreen(int height) {
    layOut(QStringLiteral("レジモード"), QSize(800, height), QColor(255, 252, 211));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
}

LBmvtkBuyList* RegisterScreen::placeBasket(const QRect& r) {
    auto* list = placed(new LBmvtkBuyList, this, r, 24);
    list->setColumnHidden(0, true);
    list->setHasHeading(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

void RegisterScreen::keyPressEvent(QKeyEvent* event) {
    const QString key = QUBRAkeyText(*event);
    if (key == QStringLiteral("\x1b")) {
        focusProduct();
        event->accept();
        return;
    }
    // A character that no control took (the focus on a button, say) is not lost silently:
    // the cashier hears it and finds the product field ready for the next try.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        QUBRAseam::beep();
        focusProduct();
        event->accept();
        return;
    }
    QUBRAwindow::keyPressEvent(event);
}

void RegisterScreen::mousePressEvent(QMouseEvent* event) {
    focusProduct();
    QUBRAwindow::mousePressEvent(event);
}

void RegisterScreen::closeEvent(QCloseEvent* event) {
    QUBRAwindow::closeEvent(event);
    if (event->isAccepted()) WsubDisplayPOS::closeDisplay();
}

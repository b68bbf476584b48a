#include "register/RegisterScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "controls/EFprod.h"
#include "controls/WsearchProd.h"
#include "lib/EFbase.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "data/SlipFigures.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterTenderRules.h"
#include "register/WsubDisplayPOS.h"

namespace {

void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

}  // namespace

void RegisterScreen::refuseTendersPastLimit(const std::array<EFnumINT*, 4>& fields,
                                            std::function<QUBRAcurrency()> total,
                                            std::function<void(EFnumINT*, const QString&)> tell) {
    // What each field held last while the tender fitted: a refused change goes back to it.
    auto kept = std::make_shared<std::array<QString, 4>>();
    for (int n = 0; n < 4; ++n) {
        EFnumINT* field = fields[n];
        connect(field, &EFbase::TextChange, field, [=] {
            std::array<QString, 4> texts;
            for (int i = 0; i < 4; ++i) texts[i] = fields[i]->text();
            if (RegisterTenderRules::figures(total(), texts).fits) {
                (*kept)[n] = field->text();
                return;
            }
            field->setText((*kept)[n]);
            QUBRAseam::beep();
            tell(field, SlipFigures::shortRefusal());
        });
    }
}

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
    productField_ = field;
    basket_ = basket;
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setKeyDownHandler([this, keyDown = std::move(keyDown)](const QString& key) {
        if (QUBRAisReturnKey(key)) showNotice(QString());
        const bool handled = keyDown(key);
        ringKeptScans();
        return handled;
    });
    tintOnFocus(field);
    // Keys are watched before any field takes them, so that a scan's Return never
    // confirms the cell or tender entry it was typed into.
    qApp->installEventFilter(this);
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
    connect(basket, &LBmvtkBuyList::refused, this, [this](const QString& word) {
        QUBRAseam::beep();
        showNotice(word);
    });
    connect(basket, &LBmvtkBuyList::doneProcess, this, [this, basket] {
        calcPrice();
        scrollToEnd(basket);
        QTimer::singleShot(0, this, [this] { focusProduct(); });
    });
}

void RegisterScreen::ringUp(LBmvtkBuyList* basket, const QString& typed) {
    basket->endEdit();
    const QString searchText = QUBRAmakeSearchStr(typed);
    const EFprod::SearchHook edition = EFprod::searchHook();
    int code = 0;
    bool nothing = false;
    {
        const Waiting looking(*this);
        const WsearchDialog::QuietWhenNothing quiet;
        code = edition ? edition(searchText, 0) : WsearchProd::shared().mainLoop(searchText, 0);
        nothing = quiet.nothingFound();
    }
    if (nothing) {
        QUBRAseam::beep();
        showNotice(QStringLiteral("「%1」の商品は見つかりません").arg(typed));
    } else if (code > 0) {
        basket->addProduct(code);
    }
}

void RegisterScreen::placeNotice(const QRect& r) {
    STnotice = label(this, QString(), r, 14, Qt::AlignLeft | Qt::AlignVCenter);
    STnotice->setTextFormat(Qt::PlainText);  // it quotes what was typed
    STnotice->setWordWrap(true);
    STnotice->setAutoFillBackground(true);
    QPalette p = STnotice->palette();
    p.setColor(QPalette::WindowText, QColor(204, 0, 0));
    STnotice->setPalette(p);
    STnotice->hide();
}

void RegisterScreen::showNotice(const QString& text) {
    if (!STnotice) return;
    STnotice->setText(text);
    STnotice->setVisible(!text.isEmpty());
    if (!text.isEmpty()) STnotice->raise();
}

void RegisterScreen::leaveForScan(QWidget*) {}

bool RegisterScreen::watches(const QWidget* w) const {
    // While the screen waits on a window of its own, every key is that window's or one it opened.
    return w && (w->window() == this || waiting_ > 0);
}

bool RegisterScreen::isNumberEntry(const QWidget* w) const {
    return qobject_cast<const EFnumINT*>(w) || (basket_ && basket_->isAncestorOf(w));
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // A click in the basket that opens no cell leaves the keys to the product field.
            if (basket_ && watched == basket_->viewport())
                QTimer::singleShot(0, this, [this] {
                    if (!basket_->ActiveCell() && isActiveWindow()) focusProduct();
                });
            break;
        case QEvent::FocusIn:
            if (auto* f = qobject_cast<QLineEdit*>(watched); f && watches(f) && isNumberEntry(f))
                entry_ = {f, f->text(), false, keysWatched_};
            break;
        case QEvent::KeyPress: {
            auto* w = qobject_cast<QWidget*>(watched);
            // A key a widget left goes on to its parents: it is watched once, where it was typed.
            const QWidget* focus = QApplication::focusWidget();
            if (!watches(w) || (focus && focus != w && w->isAncestorOf(focus))) break;
            return watchKey(w, *static_cast<QKeyEvent*>(event));
        }
        default:
            break;
    }
    return QUBRAwindow::eventFilter(watched, event);
}

bool RegisterScreen::watchKey(QWidget* w, const QKeyEvent& key) {
    const qint64 ms = key.timestamp() ? qint64(key.timestamp()) : RegisterScanDetector::now();
    ++keysWatched_;
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key.text();
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        const std::optional<QString> code = scans_.returned(ms);
        const bool inProductField = w == productField_ && !runElsewhere_;
        if (code && !inProductField) {
            // Every field the scan reached gets back what it held before it.
            for (const auto& [field, before] : run_)
                if (field) field->setText(before);
            run_.clear();
            takeScan(*code, w);
            return true;
        }
        run_.clear();
        return refuseLettered(w);
    }
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        if (scans_.typed(text, ms)) {
            run_.clear();
            runElsewhere_ = false;
            runBegan_ = keysWatched_;
        }
        if (w != productField_) runElsewhere_ = true;
        if (auto* f = qobject_cast<QLineEdit*>(w);
            f && std::none_of(run_.begin(), run_.end(), [f](const auto& r) { return r.first == f; })) {
            // A cell the run itself opened (a key typed on the basket) had its text as it opened.
            const bool openedByRun = entry_.field == f && entry_.began >= runBegan_;
            run_.emplace_back(f, openedByRun ? entry_.text : f->text());
        }
        if (entry_.field == w && EFbase::foldKey(text).at(0).isLetter()) entry_.lettered = true;
        return false;
    }
    scans_.interrupted();
    run_.clear();
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && refuseLettered(w);
}

bool RegisterScreen::refuseLettered(QWidget* w) {
    if (!entry_.field || entry_.field != w || !entry_.lettered) return false;
    entry_.lettered = false;
    QUBRAseam::beep();
    if (basket_->isAncestorOf(w)) {
        // A cell is refused as Escape refuses it: its text as the edit began, the edit ended.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent(w, &escape);
        return true;
    }
    entry_.field->setText(entry_.text);
    return false;
}

void RegisterScreen::takeScan(const QString& code, QWidget* w) {
    if (waiting_ > 0) {
        kept_ << code;
        leaveForScan(w->window());
        return;
    }
    ringScan(code);
}

void RegisterScreen::ringScan(const QString& code) {
    entry_ = {};
    basket_->endEdit();
    productField_->setFocus();
    productField_->setText(code);
    productField_->keyDown(QString(QChar(13)));
}

void RegisterScreen::ringKeptScans() {
    while (waiting_ == 0 && !kept_.isEmpty()) ringScan(kept_.takeFirst());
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

#include "register/RegisterScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

#include "controls/EFprod.h"
#include "controls/WsearchProd.h"
#include "lib/EFbase.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAime.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowWait.h"
#include "data/SlipFigures.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterSaleWriter.h"
#include "register/RegisterTenderRules.h"
#include "register/WsubDisplayPOS.h"

namespace {

void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// How to put back what `w` holds now, once a scan typed into it is taken out again; a
// line edit may name the text to put back.
std::function<void()> restorerOf(QWidget* w, std::optional<QString> lineText) {
    if (auto* f = qobject_cast<QLineEdit*>(w))
        return [f = QPointer(f), t = lineText.value_or(f->text())] {
            if (f) f->setText(t);
        };
    if (auto* c = qobject_cast<QComboBox*>(w))
        return [c = QPointer(c), i = c->currentIndex(), t = c->currentText()] {
            if (!c) return;
            c->setCurrentIndex(i);
            if (c->isEditable()) c->setEditText(t);
        };
    if (auto* b = qobject_cast<QSpinBox*>(w))
        return [b = QPointer(b), v = b->value()] {
            if (b) b->setValue(v);
        };
    if (auto* b = qobject_cast<QDoubleSpinBox*>(w))
        return [b = QPointer(b), v = b->value()] {
            if (b) b->setValue(v);
        };
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return [v = QPointer(v), i = QPersistentModelIndex(v->currentIndex())] {
            if (v && i.isValid()) v->setCurrentIndex(i);
        };
    return [] {};
}

// A key event as the reader keeps it: read later, it keeps the time it came at, so that a scan
// stays a scan.
RegisterInputReader::Key keyOf(const QKeyEvent& e) {
    return {e.key(),
            e.modifiers(),
            e.text(),
            e.timestamp() ? qint64(e.timestamp()) : RegisterScanDetector::now(),
            e.nativeScanCode(),
            e.nativeVirtualKey(),
            e.nativeModifiers(),
            e.isAutoRepeat()};
}

void send(QObject* to, const RegisterInputReader::Key& k) {
    QKeyEvent e(QEvent::KeyPress, k.key, k.modifiers, k.nativeScanCode, k.nativeVirtualKey, k.nativeModifiers,
                k.text, k.autoRepeat);
    e.setTimestamp(quint64(k.ms));
    QApplication::sendEvent(to, &e);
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
    // Codes and commands are typed half-width, and a scan's keys arrive as scanned; a name or
    // reading is typed in Japanese once the person turns it on, until the entry is confirmed.
    QUBRAimeRomanAtFocus(field);
    field->setKeyDownHandler([this, field, keyDown = std::move(keyDown)](const QString& key) {
        if (QUBRAisReturnKey(key) && reader_.noticeRead()) showNotice(QString());
        const RegisterInputReader::Field typedAt = fieldOf(field);
        if (reader_.holdsBookingKeyAgain(key, typedAt)) return true;
        if (reader_.takesHeldPlus(key, typedAt)) field->setText(QStringLiteral("+"));
        const bool handled = keyDown(key);
        if (QUBRAisReturnKey(key) && field->hasFocus()) QUBRAimeRoman();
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
        // Once the toolkit has moved the focus; where a key read meanwhile has moved it on (Return
        // on the empty product field into 現金, kept through a wait on the server), it stays.
        QTimer::singleShot(0, this, [this, basket, from = QPointer<QWidget>(QApplication::focusWidget())] {
            QWidget* now = QApplication::focusWidget();
            if (!now || now == from || basket->isAncestorOf(now)) focusProduct();
        });
    });
}

void RegisterScreen::ringUp(LBmvtkBuyList* basket, const QString& typed) {
    basket->endEdit();
    const QString searchText = QUBRAmakeSearchStr(typed);
    const EFprod::SearchHook edition = EFprod::searchHook();
    // A look-up that shows takes the keyboard only some milliseconds after it opens, and the
    // toolkit drops the keys the screen gets meanwhile: one that a scan or held keys open,
    // with more keys likely close behind, opens once they have stopped. The edition's look-up
    // shows for every search that finds a product; one that finds none is read at once, so that
    // codes scanned together are told apart by their pace.
    if (reader_.lookUpWaits() &&
        (edition ? WsearchProd::findsAny(searchText) : WsearchProd::shared().wouldAsk(searchText, 0))) {
        reader_.whenQuiet([this, basket, typed, sale = reader_.sale()] {
            // Its sale booked meanwhile (登録 clicked): refused with a word, as a kept scan is.
            if (sale != reader_.sale()) {
                reader_.keep({typed, true, {}}, sale);
                ringKeptScans();
                return;
            }
            {
                const QScopedValueRollback now(reader_.lookingNow(), true);
                ringUp(basket, typed);
            }
            calcPrice();
            focusProduct();
        });
        return;
    }
    int code = 0;
    bool nothing = false;
    {
        const Waiting looking(*this);
        const WsearchDialog::QuietWhenNothing quiet;
        code = edition ? edition(searchText, 0) : WsearchProd::shared().mainLoop(searchText, 0);
        nothing = quiet.nothingFound();
    }
    // A look-up that showed has gone: the screen takes the keys back for the next scan.
    if (isVisible() && !isActiveWindow()) activateWindow();
    if (nothing && reader_.ringing().scan) {
        // Codes scanned with no Return between them, each rung where the pace and the codes tell
        // where one ends; what cannot be told apart is told as it came.
        const QStringList codes = RegisterScanDetector::joinedCodes(
            typed, reader_.ringing().times, [this](const QString& text) { return names(text); });
        if (!codes.isEmpty()) {
            const QScopedValueRollback now(reader_.lookingNow(), true);
            const QScopedValueRollback paced(reader_.ringing().times, std::vector<qint64>{});
            for (const QString& c : codes) ringUp(basket, c);
            return;
        }
    }
    if (nothing) {
        QUBRAseam::beep();
        showNotice(QStringLiteral("「%1」の商品は見つかりません").arg(typed));
    } else if (code > 0) {
        basket->addProduct(code);
    }
}

RegisterScreen::Staying::~Staying() {
    if (--s_.staying_ == 0 && std::exchange(s_.goesOnceFree_, false)) s_.deleteLater();
}

bool RegisterScreen::event(QEvent* event) {
    // Let go of inside a wait's or a look-up's own event loop: deleted from the loop it returns to.
    if (event->type() == QEvent::DeferredDelete && staying_ > 0) {
        goesOnceFree_ = true;
        return true;
    }
    return QUBRAwindow::event(event);
}

void RegisterScreen::showDay(QLabel* line) {
    const QDateTime now = RegisterSaleWriter::now();
    line->setText(RegisterTenderRules::dateLine(now.date()));
    if (!dayTurns_) {
        dayTurns_ = new QTimer(this);
        dayTurns_->setSingleShot(true);
        connect(dayTurns_, &QTimer::timeout, this, [this, line = QPointer<QLabel>(line)] {
            if (line) showDay(line);
        });
    }
    // Read again just past midnight; at least every few minutes, so that a clock set anew is
    // followed too.
    constexpr qint64 kPastMidnightMs = 100;
    constexpr qint64 kLongestMs = 5 * 60 * 1000;
    const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
    dayTurns_->start(int(std::clamp(toMidnight + kPastMidnightMs, kPastMidnightMs, kLongestMs)));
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
    if (!text.isEmpty()) {
        STnotice->raise();
        reader_.noticeShown();
    }
}

void RegisterScreen::leaveForScan(QWidget*) {}

void RegisterScreen::bookedSaleLeft() {
    reader_.booked();
    // No run of keys crosses a booking: the fields it emptied never get back what they
    // held before it.
    run_.clear();
    entry_ = {};
    showNotice(QString());
    if (productField_ && productField_->hasFocus()) QUBRAimeRoman();
}

void RegisterScreen::printHolding(QWidget* from, QWidget* keysOf, const std::function<void()>& print) {
    QWindow* const owner = keysOf ? keysOf->windowHandle() : nullptr;
    const Staying staying(*this);
    reader_.printBegins(owner, from ? from->windowHandle() : nullptr);
    print();
    // The keys the print's waits kept for the window it runs from reach the reader as the print's
    // keys while that window is still up: the tender window goes once its booking's receipt is out.
    QUBRAwindowWait::handKeptOn();
    reader_.printEnded(owner);
}

bool RegisterScreen::isFree() const {
    return isVisible() && !isBusy();
}

bool RegisterScreen::isBusy() const {
    return waiting_ > 0 || QApplication::activeModalWidget();
}

bool RegisterScreen::isScreen(const QWindow* window) const {
    return window && window == windowHandle();
}

bool RegisterScreen::hasKeys(const QWindow* window) const {
    if (!window || !window->isVisible()) return false;
    if (window == windowHandle()) return isFree();
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowHandle() == window;
}

bool RegisterScreen::isUp(const QWindow* dialog) const {
    return dialog && dialog->isVisible();
}

void RegisterScreen::toWindow(QWindow* window, const RegisterInputReader::Key& key) {
    if (window) send(window, key);
}

void RegisterScreen::toSale(const RegisterInputReader::Key& key, bool productField) {
    // The screen's own focus, which a key moves even while the window system still has the keys
    // with a window that has gone.
    if (QWidget* focus = focusWidget(); !productField && focus && focus->isVisible() &&
                                        isNumberEntry(focus) && !(basket_ && basket_->isAncestorOf(focus))) {
        send(focus, key);
        return;
    }
    if (productField && !productField_->hasFocus()) focusProduct();
    send(productField_, key);
}

bool RegisterScreen::productFieldHasKeys() const {
    return isFree() && productField_ && focusWidget() == productField_;
}

bool RegisterScreen::names(const QString& text) const {
    return WsearchProd::findsAny(QUBRAmakeSearchStr(text));
}

void RegisterScreen::giveWayToScan() {
    if (QWidget* top = QApplication::activeModalWidget()) leaveForScan(top);
}

void RegisterScreen::tell(const QString& word) {
    QUBRAseam::beep();
    showNotice(word);
    focusProduct();
}

void RegisterScreen::beep() {
    QUBRAseam::beep();
}

void RegisterScreen::startQuiet(Timer timer) {
    QTimer*& t = timer == Timer::Held ? heldQuiet_ : printKeysQuiet_;
    if (!t) {
        t = new QTimer(this);
        t->setSingleShot(true);
        t->setInterval(RegisterInputReader::kHeldQuietMs);
        connect(t, &QTimer::timeout, this, [this, timer] {
            if (timer == Timer::Held)
                reader_.quiet();
            else
                reader_.printQuiet();
        });
    }
    t->start();
}

QWindow* RegisterScreen::inFront() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && windows_.isOurs(modal) ? modal->windowHandle() : nullptr;
}

void RegisterScreen::readSoon() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && reader_.hasWaiting()) reader_.read();
    });
}

bool RegisterScreen::watches(const QWidget* w) const {
    // While the screen waits on a window of its own, every key is that window's or one it
    // opened. The settings window's keys are its own.
    return w && aside_ == 0 && (windows_.isOurs(w->window()) || waiting_ > 0);
}

void RegisterScreen::ringKeptWhenFree() {
    if (!reader_.hasWaiting()) return;
    // After the action that opened the window has finished, or the window under it has
    // the keys again.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || !reader_.hasWaiting()) return;
        if (QWidget* top = QApplication::activeModalWidget();
            top && windows_.isOurs(top) && reader_.hasKept())
            leaveForScan(top);
        reader_.read();
        reader_.ringKept();
    });
}

bool RegisterScreen::isNumberEntry(const QWidget* w) const {
    return qobject_cast<const EFnumINT*>(w) || (basket_ && basket_->isAncestorOf(w));
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
    if (windows_.filter(watched, event, [this] { ringKeptWhenFree(); })) return true;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A click between two presses of the booking key makes the second a key of its own.
            if (auto* w = qobject_cast<QWidget*>(watched); w && watches(w)) reader_.clicked();
            break;
        case QEvent::MouseButtonRelease:
            // A click in the basket that opens no cell leaves the keys to the product field.
            if (basket_ && watched == basket_->viewport())
                QTimer::singleShot(0, this, [this] {
                    if (!basket_->ActiveCell() && isActiveWindow()) focusProduct();
                });
            break;
        case QEvent::FocusIn:
            if (auto* f = qobject_cast<QLineEdit*>(watched); f && watches(f) && isNumberEntry(f))
                entry_ = {f, f->text(), reader_.keysWatched()};
            break;
        case QEvent::KeyPress: {
            // Keys the window system had sent a window of the screen's before it went (the
            // tender window a 「+」 has just closed) are the product field's. Only a key as it
            // comes to the window: one that a control of it took as the window went passes on.
            if (auto* handle = qobject_cast<QWindow*>(watched)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (productField_ && reader_.arrive(keyOf(*key), sentTo(handle, *key))) return true;
                break;
            }
            auto* w = qobject_cast<QWidget*>(watched);
            // A key a widget left goes on to its parents: it is watched once, where it was typed.
            const QWidget* focus = QApplication::focusWidget();
            if (!watches(w) || (focus && focus != w && w->isAncestorOf(focus))) break;
            // A control in a window the screen opened passes a key on to a part of its own
            // (a spin box to its line): watched at the control.
            if (w->window() != this && focus && focus != w && focus->isAncestorOf(w)) break;
            return watchKey(w, *static_cast<QKeyEvent*>(event));
        }
        default:
            break;
    }
    return QUBRAwindow::eventFilter(watched, event);
}

RegisterInputReader::Sent RegisterScreen::sentTo(QWindow* handle, const QKeyEvent& key) const {
    RegisterInputReader::Sent s;
    s.window = handle;
    s.screen = handle == windowHandle();
    s.gone = windows_.isGone(handle);
    s.underModal = windows_.isUnderModal(handle);
    s.modal = windows_.modal();
    s.modalItself = s.modal && handle == s.modal;
    if (RegisterTenderRules::action(key.text()) == RegisterTenderRules::KeyAction::Book)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle)
                if (const QWidget* under = w->focusWidget())
                    s.bookingInTender =
                        qobject_cast<const EFnumINT*>(under) && !(basket_ && basket_->isAncestorOf(under));
    return s;
}

RegisterInputReader::Field RegisterScreen::fieldOf(const QWidget* w) const {
    using K = RegisterInputReader::Field::Kind;
    RegisterInputReader::Field f;
    f.kind = w == productField_                                                           ? K::Product
             : qobject_cast<const EFnumINT*>(w) && !(basket_ && basket_->isAncestorOf(w)) ? K::Tender
                                                                                          : K::Other;
    f.productText = productField_ ? productField_->text() : QString();
    f.basketEmpty = basket_ && basket_->basket().count() == 0;
    return f;
}

bool RegisterScreen::watchKey(QWidget* w, const QKeyEvent& key) {
    using Then = RegisterInputReader::Watched::Then;
    const RegisterInputReader::Watched watched = reader_.watch(keyOf(key), fieldOf(w));
    switch (watched.then) {
        case Then::Pass:
            if (watched.runEnds) run_.clear();
            return false;
        case Then::Scan:
            // Every widget the scan reached gets back what it held before it: a command typed
            // into the product field goes, and the scan is a product, never the command's number.
            for (const auto& [widget, restore] : run_)
                if (widget) restore();
            run_.clear();
            reader_.scanned(watched.scanIn(productField_->text()));
            return true;
        case Then::RunBegins:
            run_.clear();
            [[fallthrough]];
        case Then::Typed:
            if (std::none_of(run_.begin(), run_.end(), [w](const auto& r) { return r.first == w; })) {
                // A cell the run itself opened (a key typed on the basket) had its text as it opened.
                const bool openedByRun = entry_.field == w && entry_.began >= reader_.runBegan();
                run_.emplace_back(w, restorerOf(w, openedByRun ? std::optional(entry_.text) : std::nullopt));
            }
            return false;
    }
    return false;
}

void RegisterScreen::ringScan(const RegisterInputReader::Scan& scan) {
    entry_ = {};
    basket_->endEdit();
    productField_->setFocus();
    productField_->setText(scan.code);
    const QScopedValueRollback scanning(reader_.ringing(),
                                        RegisterInputReader::Ringing{true, scan.whole, scan.times});
    productField_->keyDown(QString(QChar(13)));
}

RegisterCommand RegisterScreen::command(const QString& text, const QString& key,
                                        RegisterCommand::Keys keys) const {
    if (!reader_.ringing().scan || !QUBRAisReturnKey(key)) return RegisterCommand::parse(text, key, keys);
    RegisterCommand c;
    c.kind = RegisterCommand::Kind::Search;
    c.searchText = text;
    // A printed command barcode, scanned whole, is the command it prints. A quantity with no
    // product to change is none: the 「+」 came with the code (the booking key typed just before
    // it), which is the product.
    if (reader_.ringing().whole)
        if (const RegisterCommand typed = RegisterCommand::parse(text, key, keys);
            typed.kind != RegisterCommand::Kind::Search) {
            if (typed.kind != RegisterCommand::Kind::SetQuantity || !basket_ ||
                basket_->basket().hasProducts())
                return typed;
            c.searchText = QUBRAtrimAll(text).mid(1);
        }
    return c;
}

void RegisterScreen::ringKeptScans() {
    reader_.ringKept();
}

bool RegisterScreen::settle(LBmvtkBuyList* basket) {
    const QUBRAcurrency shown = basket->basket().totalPrice();
    basket->endEdit();
    calcPrice();
    return basket->basket().totalPrice() == shown;
}

bool RegisterScreen::settledAsShown(LBmvtkBuyList* basket) {
    if (settle(basket)) return true;
    // A beep alone is lost in a busy shop: the line says why nothing happened.
    QUBRAseam::beep();
    showNotice(QStringLiteral("合計が変わりました。確かめてからもう一度押してください"));
    focusProduct();
    return false;
}

bool RegisterScreen::hasSale(LBmvtkBuyList* basket) {
    if (basket->basket().hasProducts()) return true;
    QUBRAseam::beep();
    showNotice(QStringLiteral("商品がありません"));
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
    // The rows that fit whole in the rows area, so that the top one is never cut.
    list->LIBscrollTo(list->basket().count() - 1);
}

void RegisterScreen::fitBasket(LBmvtkBuyList* list, int height) {
    const int frame = 2 * list->frameWidth();
    const int row = std::max(1, list->DefaultRowHeight());
    list->resize(list->width(), std::max(1, (height - frame) / row) * row + frame);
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

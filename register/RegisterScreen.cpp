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
#include "data/SlipFigures.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterTenderRules.h"
#include "register/WsubDisplayPOS.h"

namespace {

// A notice stays this long on the key clock, whatever keys come, so that it is read.
constexpr qint64 kNoticeReadMs = 3000;
// The booking key pressed twice comes again within this time of the first press; a 「+」
// later is the cashier's next command.
constexpr qint64 kBookingKeyAgainMs = 1000;
// Keys held after a booking or a print are read once none has come for this long: longer
// than a scanner's gap between two codes, so that a run of scans is read whole, with no
// look-up opening while its keys still come.
constexpr int kHeldQuietMs = 150;
// A run of keys that begins this soon after a character that ended no run may be the tail of a
// code whose head the scanner typed just before it.
constexpr qint64 kTailGapMs = 100;

// A key that begins the number of a command: a digit, or the minus sign, full-width alike.
bool beginsNumber(const QString& key) {
    const QString k = QUBRAzenToHan(key);
    return k.size() == 1 && ((k[0] >= u'0' && k[0] <= u'9') || k[0] == u'-');
}

void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// A scanner presses Shift for a capital as a keyboard does: a modifier alone is no key of the run.
bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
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
    field->setKeyDownHandler([this, field, basket, keyDown = std::move(keyDown)](const QString& key) {
        if (QUBRAisReturnKey(key) && lastKeyMs_ - noticeShown_ >= kNoticeReadMs) showNotice(QString());
        // The booking key pressed once more as a sale went (keypad + twice): nothing to act on
        // in an empty basket, and never left in the field for a scan or a code typed after
        // it; only a number after it makes it the quantity command after all. A 「+」 typed
        // otherwise stays: 「+7」 with no product is a quantity with nothing to change.
        if (field->text().isEmpty() && basket->basket().count() == 0 &&
            (key == QStringLiteral("+") || key == QStringLiteral(" ")) && bookingKeyAgain()) {
            heldPlus_ = key == QStringLiteral("+");
            return true;
        }
        if (std::exchange(heldPlus_, false) && field->text().isEmpty() && beginsNumber(key))
            field->setText(QStringLiteral("+"));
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
    // with more keys likely close behind, opens once they have stopped.
    if (!edition && !lookingNow_ && (ringingScan_ || readingHeld_ || holding_) &&
        WsearchProd::shared().wouldAsk(searchText, 0)) {
        whenQuiet([this, basket, typed, sale = sale_] {
            // Its sale booked meanwhile (登録 clicked): refused with a word, as a kept scan is.
            if (sale != sale_) {
                kept_.append({typed, sale, true, {}});
                ringKeptScans();
                return;
            }
            {
                const QScopedValueRollback now(lookingNow_, true);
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
    if (nothing && ringingScan_) {
        // Codes scanned with no Return between them, each rung where the pace and the codes tell
        // where one ends; what cannot be told apart is told as it came.
        const QStringList codes = RegisterScanDetector::joinedCodes(
            typed, ringingTimes_,
            [](const QString& text) { return WsearchProd::findsAny(QUBRAmakeSearchStr(text)); });
        if (!codes.isEmpty()) {
            const QScopedValueRollback now(lookingNow_, true);
            const QScopedValueRollback paced(ringingTimes_, std::vector<qint64>{});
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
        noticeShown_ = lastKeyMs_;
    }
}

void RegisterScreen::leaveForScan(QWidget*) {}

void RegisterScreen::bookedSaleLeft() {
    ++sale_;
    bookingKey_ = lastKey_;
    heldPlus_ = false;
    // No run of keys crosses a booking: the fields it emptied never get back what they
    // held before it, and the keys after it begin the next sale's.
    scans_.interrupted();
    run_.clear();
    entry_ = {};
    showNotice(QString());
    holdKeysAfterBusy();
    if (productField_ && productField_->hasFocus()) QUBRAimeRoman();
}

void RegisterScreen::holdKeysAfterBusy(QWidget* keysOf) {
    if (keysOf) heldFor_ = keysOf;
    if (!heldQuiet_) {
        heldQuiet_ = new QTimer(this);
        heldQuiet_->setSingleShot(true);
        heldQuiet_->setInterval(kHeldQuietMs);
        connect(heldQuiet_, &QTimer::timeout, this, [this] {
            holding_ = false;
            readHeldKeys();
        });
    }
    holding_ = true;
    heldQuiet_->start();
}

void RegisterScreen::printHolding(QWidget* from, QWidget* keysOf, const std::function<void()>& print) {
    {
        const Counted printing(printing_);
        const QScopedValueRollback source(printingFrom_, QPointer<QWidget>(from));
        if (keysOf) heldFor_ = keysOf;
        print();
        sortPrintKeys(true);
    }
    holdKeysAfterBusy(keysOf);
    printTail_ = true;
    printKeysQuiet()->start();
}

QTimer* RegisterScreen::printKeysQuiet() {
    if (!printKeysQuiet_) {
        printKeysQuiet_ = new QTimer(this);
        printKeysQuiet_->setSingleShot(true);
        printKeysQuiet_->setInterval(kHeldQuietMs);
        connect(printKeysQuiet_, &QTimer::timeout, this, [this] {
            sortPrintKeys(true);
            if (!printTail_) return;
            printTail_ = false;
            readHeldKeys();
        });
    }
    return printKeysQuiet_;
}

bool RegisterScreen::printHolds(const QWindow* handle) const {
    // A dialog of the print takes its keys once it has the keyboard; before, the window system
    // still sends them the window under it, which the screen has linked under the dialog.
    return printing_ > 0 && handle &&
           (handle == windowHandle() || isGone(handle) || isUnderModal(handle) ||
            (printingFrom_ && handle == printingFrom_->windowHandle()));
}

void RegisterScreen::holdPrintKey(QWindow* handle, const QKeyEvent& key) {
    auto* copy = static_cast<QKeyEvent*>(key.clone());
    // Read later, a key keeps the time it came at: a scan stays a scan.
    if (!copy->timestamp()) copy->setTimestamp(quint64(RegisterScanDetector::now()));
    // The window the print runs from (a tender window, modal itself) is none of its dialogs: the
    // keys sent it are those it gives back to (heldFor_), or the next sale's once it has booked.
    const bool dialog = linkedTo_ && !(printingFrom_ && linkedTo_ == printingFrom_->windowHandle());
    const bool atDialog = dialog && handle == linkedTo_;
    Held h{std::shared_ptr<QKeyEvent>(copy), heldFor_, {}};
    h.toDialog = atDialog ? handle : nullptr;
    h.dialogUp = dialog && linkedTo_->isVisible() ? linkedTo_ : nullptr;
    h.sorted = false;
    // A Return straight after a Return: whichever of the two ended the code before them, one is a
    // person's, and no code: it goes at once to the dialog up, which closes as the person meant.
    const bool returnKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (returnKey && (h.toDialog || h.dialogUp)) {
        const auto before = std::find_if(held_.rbegin(), held_.rend(), [](const Held& b) {
            return !b.key || b.sorted || !isModifierKey(b.key->key());
        });
        if (before != held_.rend() && before->key && !before->sorted &&
            (before->key->key() == Qt::Key_Return || before->key->key() == Qt::Key_Enter) &&
            copy->timestamp() >= before->key->timestamp() &&
            qint64(copy->timestamp() - before->key->timestamp()) <= RegisterScanDetector::kMaxGapMs) {
            QWindow* dialog = h.toDialog ? h.toDialog.data() : h.dialogUp.data();
            if (dialog->isVisible()) giveToDialog(dialog, *h.key, true);
            return;
        }
    }
    if (!atDialog && RegisterTenderRules::action(key.text()) == RegisterTenderRules::KeyAction::Book) {
        const QWidget* under = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle) under = w->focusWidget();
        h.booking = qobject_cast<const EFnumINT*>(under) && !(basket_ && basket_->isAncestorOf(under));
    }
    held_.push_back(std::move(h));
    // Read again in its place, a held key begins no run with the keys typed meanwhile.
    scans_.interrupted();
    run_.clear();
    printKeysQuiet()->start();
    sortPrintKeys(false);
}

void RegisterScreen::sortPrintKeys(bool quiet) {
    const auto typing = [](const QKeyEvent& k) {
        return !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !k.text().isEmpty() && k.text().at(0).isPrint();
    };
    const auto isReturn = [](const QKeyEvent& k) { return k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter; };
    // The bursts among the keys not sorted yet: each key that types or confirms at most the scan
    // gap after the one before (a modifier goes with its burst). A burst is over once a later
    // key came past the gap, or nothing more comes.
    std::vector<size_t> toDialog;
    size_t i = 0;
    while (i < held_.size()) {
        if (held_[i].sorted || !held_[i].key) {
            held_[i].sorted = true;
            ++i;
            continue;
        }
        size_t end = i;
        qint64 last = -1;
        bool over = false;
        for (; end < held_.size() && !held_[end].sorted && held_[end].key; ++end) {
            const QKeyEvent& k = *held_[end].key;
            if (isModifierKey(k.key())) continue;
            const bool counts = (typing(k) || isReturn(k)) && !held_[end].booking;
            const qint64 ms = qint64(k.timestamp());
            if (last >= 0 && (!counts || ms < last || ms - last > RegisterScanDetector::kMaxGapMs)) {
                over = true;
                break;
            }
            if (!counts) {  // a key of its own (Tab, Escape, an arrow)
                ++end;
                over = true;
                break;
            }
            last = ms;
        }
        if (end < held_.size()) over = true;  // an action waits after it
        if (!over && !quiet) break;            // still coming
        // The burst's parts between its Returns, and where each of its Returns falls.
        QStringList parts{QString()};
        std::vector<size_t> returns;
        for (size_t n = i; n < end; ++n) {
            const QKeyEvent& k = *held_[n].key;
            if (isReturn(k)) {
                returns.push_back(n);
                parts.append(QString());
            } else if (typing(k)) {
                parts.last() += k.text();
            }
        }
        const bool endsWithReturn = !returns.empty() && parts.last().isEmpty();
        if (endsWithReturn) parts.removeLast();
        const auto names = [](const QString& text) {
            return WsearchProd::findsAny(QUBRAmakeSearchStr(text));
        };
        // A Return that opens a burst ends what a person typed before it: no code goes on across
        // it. Only where the burst was cut as the print ended (the key before it came at a
        // scanner's pace) may a code's head be held before it.
        std::vector<bool> inside;
        if (!returns.empty() && parts.first().isEmpty() && !followsAtScanPace(i)) {
            inside = RegisterScanDetector::returnsInsideCodes(parts.mid(1), names);
            inside.insert(inside.begin(), false);
            // A Shift it carries is that of the scan coming straight after it.
            held_[returns.front()].insideCode = parts.size() > 1;
        } else {
            inside = RegisterScanDetector::returnsInsideCodes(parts, names);
        }
        // The codes the burst holds, each its keys from `from` to its Return.
        size_t from = i;
        for (size_t r = 0; r <= returns.size(); ++r) {
            const bool last = r == returns.size();
            if (!last && r < inside.size() && inside[r]) {
                toDialog.push_back(returns[r]);  // a person's Return inside a code
                held_[returns[r]].insideCode = true;
                continue;
            }
            const size_t to = last ? end : returns[r] + 1;
            QString text;
            for (size_t n = from; n < to; ++n)
                if (typing(*held_[n].key)) text += held_[n].key->text();
            // Keys as many as a code's at a scanner's pace with no Return after them are a code's
            // whose Return the window system dropped (or that is still coming): the screen's.
            const bool scan = text.size() >= RegisterScanDetector::kMinLength;
            // Not a code: each key is the window's it was typed for: a dialog's, a Return sent the
            // screen while a dialog was up too; the screen's keys stay held for it.
            if (!scan)
                for (size_t n = from; n < to; ++n) {
                    const Held& h = held_[n];
                    if (h.toDialog || (h.dialogUp && isReturn(*h.key))) toDialog.push_back(n);
                }
            from = to;
            if (last) break;
        }
        for (size_t n = i; n < end; ++n) held_[n].sorted = true;
        i = end;
    }
    // To each its dialog, in order, while that dialog is up; a key for one that has gone is dropped.
    std::sort(toDialog.begin(), toDialog.end());
    toDialog.erase(std::unique(toDialog.begin(), toDialog.end()), toDialog.end());
    std::vector<Held> give;
    for (auto n = toDialog.rbegin(); n != toDialog.rend(); ++n) {
        give.insert(give.begin(), held_[*n]);
        held_.erase(held_.begin() + qsizetype(*n));
    }
    for (const Held& h : give) {
        QWindow* dialog = h.toDialog ? h.toDialog.data() : h.dialogUp.data();
        if (dialog && dialog->isVisible()) giveToDialog(dialog, *h.key, h.insideCode);
    }
}

bool RegisterScreen::followsAtScanPace(size_t at) const {
    const auto counted = [this](size_t n) { return held_[n].key && !isModifierKey(held_[n].key->key()); };
    while (at < held_.size() && held_[at].key && !counted(at)) ++at;
    if (at >= held_.size() || !held_[at].key) return false;
    size_t before = at;
    while (before > 0 && held_[before - 1].key && !counted(before - 1)) --before;
    if (before == 0 || !held_[before - 1].key) return false;
    const QKeyEvent& prior = *held_[before - 1].key;
    const qint64 gap = qint64(held_[at].key->timestamp()) - qint64(prior.timestamp());
    return !prior.text().isEmpty() && prior.text().at(0).isPrint() && gap >= 0 &&
           gap <= RegisterScanDetector::kMaxGapMs;
}

void RegisterScreen::giveToDialog(QWindow* dialog, QKeyEvent& key, bool scansShift) {
    const QScopedValueRollback giving(givingToDialog_, true);
    // The window system gives one keyboard's modifiers to every key: a person's Return pressed
    // while a scan held Shift for a capital comes as Shift+Return, which a dialog does not take
    // for its default button.
    if (scansShift && (key.modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(key.type(), key.key(), key.modifiers() & ~Qt::ShiftModifier, key.text());
        plain.setTimestamp(key.timestamp());
        QApplication::sendEvent(dialog, &plain);
        return;
    }
    QApplication::sendEvent(dialog, &key);
}

bool RegisterScreen::isFree() const {
    return isVisible() && waiting_ == 0 && !QApplication::activeModalWidget();
}

void RegisterScreen::whenQuiet(std::function<void()> act) {
    Held h{nullptr, nullptr, std::move(act)};
    // Read from the held keys, it comes before those still held.
    if (readingHeld_)
        held_.insert(held_.begin(), std::move(h));
    else
        held_.push_back(std::move(h));
    holdKeysAfterBusy();
}

void RegisterScreen::readHeldKeys() {
    // A print holds them until it is done, between its dialogs too, and until the keys that
    // came as it ended are sorted.
    if (readingHeld_ || holding_ || printing_ > 0 || printTail_) return;
    const QScopedValueRollback reading(readingHeld_, true);
    // Each as it would have come had the screen been free: a scan in them opens its look-up
    // only now, and the keys after it wait here, not in the window system's queue for a
    // window the look-up blocks.
    while (!held_.empty() && !holding_) {
        const QWidget* back = held_.front().window;
        // The screen itself once nothing of its own is open over it; a window of its own while
        // it is the one in front.
        const bool toWindow = held_.front().key && back && back->isVisible() &&
                              (back == this ? isFree() : QApplication::activeModalWidget() == back);
        if (!toWindow && !isFree()) break;
        const Held h = held_.front();
        held_.erase(held_.begin());
        if (h.act) {
            h.act();
        } else if (toWindow) {
            QApplication::sendEvent(h.window->windowHandle(), h.key.get());
        } else {
            if (!productField_->hasFocus()) focusProduct();
            QApplication::sendEvent(productField_, h.key.get());
        }
    }
    if (held_.empty() && !holding_) {
        heldFor_ = nullptr;
        ringKeptScans();
    }
}

bool RegisterScreen::watches(const QWidget* w) const {
    // While the screen waits on a window of its own, every key is that window's or one it
    // opened. The settings window's keys are its own.
    return w && aside_ == 0 && (isOurs(w->window()) || waiting_ > 0);
}

bool RegisterScreen::isGone(const QWindow* handle) const {
    return aside_ == 0 && std::any_of(adopted_.begin(), adopted_.end(), [handle](const auto& w) {
               return w && !w->isVisible() && w->windowHandle() == handle;
           });
}

bool RegisterScreen::isOurs(const QWidget* window) const {
    return window == this ||
           std::any_of(adopted_.begin(), adopted_.end(), [window](const auto& w) { return w == window; });
}

void RegisterScreen::adoptIfOpenedHere(QWidget* window) {
    if (!isVisible() || isOurs(window) || aside_ > 0) return;
    const QWidget* parent = window->parentWidget();
    if (!oursActive_ && waiting_ == 0 && !(parent && isOurs(parent->window()))) return;
    std::erase_if(adopted_, [](const auto& w) { return !w; });
    adopted_.emplace_back(window);
}

QWidget* RegisterScreen::ownModal() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && isOurs(modal) && modal->windowHandle() ? modal : nullptr;
}

void RegisterScreen::linkUnderModal() {
    const QScopedValueRollback linking(linking_, true);
    QWidget* const modal = isVisible() ? ownModal() : nullptr;
    QWindow* const top = modal ? modal->windowHandle() : nullptr;
    std::vector<QWindow*> under;
    if (top) {
        if (windowHandle()) under.push_back(windowHandle());
        for (const auto& w : adopted_)
            if (w && w != modal && w->isVisible() && w->windowHandle()) under.push_back(w->windowHandle());
    }
    // Each window first as the toolkit had it, then linked anew: the ones under the modal one
    // count as its own (transients of it), which it then blocks no more. Only the toolkit reads
    // these links after a window has been shown, so the window system's stacking stays.
    // Undone last first: the windows under the modal one leave it before it is given back
    // its own owner, which may be one of them; the other way round the links would, for a
    // moment, make a ring that the toolkit follows without end.
    for (auto l = links_.rbegin(); l != links_.rend(); ++l)
        if (l->window) l->window->setTransientParent(l->parent);
    links_.clear();
    linkedTo_ = top;
    if (!top) return;
    links_.push_back({top, top->transientParent()});
    top->setTransientParent(nullptr);
    for (QWindow* w : under) {
        links_.push_back({w, w->transientParent()});
        w->setTransientParent(top);
    }
}

void RegisterScreen::bringModalForward() {
    // The window manager raises the window clicked: the modal one, which is no transient of it
    // to the window manager, comes back in front with the keys.
    if (!linkedTo_ || !linkedTo_->isVisible()) return;
    linkedTo_->raise();
    linkedTo_->requestActivate();
}

bool RegisterScreen::isUnderModal(const QWindow* handle) const {
    return handle && linkedTo_ && handle != linkedTo_ &&
           std::any_of(links_.begin(), links_.end(), [handle](const Link& l) { return l.window == handle; });
}

bool RegisterScreen::isUnderModal(const QWidget* w) const {
    return w && isUnderModal(w->window()->windowHandle());
}

void RegisterScreen::ringKeptWhenFree() {
    if (kept_.isEmpty() && held_.empty()) return;
    // After the action that opened the window has finished, or the window under it has
    // the keys again.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || (kept_.isEmpty() && held_.empty())) return;
        if (QWidget* top = QApplication::activeModalWidget(); top && isOurs(top) && !kept_.isEmpty())
            leaveForScan(top);
        readHeldKeys();
        ringKeptScans();
    });
}

bool RegisterScreen::isNumberEntry(const QWidget* w) const {
    return qobject_cast<const EFnumINT*>(w) || (basket_ && basket_->isAncestorOf(w));
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) {
                // The window manager raises the window clicked: the modal one, which is no
                // transient of it to the window manager, comes back in front with the keys.
                bringModalForward();
                return true;
            }
            // A click between two presses of the booking key makes the second a key of its own.
            if (auto* w = qobject_cast<QWidget*>(watched); w && watches(w)) {
                lastKey_ = bookingKey_ = {};
                heldPlus_ = false;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) return true;
            // A click in the basket that opens no cell leaves the keys to the product field.
            if (basket_ && watched == basket_->viewport())
                QTimer::singleShot(0, this, [this] {
                    if (!basket_->ActiveCell() && isActiveWindow()) focusProduct();
                });
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != this) {
                adoptIfOpenedHere(w);
            }
            break;
        case QEvent::WindowBlocked:
            // As the toolkit blocks the screen's windows for a modal one of its own.
            if (auto* handle = qobject_cast<QWindow*>(watched);
                handle && !linking_ && ownModal() &&
                (handle == windowHandle() ||
                 std::any_of(adopted_.begin(), adopted_.end(),
                             [handle](const auto& w) { return w && w->windowHandle() == handle; })))
                linkUnderModal();
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != this && isOurs(w)) {
                linkUnderModal();
                ringKeptWhenFree();
            }
            break;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                // Raised and activated by the window manager (its frame clicked).
                if (isUnderModal(w)) QTimer::singleShot(0, this, [this] { bringModalForward(); });
                oursActive_ = isOurs(w);
                if (w == this) ringKeptWhenFree();
            }
            break;
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) return true;
            break;
        case QEvent::Close:
            // The toolkit refuses the window system's close (its title bar's ×, Alt+F4) to a
            // window a modal one blocks; linked under the modal window of the screen's own, the
            // screen and its other windows refuse it here, as they did.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) {
                event->ignore();
                bringModalForward();
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            // Taken as the window's own key, a key under the modal window reaches no shortcut
            // (the window menu's Ctrl+W) and is passed on to the modal window as it comes.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) {
                event->accept();
                return true;
            }
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) return true;
            break;
        case QEvent::FocusIn:
            if (auto* f = qobject_cast<QLineEdit*>(watched); f && watches(f) && isNumberEntry(f))
                entry_ = {f, f->text(), keysWatched_};
            break;
        case QEvent::KeyPress: {
            // Keys the window system had sent a window of the screen's before it went (the
            // tender window a 「+」 has just closed) are the product field's. Only a key as it
            // comes to the window: one that a control of it took as the window went passes on.
            if (auto* handle = qobject_cast<QWindow*>(watched)) {
                // After a booking or a print, and while a print runs: held, in order, until the
                // screen reads them.
                const bool toHeldFor = heldFor_ && handle == heldFor_->windowHandle();
                const bool tail = printTail_ && (handle == windowHandle() || isGone(handle) || toHeldFor);
                if (productField_ && !givingToDialog_ &&
                    (printHolds(handle) || tail || (printing_ > 0 && handle == linkedTo_))) {
                    holdPrintKey(handle, *static_cast<QKeyEvent*>(event));
                    return true;
                }
                if (productField_ && !givingToDialog_ && (holding_ || (!held_.empty() && !readingHeld_)) &&
                    (handle == windowHandle() || isGone(handle) || toHeldFor)) {
                    auto* key = static_cast<QKeyEvent*>(event->clone());
                    // Read later, a key keeps the time it came at: a scan stays a scan.
                    if (!key->timestamp()) key->setTimestamp(quint64(RegisterScanDetector::now()));
                    held_.push_back({std::shared_ptr<QKeyEvent>(key), toHeldFor ? heldFor_ : nullptr, {}});
                    if (holding_) heldQuiet_->start();
                    return true;
                }
                if (isGone(handle) && productField_) {
                    const std::unique_ptr<QEvent> key(event->clone());
                    QApplication::sendEvent(productField_, key.get());
                    return true;
                }
                // Typed as the modal window came up, before it had the keyboard: its key.
                if (isUnderModal(handle)) {
                    const std::unique_ptr<QEvent> key(event->clone());
                    QApplication::sendEvent(linkedTo_, key.get());
                    return true;
                }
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

bool RegisterScreen::watchKey(QWidget* w, const QKeyEvent& key) {
    if (isModifierKey(key.key())) return false;
    const qint64 ms = key.timestamp() ? qint64(key.timestamp()) : RegisterScanDetector::now();
    lastKeyMs_ = ms;
    ++keysWatched_;
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key.text();
    const bool printable = plain && !text.isEmpty() && text.at(0).isPrint();
    const Key before = lastKey_;
    lastKey_ = {key.key(), key.modifiers().testFlag(Qt::KeypadModifier), ms, keysWatched_, printable};
    if (w != productField_) heldPlus_ = false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        const std::optional<QString> code = scans_.returned(ms);
        if (!code) {
            run_.clear();
            return false;
        }
        // Every widget the scan reached gets back what it held before it: a command typed
        // into the product field goes, and the scan is a product, never the command's number.
        for (const auto& [widget, restore] : run_)
            if (widget) restore();
        run_.clear();
        std::vector<qint64> times = scans_.scanTimes();
        // A code scanned just before, whose Return the window system dropped, still in the product
        // field: read with this one, as the two codes that ran together.
        if (RegisterScanDetector::Run unended = scans_.takeUnended();
            !unended.text.isEmpty() && productField_->text().endsWith(unended.text)) {
            unended.times.insert(unended.times.end(), times.begin(), times.end());
            takeScan(unended.text + *code, true, std::move(unended.times));
            return true;
        }
        takeScan(*code, runWhole_, std::move(times));
        return true;
    }
    // The booking key is the cashier's, booked or refused in a tender field, or pressed again
    // into the product field as the sale went: no code's head.
    const bool booking = RegisterTenderRules::action(text) == RegisterTenderRules::KeyAction::Book;
    const bool inTender = qobject_cast<EFnumINT*>(w) && !(basket_ && basket_->isAncestorOf(w));
    const bool again = w == productField_ && productField_->text().isEmpty() && basket_ &&
                       basket_->basket().count() == 0 && bookingKeyAgain();
    if (printable && booking && (inTender || again)) {
        scans_.interrupted();
        run_.clear();
        return false;
    }
    if (printable) {
        if (scans_.typed(text, ms)) {
            run_.clear();
            runBegan_ = keysWatched_;
            runWhole_ = !(before.printable && ms >= before.ms && ms - before.ms <= kTailGapMs);
        }
        if (std::none_of(run_.begin(), run_.end(), [w](const auto& r) { return r.first == w; })) {
            // A cell the run itself opened (a key typed on the basket) had its text as it opened.
            const bool openedByRun = entry_.field == w && entry_.began >= runBegan_;
            run_.emplace_back(w, restorerOf(w, openedByRun ? std::optional(entry_.text) : std::nullopt));
        }
        return false;
    }
    scans_.interrupted();
    run_.clear();
    return false;
}

void RegisterScreen::takeScan(const QString& code, bool whole, std::vector<qint64> times) {
    if (waiting_ > 0 || QApplication::activeModalWidget()) {
        // Read from the held keys, it comes before those still held.
        if (readingHeld_)
            whenQuiet([this, code, whole, times, sale = sale_] {
                if (sale != sale_) {
                    kept_.append({code, sale, whole, times});
                    return;
                }
                const QScopedValueRollback now(lookingNow_, true);
                ringScan(code, whole, times);
            });
        // Typed into a print's dialog: read in its place among the keys the print holds, in the
        // sale the keys before it leave on the screen.
        else if (printing_ > 0 && (!heldFor_ || heldFor_ == this))
            held_.push_back({nullptr, nullptr, [this, code, whole, times] {
                                 if (isVisible()) ringScan(code, whole, times);
                             }});
        else
            kept_.append({code, sale_, whole, std::move(times)});
        if (QWidget* top = QApplication::activeModalWidget()) leaveForScan(top);
        return;
    }
    ringScan(code, whole, times);
}

bool RegisterScreen::bookingKeyAgain() const {
    return bookingKey_.key != 0 && lastKey_.index == bookingKey_.index + 1 &&
           lastKey_.key == bookingKey_.key && lastKey_.keypad == bookingKey_.keypad &&
           lastKey_.ms >= bookingKey_.ms && lastKey_.ms - bookingKey_.ms <= kBookingKeyAgainMs;
}

void RegisterScreen::ringScan(const QString& code, bool whole, const std::vector<qint64>& times) {
    entry_ = {};
    basket_->endEdit();
    productField_->setFocus();
    productField_->setText(code);
    const QScopedValueRollback scanning(ringingScan_, true);
    const QScopedValueRollback asScanned(ringingWhole_, whole);
    const QScopedValueRollback paced(ringingTimes_, times);
    productField_->keyDown(QString(QChar(13)));
}

RegisterCommand RegisterScreen::command(const QString& text, const QString& key,
                                        RegisterCommand::Keys keys) const {
    if (!ringingScan_ || !QUBRAisReturnKey(key)) return RegisterCommand::parse(text, key, keys);
    RegisterCommand c;
    c.kind = RegisterCommand::Kind::Search;
    c.searchText = text;
    // A printed command barcode, scanned whole, is the command it prints. A quantity with no
    // product to change is none: the 「+」 came with the code (the booking key typed just before
    // it), which is the product.
    if (ringingWhole_)
        if (const RegisterCommand typed = RegisterCommand::parse(text, key, keys);
            typed.kind != RegisterCommand::Kind::Search) {
            if (typed.kind != RegisterCommand::Kind::SetQuantity || !basket_ || basket_->basket().hasProducts())
                return typed;
            c.searchText = QUBRAtrimAll(text).mid(1);
        }
    return c;
}

void RegisterScreen::ringKeptScans() {
    // Kept scans came after the held keys.
    if (!held_.empty()) return;
    QString refused;
    while (waiting_ == 0 && !QApplication::activeModalWidget() && !kept_.isEmpty()) {
        const Kept k = kept_.takeFirst();
        if (k.sale == sale_)
            ringScan(k.code, k.whole, k.times);
        else
            refused += QStringLiteral("「%1」").arg(k.code);
    }
    if (refused.isEmpty()) return;
    QUBRAseam::beep();
    showNotice(refused + QStringLiteral("を読み直してください"));
    focusProduct();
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

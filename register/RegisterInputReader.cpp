#include "register/RegisterInputReader.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

#include "lib/QUBRAtext.h"
#include "register/RegisterTenderRules.h"

namespace {

// A key that begins the number of a command: a digit, or the minus sign, full-width alike.
bool beginsNumber(const QString& key) {
    const QString k = QUBRAzenToHan(key);
    return k.size() == 1 && ((k[0] >= u'0' && k[0] <= u'9') || k[0] == u'-');
}

bool isBookingKey(const QString& text) {
    return RegisterTenderRules::action(text) == RegisterTenderRules::KeyAction::Book;
}

}  // namespace

bool RegisterInputReader::Key::isModifier() const {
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

bool RegisterInputReader::Key::typing() const {
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty() &&
           text.at(0).isPrint();
}

bool RegisterInputReader::Key::edits() const {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

bool RegisterInputReader::Handed::is(const Key& k) const {
    // Its time is left out: a key rebuilt from one that carried none is given the clock's.
    return k.key == key.key && k.modifiers == key.modifiers && k.text == key.text &&
           k.autoRepeat == key.autoRepeat && k.nativeScanCode == key.nativeScanCode;
}

void RegisterInputReader::handOn(const Key& key, bool person, bool toWindow,
                                 const std::function<void()>& hand) {
    // Kept for the key handed on in turn by a window that this one opens, and put back after it.
    const QScopedValueRollback handing(handed_, std::optional<Handed>(Handed{key, person, !toWindow, false}));
    hand();
}

bool RegisterInputReader::arrive(const Key& key, const Sent& sent) {
    // A held key on its way to its place (the dialog it was typed for, the window whose turn it
    // is) is that place's now, never held again: the first key to come while it is handed on.
    if (handed_ && !handed_->arrived) {
        handed_->arrived = true;
        return false;
    }
    // While a print runs, and while the keys coming as it ended are sorted: held, sorted by bursts.
    // A dialog of the print takes its keys once it has the keyboard; before, the window system
    // still sends them the window under it, which the register has linked under the dialog.
    const bool printSource = printFrom_ && sent.window == printFrom_;
    const bool printHolds =
        printing_ > 0 && (sent.screen || sent.gone || sent.underModal || printSource || sent.modalItself);
    const bool keysOwner = keysOwner_ && sent.window == keysOwner_;
    const bool tail = printTail_ && (sent.screen || sent.gone || keysOwner);
    if (printHolds || tail) {
        holdPrintKey(key, sent);
        return true;
    }
    // Typed ahead while keys typed before them still wait to be read into the sale, behind a window
    // of the register's that came up meanwhile (a look-up the keys made wait for them to stop):
    // the sale's too, behind them, not that window's. So are the keys sent the register under it
    // before it had the keyboard, and the characters and the keys correcting them that go on at a
    // person's pace from there once it has it; a Return is the person's answer to it.
    const bool aheadPace = key.ms >= lastHeldMs_ && key.ms - lastHeldMs_ <= kTypedAheadMs;
    const bool typedAhead = reading_ && !queue_.empty() &&
                            ((sent.underModal && (sent.screen || keysOwner)) ||
                             (sent.modalItself && (key.typing() || key.edits()) && aheadPace));
    if (typedAhead) {
        queue_.push_back({key, keysOwner ? keysOwner_ : nullptr, {}});
        lastHeldMs_ = key.ms;
        return true;
    }
    // After a booking, and while a look-up waits for the keys to stop: held, in order.
    if ((holding_ || (!queue_.empty() && !reading_)) && (sent.screen || sent.gone || keysOwner)) {
        lastHeldMs_ = key.ms;
        queue_.push_back({key, keysOwner ? keysOwner_ : nullptr, {}});
        if (holding_) host_.startQuiet(Host::Timer::Held);
        return true;
    }
    // Keys the window system had sent a window of the register's before it went (the tender window
    // a 「+」 has just closed, a look-up) are the sale's.
    if (sent.gone) {
        host_.toSale(key, false);
        return true;
    }
    // Typed as the modal window came up, before it had the keyboard: its key.
    if (sent.underModal && sent.modal) {
        host_.toWindow(sent.modal, key);
        return true;
    }
    return false;
}

void RegisterInputReader::holdPrintKey(const Key& key, const Sent& sent) {
    // The window the print runs from (a tender window, modal itself) is none of its dialogs, also
    // once it has ended: the keys sent it are those it gives back to, or the next sale's once it
    // has booked, in their place among the keys held before them.
    QWindow* const dialog = sent.modal && sent.modal != printFrom_ ? sent.modal : nullptr;
    const bool atDialog = dialog && sent.modalItself;
    Held h{key, keysOwner_, {}};
    h.toDialog = atDialog ? dialog : nullptr;
    h.dialogUp = dialog && host_.isUp(dialog) ? dialog : nullptr;
    h.sorted = false;
    // A Return straight after a Return: whichever of the two ended the code before them, one is a
    // person's, and no code: it goes at once to the dialog up, which closes as the person meant.
    if (key.isReturn() && (h.toDialog || h.dialogUp)) {
        const auto before = std::find_if(queue_.rbegin(), queue_.rend(), [](const Held& b) {
            return !b.key || b.sorted || !b.key->isModifier();
        });
        if (before != queue_.rend() && before->key && !before->sorted && before->key->isReturn() &&
            key.ms >= before->key->ms && key.ms - before->key->ms <= RegisterScanDetector::kMaxGapMs) {
            QWindow* to = h.toDialog ? h.toDialog.data() : h.dialogUp.data();
            if (host_.isUp(to)) {
                giveToDialog(to, key, true);
                return;
            }
            // Its dialog gone meanwhile: held for the window under it, in its place.
            h.toDialog = h.dialogUp = nullptr;
        }
    }
    if (!atDialog && isBookingKey(key.text)) h.booking = sent.bookingInTender;
    queue_.push_back(std::move(h));
    // Read again in its place, a held key begins no run with the keys typed meanwhile.
    scans_.interrupted();
    host_.startQuiet(Host::Timer::Print);
    sortPrintKeys(false);
}

void RegisterInputReader::sortPrintKeys(bool quiet) {
    // The bursts among the keys not sorted yet: each key that types or confirms at most the scan
    // gap after the one before (a modifier goes with its burst). A burst is over once a later key
    // came past the gap, or nothing more comes.
    std::vector<size_t> toDialog;
    std::vector<size_t> insideForGone;  // a person's Return inside a code, for a dialog that may have gone
    size_t i = 0;
    while (i < queue_.size()) {
        if (queue_[i].sorted || !queue_[i].key) {
            queue_[i].sorted = true;
            ++i;
            continue;
        }
        size_t end = i;
        qint64 last = -1;
        bool over = false;
        for (; end < queue_.size() && !queue_[end].sorted && queue_[end].key; ++end) {
            const Key& k = *queue_[end].key;
            if (k.isModifier()) continue;
            // A key held down repeats at a scanner's pace: each repeat is a key of its own.
            const bool counts = (k.typing() || k.isReturn()) && !queue_[end].booking && !k.autoRepeat;
            if (last >= 0 && (!counts || k.ms < last || k.ms - last > RegisterScanDetector::kMaxGapMs)) {
                over = true;
                break;
            }
            if (!counts) {  // a key of its own (Tab, Escape, an arrow)
                ++end;
                over = true;
                break;
            }
            last = k.ms;
        }
        if (end < queue_.size()) over = true;  // an action waits after it
        if (!over && !quiet) break;            // still coming
        // The burst's parts between its Returns, and where each of its Returns falls.
        QStringList parts{QString()};
        std::vector<std::vector<qint64>> times(1);  // when each character of each part came
        std::vector<size_t> returns;
        for (size_t n = i; n < end; ++n) {
            const Key& k = *queue_[n].key;
            if (k.isReturn()) {
                returns.push_back(n);
                parts.append(QString());
                times.emplace_back();
            } else if (k.typing()) {
                parts.last() += k.text;
                times.back().insert(times.back().end(), size_t(k.text.size()), k.ms);
            }
        }
        const bool endsWithReturn = !returns.empty() && parts.last().isEmpty();
        if (endsWithReturn) {
            parts.removeLast();
            times.pop_back();
        }
        const auto names = [this](const QString& text) { return host_.names(text); };
        // Where a code scanned straight after another began, that one's Return dropped: no person's
        // Return is read as inside a code across it.
        const RegisterScanDetector::Cuts cuts = RegisterScanDetector::paceCuts(times);
        // A Return that opens a burst ends what a person typed before it: no code goes on across
        // it. Only where the burst was cut as the print ended (the key before it came at a
        // scanner's pace) may a code's head be held before it.
        std::vector<bool> inside;
        if (!returns.empty() && parts.first().isEmpty() && !followsAtScanPace(i)) {
            inside =
                RegisterScanDetector::returnsInsideCodes(parts.mid(1), names, {cuts.begin() + 1, cuts.end()});
            inside.insert(inside.begin(), false);
            // A Shift it carries is that of the scan coming straight after it.
            queue_[returns.front()].insideCode = parts.size() > 1;
        } else {
            inside = RegisterScanDetector::returnsInsideCodes(parts, names, cuts);
        }
        // The codes the burst holds, each its keys from `from` to its Return.
        size_t from = i;
        bool unended = false;  // the last of them is a code with no Return after it
        for (size_t r = 0; r <= returns.size(); ++r) {
            const bool lastPart = r == returns.size();
            if (!lastPart && r < inside.size() && inside[r]) {
                toDialog.push_back(returns[r]);  // a person's Return inside a code
                insideForGone.push_back(returns[r]);
                queue_[returns[r]].insideCode = true;
                continue;
            }
            const size_t to = lastPart ? end : returns[r] + 1;
            QString text;
            for (size_t n = from; n < to; ++n)
                if (queue_[n].key->typing()) text += queue_[n].key->text;
            // Keys as many as a code's at a scanner's pace with no Return after them are a code's
            // whose Return the window system dropped (or that is still coming): the register's.
            const bool scan = text.size() >= RegisterScanDetector::kMinLength;
            // Not a code: each key is the window's it was typed for: a dialog's, a Return sent the
            // register while a dialog was up too; the register's keys stay held for it.
            if (!scan)
                for (size_t n = from; n < to; ++n) {
                    Held& h = queue_[n];
                    h.person = true;
                    if (h.toDialog || (h.dialogUp && h.key->isReturn())) toDialog.push_back(n);
                }
            from = to;
            if (lastPart) {
                unended = scan;
                break;
            }
        }
        // A code whose Return the window system dropped (pressed while a person's Return was down),
        // with nothing after it: ended as the scanner ended it once read into the product field, so
        // that it rings whole and is not left there for the next Return.
        if (quiet && unended && end == queue_.size() && queue_[end - 1].key->typing())
            queue_[end - 1].endsCode = true;
        for (size_t n = i; n < end; ++n) queue_[n].sorted = true;
        i = end;
    }
    // To each its dialog, in order, while that dialog is up. A key whose dialog has gone stays in
    // its place for the window under it; a person's Return found inside a code, which would cut the
    // code there, is told instead.
    std::sort(toDialog.begin(), toDialog.end());
    toDialog.erase(std::unique(toDialog.begin(), toDialog.end()), toDialog.end());
    std::vector<Held> give;
    bool toldReturn = false;
    for (auto n = toDialog.rbegin(); n != toDialog.rend(); ++n) {
        Held& h = queue_[*n];
        QWindow* dialog = h.toDialog ? h.toDialog.data() : h.dialogUp.data();
        if (!dialog || !host_.isUp(dialog)) {
            if (std::find(insideForGone.begin(), insideForGone.end(), *n) == insideForGone.end()) {
                h.toDialog = h.dialogUp = nullptr;
                continue;
            }
            toldReturn = true;
        } else {
            give.insert(give.begin(), h);
        }
        queue_.erase(queue_.begin() + qsizetype(*n));
    }
    for (const Held& h : give) {
        QWindow* dialog = h.toDialog ? h.toDialog.data() : h.dialogUp.data();
        if (host_.isUp(dialog))
            giveToDialog(dialog, *h.key, h.insideCode);
        else
            toldReturn = toldReturn || h.insideCode;
    }
    if (toldReturn) host_.beep();
}

bool RegisterInputReader::followsAtScanPace(size_t at) const {
    const auto counted = [this](size_t n) { return queue_[n].key && !queue_[n].key->isModifier(); };
    while (at < queue_.size() && queue_[at].key && !counted(at)) ++at;
    if (at >= queue_.size() || !queue_[at].key) return false;
    size_t before = at;
    while (before > 0 && queue_[before - 1].key && !counted(before - 1)) --before;
    if (before == 0 || !queue_[before - 1].key) return false;
    const Key& prior = *queue_[before - 1].key;
    const qint64 gap = queue_[at].key->ms - prior.ms;
    return !prior.text.isEmpty() && prior.text.at(0).isPrint() && gap >= 0 &&
           gap <= RegisterScanDetector::kMaxGapMs;
}

void RegisterInputReader::giveToDialog(QWindow* dialog, Key key, bool scansShift) {
    // The window system gives one keyboard's modifiers to every key: a person's Return pressed
    // while a scan held Shift for a capital comes as Shift+Return, which a dialog does not take for
    // its default button.
    if (scansShift) key.modifiers &= ~Qt::ShiftModifier;
    handOn(key, true, true, [&] { host_.toWindow(dialog, key); });
}

RegisterInputReader::Watched RegisterInputReader::watch(const Key& key, const Field& field) {
    Watched w;
    // A held key handed on is taken as its first reading made it: a person's key begins no run,
    // however its time falls among the keys read before it.
    bool person = false;
    if (handed_ && !handed_->watched && handed_->is(key)) {
        handed_->watched = true;
        person = handed_->person;
    }
    if (key.isModifier()) return w;
    const qint64 ms = key.ms;
    lastKeyMs_ = ms;
    ++keysWatched_;
    const bool printable = key.typing();
    const Last before = lastKey_;
    lastKey_ = {key.key, key.modifiers.testFlag(Qt::KeypadModifier), ms, keysWatched_, printable};
    if (field.kind != Field::Kind::Product) heldPlus_ = false;
    if (person) {
        scans_.interrupted();
        w.then = printable ? Watched::Then::Typed : Watched::Then::Pass;
        w.runEnds = true;
        return w;
    }
    if (key.isReturn()) {
        const std::optional<QString> code = scans_.returned(ms);
        if (!code) {
            w.runEnds = true;
            return w;
        }
        w.then = Watched::Then::Scan;
        std::vector<qint64> times = scans_.scanTimes();
        // A code scanned just before, whose Return the window system dropped, still in the product
        // field: read with this one, as the two codes that ran together.
        w.unended = scans_.takeUnended();
        w.scan = {*code, runWhole_, std::move(times)};
        return w;
    }
    // The booking key is the cashier's, booked or refused in a tender field, or pressed again
    // into the product field as the sale went: no code's head.
    const bool again = field.kind == Field::Kind::Product && field.productText.isEmpty() &&
                       field.basketEmpty && bookingKeyAgain();
    if (printable && isBookingKey(key.text) && (field.kind == Field::Kind::Tender || again)) {
        scans_.interrupted();
        w.runEnds = true;
        return w;
    }
    // A key held down repeats at a scanner's pace: typed, and no key of a code.
    if (printable && key.autoRepeat) {
        scans_.interrupted();
        w.runEnds = true;
        return w;
    }
    if (printable) {
        w.then = Watched::Then::Typed;
        if (scans_.typed(key.text, ms)) {
            w.then = Watched::Then::RunBegins;
            runBegan_ = keysWatched_;
            runWhole_ = !(before.printable && ms >= before.ms && ms - before.ms <= kTailGapMs);
        }
        return w;
    }
    scans_.interrupted();
    w.runEnds = true;
    return w;
}

RegisterInputReader::Scan RegisterInputReader::Watched::scanIn(const QString& productText) const {
    if (unended.text.isEmpty() || !productText.endsWith(unended.text)) return scan;
    Scan joined{unended.text + scan.code, true, unended.times};
    joined.times.insert(joined.times.end(), scan.times.begin(), scan.times.end());
    return joined;
}

bool RegisterInputReader::holdsBookingKeyAgain(const QString& key, const Field& field) {
    // The booking key pressed once more as a sale went (keypad + twice): nothing to act on in an
    // empty basket, and never left in the field for a scan or a code typed after it. A 「+」 typed
    // otherwise stays: 「+7」 with no product is a quantity with nothing to change.
    if (field.productText.isEmpty() && field.basketEmpty &&
        (key == QStringLiteral("+") || key == QStringLiteral(" ")) && bookingKeyAgain()) {
        heldPlus_ = key == QStringLiteral("+");
        return true;
    }
    return false;
}

bool RegisterInputReader::takesHeldPlus(const QString& key, const Field& field) {
    // Only a number after it makes it the quantity command after all.
    return std::exchange(heldPlus_, false) && field.productText.isEmpty() && beginsNumber(key);
}

bool RegisterInputReader::bookingKeyAgain() const {
    return bookingKey_.key != 0 && lastKey_.index == bookingKey_.index + 1 &&
           lastKey_.key == bookingKey_.key && lastKey_.keypad == bookingKey_.keypad &&
           lastKey_.ms >= bookingKey_.ms && lastKey_.ms - bookingKey_.ms <= kBookingKeyAgainMs;
}

void RegisterInputReader::clicked() {
    lastKey_ = bookingKey_ = {};
    heldPlus_ = false;
}

void RegisterInputReader::booked() {
    ++sale_;
    bookingKey_ = lastKey_;
    heldPlus_ = false;
    // No run of keys crosses a booking: the keys after it begin the next sale's.
    scans_.interrupted();
    holdAfterBusy();
}

void RegisterInputReader::holdAfterBusy(QWindow* keysOwner) {
    if (keysOwner) keysOwner_ = keysOwner;
    holding_ = true;
    host_.startQuiet(Host::Timer::Held);
}

void RegisterInputReader::printBegins(QWindow* keysOwner, QWindow* from) {
    ++printing_;
    printFrom_ = from;
    if (keysOwner) keysOwner_ = keysOwner;
}

void RegisterInputReader::printEnded(QWindow* keysOwner) {
    // A burst still coming as the print ends is sorted with the keys coming after it, whole.
    sortPrintKeys(false);
    --printing_;
    holdAfterBusy(keysOwner);
    printTail_ = true;
    host_.startQuiet(Host::Timer::Print);
}

void RegisterInputReader::quiet() {
    holding_ = false;
    read();
}

void RegisterInputReader::printQuiet() {
    sortPrintKeys(true);
    if (!printTail_) return;
    printTail_ = false;
    if (printing_ == 0) printFrom_ = nullptr;
    read();
}

void RegisterInputReader::read() {
    // A print holds them until it is done, between its dialogs too, and until the keys that came
    // as it ended are sorted.
    if (holding_ || printing_ > 0 || printTail_) return;
    // Once more while a held key is handed on: only from the event loop of a window that key opened.
    QWindow* const inFront = host_.inFront();
    if (reading_ && !(handingKey_ > 0 && inFront && inFront != frontAsHanded_)) return;
    const QScopedValueRollback reading(reading_, true);
    if (host_.isFree()) openedByKey_ = nullptr;
    // Each as it would have come had the register been free: a scan in them opens its look-up only
    // now, and the keys after it wait here, not in the window system's queue for a window the
    // look-up blocks. A key given to the sale goes where the one before it moved the focus (Return
    // on the empty product field into 現金). A held key that opens a window of the register's (「.」
    // the tender window) hands the keys after it to that window, as they were typed: read again
    // from that window's own event loop once it is up, not after it has gone.
    bool afterSaleKey = false;
    while (!queue_.empty() && !holding_) {
        const Held& front = queue_.front();
        QWindow* back = front.window;
        const bool toWindow = front.key && back && host_.hasKeys(back);
        QWindow* opened = nullptr;
        if (!toWindow && !host_.isFree()) {
            QWindow* const now = front.key && !back ? host_.inFront() : nullptr;
            if (!now || (handingKey_ == 0 && now != openedByKey_) ||
                (handingKey_ > 0 && now == frontAsHanded_))
                break;
            opened = now;
        }
        const Held h = front;
        queue_.erase(queue_.begin());
        if (h.act) {
            h.act();
            afterSaleKey = false;
            continue;
        }
        const bool free = host_.isFree();
        if (!queue_.empty()) host_.readSoon();
        ++handingKey_;
        const QScopedValueRollback handedAt(frontAsHanded_, QPointer<QWindow>(host_.inFront()));
        if (opened || toWindow) {
            handOn(*h.key, h.person, true, [&] { host_.toWindow(opened ? opened : back, *h.key); });
            afterSaleKey = false;
        } else {
            handOn(*h.key, h.person, false, [&] { host_.toSale(*h.key, !afterSaleKey); });
            afterSaleKey = true;
        }
        // Ended with the Return the window system dropped, where it is a code: in the product field.
        if (h.endsCode && host_.productFieldHasKeys()) {
            Key ends;
            ends.key = Qt::Key_Return;
            ends.text = QStringLiteral("\r");
            ends.ms = h.key->ms;
            handOn(ends, false, false, [&] { host_.toSale(ends, false); });
        }
        --handingKey_;
        // Opened by the key and still up, its own event loop not run: the keys after it are its.
        if (free && !host_.isFree()) openedByKey_ = host_.inFront();
    }
    if (queue_.empty() && !holding_) {
        keysOwner_ = nullptr;
        openedByKey_ = nullptr;
        ringKept();
    }
}

void RegisterInputReader::whenQuiet(std::function<void()> act) {
    Held h{std::nullopt, nullptr, std::move(act)};
    // Read from the held keys, it comes before those still held.
    if (reading_)
        queue_.insert(queue_.begin(), std::move(h));
    else
        queue_.push_back(std::move(h));
    holdAfterBusy();
}

void RegisterInputReader::scanned(const Scan& scan) {
    if (!host_.isBusy()) {
        host_.ringScan(scan);
        return;
    }
    if (reading_) {
        // Read from the held keys, it comes before those still held.
        whenQuiet([this, scan, sale = sale_] {
            if (sale != sale_) {
                kept_.append({scan, sale});
                return;
            }
            const QScopedValueRollback now(lookingNow_, true);
            host_.ringScan(scan);
        });
    } else if (printing_ > 0 && (!keysOwner_ || host_.isScreen(keysOwner_))) {
        // Typed into a print's dialog: read in its place among the keys the print holds, in the sale
        // the keys before it leave on the screen.
        queue_.push_back({std::nullopt, nullptr, [this, scan] {
                              if (host_.isShown()) host_.ringScan(scan);
                          }});
    } else {
        keep(scan, sale_);
    }
    host_.giveWayToScan();
}

void RegisterInputReader::keep(const Scan& scan, int sale) {
    kept_.append({scan, sale});
}

void RegisterInputReader::ringKept() {
    // Kept scans came after the held keys.
    if (!queue_.empty()) return;
    QString refused;
    while (!host_.isBusy() && !kept_.isEmpty()) {
        const auto [scan, sale] = kept_.takeFirst();
        if (sale == sale_)
            host_.ringScan(scan);
        else
            refused += QStringLiteral("「%1」").arg(scan.code);
    }
    if (!refused.isEmpty()) host_.tell(refused + QStringLiteral("を読み直してください"));
}

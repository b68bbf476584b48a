/*
 * Asks the user a question in a box with up to three buttons and gives back the number of the one
 * pressed. mainLoop puts the texts into a request for QUBRAseam::ask and hands it the code that
 * shows the box on the user-interface thread. There showAndWait fills in the texts, lets
 * placeMessage size the box, and blocks in runModal until a button's slot has stored its number in
 * returnValue and hidden the window. One shared instance serves successive questions, so each
 * showing sets again the texts, sizes and button states the last one left. Keys come in through
 * the event filter or keyPressEvent and end as button clicks.
 */
#include "lib/QUBRAdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAonGuiThread.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "lib/QUBRAtext.h"

namespace {

// The place given here holds for the smallest box, 400 by 150; placeMessage moves the buttons for
// every message, and for a short one arrives at the same 300, 208 and 116 at height 105.
QPushButton* makeButton(QWidget* parent, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 105, 80, 25);
    // Return belongs to the right-hand button alone, wherever the focus is.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

QUBRAdialog::QUBRAdialog() : QUBRAdialog(Kind::Dialog) {}

QUBRAdialog::QUBRAdialog(Kind kind)
    : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind_(kind) {
    setWindowTitle(QStringLiteral("確認"));
    setFixedSize(400, 150);

    PByes = makeButton(this, QStringLiteral("はい"), 300);
    PBno = makeButton(this, QStringLiteral("いいえ"), 208);
    PBcancel = makeButton(this, QStringLiteral("やめる"), 116);

    EFmessage = new QPlainTextEdit(this);
    EFmessage->setGeometry(20, 14, 360, 79);
    EFmessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EFmessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmessage->setFrameShape(QFrame::StyledPanel);
    EFmessage->setTabChangesFocus(true);
    QPalette fieldColours = EFmessage->palette();
    fieldColours.setColor(QPalette::Base, Qt::white);
    fieldColours.setColor(QPalette::Text, Qt::black);
    EFmessage->setPalette(fieldColours);
    // Text typed into the field of a Dialog is not read by mainLoop, and the next message replaces
    // it.
    EFmessage->setReadOnly(kind == Kind::Sheet);

    STmessage = new QLabel(this);
    STmessage->resize(360, 79);
    STmessage->setTextFormat(Qt::PlainText);
    STmessage->setWordWrap(true);
    STmessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette labelColours = STmessage->palette();
    labelColours.setColor(QPalette::WindowText, Qt::black);
    STmessage->setPalette(labelColours);

    if (kind == Kind::Dialog) {
        setTabOrder(EFmessage, PByes);
        setTabOrder(PByes, PBno);
        setTabOrder(PBno, PBcancel);
    } else {
        setTabOrder(PByes, PBno);
        setTabOrder(PBno, PBcancel);
        setTabOrder(PBcancel, EFmessage);
    }

    connect(PByes, &QPushButton::clicked, this, &QUBRAdialog::PByes_Action);
    connect(PBno, &QPushButton::clicked, this, &QUBRAdialog::PBno_Action);
    connect(PBcancel, &QPushButton::clicked, this, &QUBRAdialog::PBcancel_Action);

    // Return and Escape keep their meaning whichever control holds the focus.
    for (QWidget* child : {static_cast<QWidget*>(PByes), static_cast<QWidget*>(PBno),
                           static_cast<QWidget*>(PBcancel), static_cast<QWidget*>(EFmessage)})
        child->installEventFilter(this);
}

QUBRAdialog::~QUBRAdialog() = default;

QUBRAdialog& QUBRAdialog::shared() {
    // The QPointer turns null if the instance is destroyed, so the next call makes another instead
    // of handing out a dangling reference.
    static QPointer<QUBRAdialog> instance;  // touched on the user-interface thread only
    QUBRAdialog* result = nullptr;
    QUBRArunOnGuiThread([&] {
        if (!instance) instance = new QUBRAdialog;
        result = instance;
    });
    return *result;
}

// The caller owns the new box; mainLoop keeps it in a unique_ptr for one question.
QUBRAdialog* QUBRAdialog::makeFresh() const {
    return new QUBRAdialog;
}

void QUBRAdialog::PByes_Action() {
    // Stored before hide(), so the answer is in place when the wait ends and showAndWait reads it.
    returnValue = 1;
    hide();
}

void QUBRAdialog::PBno_Action() {
    returnValue = 2;
    hide();
}

void QUBRAdialog::PBcancel_Action() {
    returnValue = 3;
    hide();
}

// Returns 1, 2 or 3 for the yes, no or cancel button, and 0 when the wait itself failed. `escape`
// names the button Escape presses in the same numbering: 0 becomes 3 if there is a cancel caption,
// and otherwise stays 0, which leaves Escape without effect.
int QUBRAdialog::mainLoop(const QString& title, const QString& message, const QString& yes, const QString& no,
                          const QString& cancel, int escape) {
    if (escape == 0 && !QUBRAisBlank(cancel)) escape = 3;
    QUBRAdialogRequest request{QUBRAdialogKind::LibraryDialog, title, message, {yes, no, cancel}, {}};
    request.escape = escape;
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        QUBRAdialogAnswer shown;
        QUBRArunOnGuiThread([&] {
            // A question can arrive while this box still waits for an answer. Showing it here
            // would overwrite the waiting question's texts, escape_ and returnValue, so it gets a
            // box of its own.
            if (!isInModalWait()) {
                shown.button = showAndWait(title, message, yes, no, cancel, escape);
            } else {
                const std::unique_ptr<QUBRAdialog> fresh(makeFresh());
                shown.button = fresh->showAndWait(title, message, yes, no, cancel, escape);
            }
        });
        return shown;
    });
    return answer.button;
}

int QUBRAdialog::showAndWait(const QString& title, const QString& message, const QString& yes,
                             const QString& no, const QString& cancel, int escape) {
    escape_ = escape;
    setWindowTitle(QUBRAisBlank(title) ? QStringLiteral("メッセージ") : title);

    // Messages break their lines with CR, as the program's texts always have; the label
    // breaks only at LF.
    QString shownText = QUBRAisBlank(message) ? QStringLiteral("選択してください") : message;
    // CR LF goes first: replacing single CRs before it would turn one line break into two.
    shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Both controls get the text, as placeMessage decides only afterwards which of them is
    // visible.
    EFmessage->setPlainText(shownText);
    STmessage->setText(shownText);

    placeMessage(shownText);

    // This button is shown even without a caption of its own, so the box can always be answered;
    // the other two go when theirs is blank.
    PByes->setText(QUBRAisBlank(yes) ? QStringLiteral("はい") : yes);
    PByes->show();
    if (QUBRAisBlank(no)) {
        PBno->hide();
    } else {
        PBno->show();
        PBno->setText(no);
        PBno->setEnabled(true);
    }
    if (QUBRAisBlank(cancel)) {
        PBcancel->hide();
    } else {
        PBcancel->show();
        PBcancel->setText(cancel);
        PBcancel->setEnabled(true);
    }

    // Shown over the window that asks, without making it the owner of the shared instance;
    // placed anew each time, over the window in front now.
    if (QWidget* asking = QUBRAfrontWindow(this); asking && asking->windowHandle()) {
        // The native window must exist before windowHandle() has anything to return, and a box not
        // yet shown may have none.
        create();
        windowHandle()->setTransientParent(asking->windowHandle());
    }
    if (!isVisible()) setAttribute(Qt::WA_Moved, false);

    setFocus(Qt::OtherFocusReason);  // the window itself, no control
    // 0 is no button's number, so a caller testing for one answer, as initialiseEmptyFileAsked
    // does for 2, takes a failed wait as not given.
    if (runModal() < 0) return 0;
    return returnValue;
}

void QUBRAdialog::placeMessage(const QString& text) {
    // The box grows until the label holds the message wrapped: taller, and wider for a word
    // too long to wrap, as far as the screen leaves room. Only a message even that room
    // cannot hold goes to the scrolling field, as large as the room.
    constexpr int kMargin = 20, kTop = 14, kTextWidth = 360, kTextHeight = 79, kBelowText = 57;
    const QWidget* asking = QApplication::activeWindow();
    const QRect room = screenAreaOf(asking ? asking->frameGeometry() : frameGeometry()).available;
    // On a screen with 1920 by 1040 available, the text may take up to 1800 by 889; on a tiny one
    // the limits stay at 360 by 79, which also keeps the bounds of the clamp below in order.
    const int widest = std::max(kTextWidth, room.width() - 80 - 2 * kMargin);
    const int tallest = std::max(kTextHeight, room.height() - 80 - kTop - kBelowText);
    const auto wrapped = [&](int width) {
        // The height given is practically unlimited, so only the width shapes the result; a word
        // that cannot wrap makes the rectangle come back wider than asked.
        return STmessage->fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20),
                                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    };
    QRect needed = wrapped(kTextWidth);
    int width = kTextWidth;
    if (needed.width() > width) {
        width = std::min(widest, needed.width());
        // Measured again because wider lines may need less height.
        needed = wrapped(width);
    }
    const bool inLabel = needed.width() <= width && needed.height() <= tallest;
    const int height = std::clamp(needed.height(), kTextHeight, tallest);
    const QRect place(kMargin, kTop, width, height);
    // Text 360 by 300 gives a box of 400 by 371. The size is set before the buttons move, as their
    // places are taken from width().
    setFixedSize(width + 2 * kMargin, kTop + height + kBelowText);
    STmessage->setGeometry(place);
    EFmessage->setGeometry(place);
    STmessage->setVisible(inLabel);
    EFmessage->setVisible(!inLabel);
    // The buttons keep their places from the box's right and bottom edges.
    const int buttonsTop = kTop + height + 12;
    // The 57 below the text are 12 of gap, 25 of button and 20 of margin.
    PByes->move(this->width() - 100, buttonsTop);
    PBno->move(this->width() - 192, buttonsTop);
    PBcancel->move(this->width() - 284, buttonsTop);
}

// True means the key is used up. Escape counts as used even when its button is hidden, disabled or
// not set, so it goes no further.
bool QUBRAdialog::handleKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PByes->click();
            return true;
        case Qt::Key_Escape:
            if (QPushButton* answers = escape_ == 1   ? PByes
                                       : escape_ == 2 ? PBno
                                       : escape_ == 3 ? PBcancel
                                                      : nullptr;
                answers && !answers->isHidden() && answers->isEnabled())
                answers->click();
            return true;
        default:
            return false;
    }
}

bool QUBRAdialog::eventFilter(QObject* watched, QEvent* event) {
    // Filtered before the child sees it: the text field would otherwise take Return for itself.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QUBRAwindow::eventFilter(watched, event);
}

void QUBRAdialog::keyPressEvent(QKeyEvent* event) {
    // Reached when the window itself has the focus, as showAndWait leaves it; the filter watches
    // only the children.
    if (handleKey(event)) return;
    QUBRAwindow::keyPressEvent(event);
}

void QUBRAdialog::closeEvent(QCloseEvent* event) {
    // No close box: the buttons are the only way out while the dialog waits.
    if (isInModalWait()) {
        event->ignore();
        return;
    }
    QUBRAwindow::closeEvent(event);
}

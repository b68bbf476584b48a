/*
 * Puts the addresses in a list, shows it modally and hands back the text of the chosen row.
 * mainLoop() fills the rows and sits in runModal() while the key, double-click and button handlers
 * decide. Each of them sets returnString first and then hides the window, and an empty
 * returnString stands for a cancelled look-up. The exchange goes through QUBRAseam::ask(), so the
 * result is taken from its answer and not from the member.
 */
#include "lib/WqubraZIPselect.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"

// The window is only hidden after a look-up, not deleted, so the same instance is used again; the
// guarded pointer makes a new one if it has been destroyed.
WqubraZIPselect& WqubraZIPselect::shared() {
    static QPointer<WqubraZIPselect> instance;
    if (!instance) instance = new WqubraZIPselect;
    return *instance;
}

WqubraZIPselect::WqubraZIPselect()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("取引先検索"));
    setFixedSize(500, 176);

    LBlist_ = new QUBRAlistBox(this);
    LBlist_->setGeometry(20, 14, 460, 110);
    LBlist_->setColumnCount(1);
    LBlist_->setColumnWidths(QStringLiteral("500"));
    LBlist_->setHasHeading(false);
    LBlist_->setDefaultRowHeight(20);
    LBlist_->setKeyDownHandler([this](const QString& key) { return LBlist_KeyDown(key); });
    connect(LBlist_, &QUBRAlistBox::DoubleClick, this, &WqubraZIPselect::LBlist_DoubleClick);

    StaticText2_ =
        new QLabel(QStringLiteral("※決定は「ENTER」またはダブルクリック，中止は「ESC」でも可能です"), this);
    StaticText2_->setGeometry(20, 136, 350, 20);
    QUBRAsetScreenFont(StaticText2_, 10);
    StaticText2_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    PBcancel_ = new QPushButton(QStringLiteral("中止"), this);
    PBcancel_->setGeometry(400, 136, 80, 20);
    // Enter means choosing the row here, so the cancel button must not act as a default button
    // that takes it.
    PBcancel_->setAutoDefault(false);
    PBcancel_->setDefault(false);
    connect(PBcancel_, &QPushButton::clicked, this, &WqubraZIPselect::PBcancel_Action);
}

// "A\tB" gives two rows. An empty list still gives one blank row, and choosing that returns an
// empty string, the same as cancelling.
QString WqubraZIPselect::mainLoop(const QString& list) {
    const QStringList addresses = list.split(u'\t');
    QUBRAdialogRequest request{QUBRAdialogKind::Choice, windowTitle(), QString(), addresses, {}};
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        // The instance is reused, so the previous look-up's address would otherwise be returned if
        // this one ended without a choice.
        returnString.clear();
        LBlist_->DeleteAllRows();
        for (const QString& a : addresses) {
            const int row = LBlist_->AddRow(a);
            LBlist_->setCellAlignment(row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // With the first row selected and the list focused, Enter takes the first address at once.
        LBlist_->setListIndex(0);
        LBlist_->setFocus();
        runModal();
        LBlist_->DeleteAllRows();
        QUBRAdialogAnswer a;
        a.path = returnString;
        a.accepted = !returnString.isEmpty();
        return a;
    });
    return answer.path;
}

// Shared by Enter and double-click. The cell is copied before hiding, since mainLoop() deletes the
// rows once runModal() returns.
void WqubraZIPselect::choose() {
    const int row = LBlist_->ListIndex();
    if (row < 0) return;  // nothing chosen yet: the look-up goes on
    returnString = LBlist_->Cell(row, 0);
    hide();
}

// Only the first character counts: 27 cancels, 13 and 3 both choose. An empty key becomes 0 and
// matches none of them.
bool WqubraZIPselect::LBlist_KeyDown(const QString& key) {
    const char16_t c = key.isEmpty() ? 0 : key[0].unicode();
    if (c == 27) {
        returnString.clear();
        hide();
    } else if (c == 13 || c == 3) {
        choose();
    }
    return false;
}

void WqubraZIPselect::LBlist_DoubleClick() {
    choose();
}

// Clearing before hiding is what makes mainLoop() report the answer as not accepted.
void WqubraZIPselect::PBcancel_Action() {
    returnString.clear();
    hide();
}

void WqubraZIPselect::keyPressEvent(QKeyEvent* event) {
    // Escape on the button ends the look-up as well, as it does in the list.
    if (event->key() == Qt::Key_Escape) {
        PBcancel_Action();
        return;
    }
    QUBRAwindow::keyPressEvent(event);
}

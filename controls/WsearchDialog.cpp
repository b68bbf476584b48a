#include "controls/WsearchDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"

WsearchDialog::WsearchDialog(const QString& title, QUBRAlistBox* list, const QString& helpText,
                             bool cancelButton)
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), LBlist_(list) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    LBlist_->setParent(this);
    LBlist_->setKeyDownHandler([this](const QString& key) { return LBlist_KeyDown(key); });
    connect(LBlist_, &QUBRAlistBox::DoubleClick, this, &WsearchDialog::LBlist_DoubleClick);
    connect(LBlist_, &QUBRAlistBox::Change, this, &WsearchDialog::LBlist_Change);

    help_ = new QLabel(helpText, this);
    QUBRAsetScreenFont(help_, 10);
    help_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    STselectedInfo_ = new QLabel(QStringLiteral("-"), this);
    QUBRAsetScreenFont(STselectedInfo_, 10);

    if (cancelButton) {
        PBcancel_ = new QPushButton(QStringLiteral("中止"), this);
        PBcancel_->setAutoDefault(false);
        PBcancel_->setDefault(false);
        PBcancel_->setFocusPolicy(Qt::ClickFocus);
        connect(PBcancel_, &QPushButton::clicked, this, &WsearchDialog::PBcancel_Action);
    }
}

namespace {

WsearchDialog::QuietWhenNothing* quiet = nullptr;

}  // namespace

WsearchDialog::QuietWhenNothing::QuietWhenNothing() : outer_(quiet) {
    quiet = this;
}

WsearchDialog::QuietWhenNothing::~QuietWhenNothing() {
    quiet = outer_;
}

int WsearchDialog::finishLookUp(int loaded) {
    returnU_CODE = loaded;
    STselectedInfo_->setText(QStringLiteral("-"));  // a shared dialog shows nothing of its last look-up
    if (quiet && returnU_CODE < 1 && LBlist_->ListCount() == 0) {
        quiet->nothing_ = true;
        close();
        return 0;
    }
    if (returnU_CODE < 1) {
        // A single hit is the choice Return takes. Otherwise, with no row highlighted no row is
        // current either: the list would frame its first row when it takes the focus, which
        // looks like a choice that Return does not take.
        if (LBlist_->ListCount() == 1 && LBlist_->ListIndex() < 0) {
            LBlist_->setListIndex(0);
            LBlist_->setCurrentIndex(LBlist_->model()->index(0, 1));
        }
        if (LBlist_->ListIndex() < 0) LBlist_->setCurrentIndex(QModelIndex());
        QStringList texts;
        for (int r = 0; r < LBlist_->ListCount(); ++r) texts << LBlist_->Cell(r, 1);
        const QUBRAdialogRequest request{QUBRAdialogKind::Choice, windowTitle(), QString(), texts, {}};
        bool shown = false;
        const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [this, &shown] {
            shown = true;
            runModal();
            QUBRAdialogAnswer a;
            a.accepted = returnU_CODE >= 0;
            return a;
        });
        if (!shown) {
            const qsizetype at = texts.indexOf(answer.path);
            if (answer.path.isEmpty())
                returnU_CODE = -1;
            else
                returnU_CODE = at < 0 ? 0 : LBlist_->Cell(int(at), 0).toInt();
        }
    }
    close();
    return returnU_CODE;
}

void WsearchDialog::LBlist_Change() {
    const int row = LBlist_->ListIndex();
    if (row < 0) {
        returnU_CODE = 0;
        STselectedInfo_->setText(QStringLiteral("【未選択】"));
        return;
    }
    returnU_CODE = LBlist_->Cell(row, 0).toInt();  // not a number: 0
    STselectedInfo_->setText(QStringLiteral("【") + LBlist_->Cell(row, 1) + QStringLiteral("】"));
}

void WsearchDialog::LBlist_DoubleClick() {
    // A double click on no row chooses nothing and leaves the look-up open.
    if (LBlist_->ListIndex() < 0) return;
    hide();
}

bool WsearchDialog::LBlist_KeyDown(const QString& key) {
    const char16_t c = key.isEmpty() ? 0 : key[0].unicode();
    if ((c == 30 || c == 31) && LBlist_->ListCount() > 0) {
        // The arrows move the highlight row by row, from no highlight to the first row.
        const int now = LBlist_->ListIndex();
        const int next = now < 0 ? 0 : std::clamp(now + (c == 31 ? 1 : -1), 0, LBlist_->ListCount() - 1);
        LBlist_->setListIndex(next);
        LBlist_->LIBscrollTo(next);
        return true;
    }
    if (c == 27) {
        returnU_CODE = -1;
        hide();
    } else if (c == 13 || c == 3) {
        hide();  // the highlighted row, or with none highlighted no choice (0)
    }
    return false;
}

void WsearchDialog::PBcancel_Action() {
    returnU_CODE = -1;
    hide();
}

void WsearchDialog::closeEvent(QCloseEvent* event) {
    // The program's own close (once a choice has ended the look-up) comes through close().
    if (event->spontaneous()) returnU_CODE = -1;
    QUBRAwindow::closeEvent(event);
}

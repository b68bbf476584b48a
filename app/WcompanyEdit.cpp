/*
 * Builds and runs the modal editor for one company entry and answers with one TAB-separated line.
 * startEdit fills the fields and waits; "決定" and "中止" end the wait by hiding the window, and
 * FLGcancel tells startEdit which of them it was. Bdone_Action checks the input and, for a local
 * entry, has takeDataFolder settle the folder before it lets the window go. startLocation_ carries
 * the location given at the start over to that step, so that only a changed one is looked at on
 * disk.
 */
#include "app/WcompanyEdit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CompanyDataFolder.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAqtJapanese.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

namespace {

QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 69, 20);
    // Return and Escape belong to "決定" and "中止" alone, wherever the focus is.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

bool holdsLineBreakOrTab(const QString& text) {
    return text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace

// CustomizeWindowHint turns the default title bar controls off, so the title hint leaves a bar
// without a close box.
WcompanyEdit::WcompanyEdit()
    : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("会社編集"));
    setFixedSize(530, 160);

    StaticText1 = makeLabel(this, QStringLiteral("会社名"), QRect(20, 14, 65, 20), Qt::AlignRight);
    EFcompName = new QLineEdit(this);
    EFcompName->setGeometry(97, 11, 308, 22);
    RBsel1 = new QRadioButton(QStringLiteral("単独利用"), this);
    RBsel1->setGeometry(97, 44, 91, 20);
    RBsel2 = new QRadioButton(QStringLiteral("複数利用"), this);
    RBsel2->setGeometry(194, 44, 100, 20);
    auto* group = new QButtonGroup(this);
    group->addButton(RBsel1);
    group->addButton(RBsel2);
    RBsel1->setChecked(true);
    StaticText2 = makeLabel(this, QStringLiteral("データ場所"), QRect(20, 77, 65, 20), Qt::AlignRight);
    EFfilePath = new QLineEdit(this);
    EFfilePath->setGeometry(97, 76, 227, 22);
    Bselect = makeButton(this, QStringLiteral("参照"), 336, 79);
    Bdone = makeButton(this, QStringLiteral("決定"), 443, 12);
    Bcancel = makeButton(this, QStringLiteral("中止"), 443, 41);
    StaticText3 = makeLabel(
        this,
        QStringLiteral("【単独利用】の場合はデータファイルの位置を，\n"
                       "【複数利用】の場合はデータベースサーバーの IP アドレスとDB番号を記入してください。"),
        QRect(97, 109, 415, 31), Qt::AlignLeft);
    StaticText3->setWordWrap(true);
    // Its second line is wider than the label at 12 and would wrap into a third line the
    // label cannot show: both lines at 10 hold.
    QUBRAsetScreenFont(StaticText3, 10);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(EFcompName, RBsel1);
    setTabOrder(RBsel1, RBsel2);
    setTabOrder(RBsel2, EFfilePath);
    setTabOrder(EFfilePath, Bselect);
    setTabOrder(Bselect, Bdone);
    setTabOrder(Bdone, Bcancel);

    connect(RBsel1, &QRadioButton::clicked, this, &WcompanyEdit::RBsel1_Action);
    connect(RBsel2, &QRadioButton::clicked, this, &WcompanyEdit::RBsel2_Action);
    connect(Bselect, &QPushButton::clicked, this, &WcompanyEdit::Bselect_Action);
    connect(Bdone, &QPushButton::clicked, this, &WcompanyEdit::Bdone_Action);
    connect(Bcancel, &QPushButton::clicked, this, &WcompanyEdit::Bcancel_Action);
}

WcompanyEdit& WcompanyEdit::shared() {
    // QPointer reads as null once the window is destroyed, so the next call makes a new one
    // instead of returning a dangling reference.
    static QPointer<WcompanyEdit> instance;
    if (!instance) instance = new WcompanyEdit;
    return *instance;
}

QString WcompanyEdit::startEdit(const QString& name, const QString& location, bool multiUser) {
    // The shared window holds one edit at a time: a call during the wait gets the empty answer and
    // leaves the fields of the running edit alone.
    if (isInModalWait()) return QString();
    EFcompName->setText(name);
    EFcompName->setFocus(Qt::OtherFocusReason);
    // setChecked does not emit clicked, so the RBsel slots do not run here and Bselect has to be
    // set separately below.
    RBsel1->setChecked(!multiUser);
    RBsel2->setChecked(multiUser);
    Bselect->setEnabled(!multiUser);
    EFfilePath->setText(location);
    // Kept exactly as given, because takeDataFolder compares it with the field's text as a plain
    // string.
    startLocation_ = location;

    FLGcancel = true;  // a wait that ends any other way is no edit
    if (runModal() < 0 || FLGcancel) return QString();

    const QString tab = QStringLiteral("\t");
    if (RBsel2->isChecked()) {
        // host:number, spaces of both widths removed
        const QStringList parts = QUBRAtrimAll(EFfilePath->text()).split(u':');
        // value() gives an empty text for a part that is not there: "host:5" ends in "host", "1",
        // "5", while "host" alone leaves the number field empty.
        return EFcompName->text() + tab + parts.value(0) + tab + QStringLiteral("1") + tab + parts.value(1);
    }
    // The last TAB keeps the answer at four fields; a local entry has an empty number.
    return EFcompName->text() + tab + EFfilePath->text() + tab + QStringLiteral("0") + tab;
}

void WcompanyEdit::RBsel1_Action() {
    Bselect->setEnabled(true);
}

void WcompanyEdit::RBsel2_Action() {
    Bselect->setEnabled(false);
}

void WcompanyEdit::Bselect_Action() {
    // When the chooser is cancelled the present text comes back, so the field stays as it was.
    EFfilePath->setText(getFolderName(EFfilePath->text()));
}

void WcompanyEdit::Bdone_Action() {
    const QString name = EFcompName->text();
    const QString location = EFfilePath->text();
    if (name.isEmpty() || location.isEmpty()) {
        QUBRAseam::beep();
        return;
    }
    // The company list has one line per company and TAB between its fields.
    if (holdsLineBreakOrTab(name) || holdsLineBreakOrTab(location)) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("会社名とデータ場所にはタブや改行を入れることはできません。"));
        return;
    }
    if (RBsel2->isChecked()) {
        // The host is what stands before the first colon once spaces are gone: ":5" is refused.
        if (QUBRAtrimAll(location).section(u':', 0, 0).isEmpty()) {
            QUBRAseam::beep();
            QUBRAmsgBox(QStringLiteral(
                "サーバーのホスト名または IP アドレスを入力してください（例 192.168.1.20:1）。"));
            return;
        }
        // The database name carries two digits of the number: only 1 to 99 are whole.
        const QString number = QUBRAtrimAll(location).section(u':', 1, 1);
        bool ok = false;
        const int n = number.toInt(&ok);
        // The number may be left out, so "host" and "host:" pass. "host:0" and "host:100" fail the
        // range, and "host:a" fails toInt.
        if (!number.isEmpty() && (!ok || n < 1 || n > 99)) {
            QUBRAseam::beep();
            QUBRAmsgBox(QStringLiteral("DB番号は 1 から 99 までの数字で入力してください。"));
            return;
        }
    }
    // This step comes last because it can create a folder and rewrite the field; input refused
    // above leaves the disk untouched.
    if (RBsel1->isChecked() && !takeDataFolder()) return;
    // startEdit reads the flag after the wait, so it is cleared before the window is hidden.
    FLGcancel = false;
    hide();
}

bool WcompanyEdit::takeDataFolder() {
    const QString typed = EFfilePath->text();
    // A location left as the list has it is not judged again (its drive may be away for now).
    if (typed == startLocation_) return true;
    const QString folder = CompanyDataFolder::listText(typed);
    // The messages show the path with the system's own separators; the field and the entry keep
    // the "/" form.
    const QString shown = QDir::toNativeSeparators(folder);
    switch (CompanyDataFolder::state(folder)) {
        case CompanyDataFolder::State::Folder:
            break;
        case CompanyDataFolder::State::NotAFolder:
            QUBRAseam::beep();
            QUBRAmsgBox(QStringLiteral("データ場所 %1 はフォルダではなくファイルです。\n"
                                       "データを置くフォルダを指定してください。")
                            .arg(shown));
            return false;
        case CompanyDataFolder::State::Missing:
            // Only answer 1, the "作成する" button, goes on to create the folder; with any other
            // answer the editor stays open and the disk is unchanged.
            if (QUBRAdialog::shared().mainLoop(
                    QStringLiteral("確認"),
                    QStringLiteral("データ場所のフォルダ %1 はありません。\n作成しますか？").arg(shown),
                    QStringLiteral("作成する"), QStringLiteral("中止"), QString()) != 1)
                return false;
            if (!CompanyDataFolder::create(folder)) {
                QUBRAseam::beep();
                QUBRAmsgBox(QStringLiteral("フォルダ %1 を作成できませんでした。\n"
                                           "別の場所を指定してください。")
                                .arg(shown));
                return false;
            }
            break;
    }
    // Reached for a folder that was there and for one just created. startEdit builds its answer
    // from the field, so the cleaned text has to be written back before the window closes.
    EFfilePath->setText(folder);
    return true;
}

void WcompanyEdit::Bcancel_Action() {
    FLGcancel = true;
    hide();
}

// The chooser starts at the given path if that is absolute and exists, otherwise at the settings
// folder. A relative path is passed over even if it exists.
QString WcompanyEdit::getFolderName(const QString& startPath) {
    QString start;
    const QFileInfo item(startPath);
    if (!startPath.isEmpty() && item.isAbsolute() && item.exists()) {
        start = QDir::cleanPath(item.absoluteFilePath());
    } else if (QFileInfo(QUBRAsettingsFolderPath()).isDir()) {
        start = QDir::cleanPath(QUBRAsettingsFolderPath());
    } else {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("指定されたフォルダを開くことができません"));
        return QString();
    }

    const QUBRAdialogRequest request{QUBRAdialogKind::OpenFile,
                                     QStringLiteral("データ場所"),
                                     start,
                                     {QStringLiteral("選択"), QStringLiteral("中止")},
                                     {}};
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        QFileDialog chooser(this);
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        QUBRAjapaneseFileChooser(chooser);
        chooser.setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
        chooser.setLabelText(QFileDialog::Reject, QStringLiteral("中止"));
        // The existing path may be a file; the chooser then opens in the folder that holds it.
        chooser.setDirectory(QFileInfo(start).isDir() ? start : QFileInfo(start).absolutePath());
        QUBRAdialogAnswer a;
        a.accepted = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
        if (a.accepted) a.path = chooser.selectedFiles().constFirst();
        return a;
    });
    // The caller's text goes back without passing through listText, so an unedited location still
    // equals startLocation_ and is not judged again.
    if (!answer.accepted || answer.path.isEmpty()) return startPath;
    return CompanyDataFolder::listText(answer.path);
}

void WcompanyEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // click() takes the same way as the mouse, so the keyboard cannot skip the checks in
            // Bdone_Action.
            Bdone->click();
            return;
        case Qt::Key_Escape:
            Bcancel->click();
            return;
        default:
            QUBRAwindow::keyPressEvent(event);
    }
}

// The slots end the edit with hide(), which sends no close event, so ignoring the event here does
// not hold them up. A close() from elsewhere leaves the editor open.
void WcompanyEdit::closeEvent(QCloseEvent* event) {
    // No close box: "決定" and "中止" end the edit.
    event->ignore();
}

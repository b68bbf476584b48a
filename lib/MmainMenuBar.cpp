/*
 * Builds one shared menu bar with an edit menu and a window menu, and sends a chosen item to where
 * it applies. Edit items act directly on the text widget that has the focus. Window items go
 * through handlers_, where windows register functions under an item's name, and the front window's
 * entry is run. addItem picks between the two paths when the item is made, so a handler registered
 * for an edit item is not run.
 */
#include "lib/MmainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "lib/QUBRAwindowWait.h"

MmainMenuBar::MmainMenuBar() : QMenuBar(nullptr) {
    Constructor();
}

MmainMenuBar& MmainMenuBar::shared() {
    // The QPointer turns null when the bar is deleted, so the next call builds a new one instead
    // of returning a dangling reference.
    static QPointer<MmainMenuBar> instance;
    if (!instance) instance = new MmainMenuBar;
    return *instance;
}

void MmainMenuBar::Constructor() {
    Untitled0();
    Untitled1();
}

void MmainMenuBar::Untitled0() {
    // addItem compares its menu with EditMenu to choose the connection, so EditMenu must be set
    // before the first item is added.
    EditMenu = addMenu(QStringLiteral("編集"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    addItem(EditMenu, "EditUndo", QStringLiteral("元に戻す"), QStringLiteral("Ctrl+Z"));
    addItem(EditMenu, "UntitledMenu1", QStringLiteral("-"), QString());
    addItem(EditMenu, "EditCut", QStringLiteral("カット"), QStringLiteral("Ctrl+X"));
    addItem(EditMenu, "EditCopy", QStringLiteral("コピー"), QStringLiteral("Ctrl+C"));
    addItem(EditMenu, "EditPaste", QStringLiteral("貼り付け"), QStringLiteral("Ctrl+V"));
    addItem(EditMenu, "EditClear", QStringLiteral("削除"), QString());
    addItem(EditMenu, "UntitledMenu0", QStringLiteral("-"), QString());
    addItem(EditMenu, "EditSelectAll", QStringLiteral("すべてを選択"), QStringLiteral("Ctrl+A"));
}

void MmainMenuBar::Untitled1() {
    WindowMenu = addMenu(QStringLiteral("ウインドウ"));
    WindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    QAction* close = addItem(WindowMenu, "CloseWindow", QStringLiteral("閉じる"), QStringLiteral("Ctrl+W"));
    // Live only in the windows that take the command (they add the item to themselves).
    close->setShortcutContext(Qt::WindowShortcut);
}

QAction* MmainMenuBar::addItem(QMenu* menu, const char* name, const QString& caption,
                               const QString& shortcut) {
    QAction* action = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    // item(), the registered handlers and runEditCommand all match on this name; spelled
    // differently in one place, the command does nothing.
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    const QString itemName = action->objectName();
    if (!action->isSeparator()) {
        if (menu == EditMenu)
            connect(action, &QAction::triggered, this, [this, itemName] { runEditCommand(itemName); });
        else
            connect(action, &QAction::triggered, this, [this, itemName] { runItem(itemName); });
    }
    return action;
}

QAction* MmainMenuBar::item(const QString& name) const {
    for (QMenu* menu : {EditMenu, WindowMenu})
        for (QAction* action : menu->actions())
            if (action->objectName() == name) return action;
    return nullptr;
}

void MmainMenuBar::addMenuHandler(QWidget* window, const QString& itemName, std::function<bool()> handler) {
    // Entries whose window is gone are dropped along with an earlier one for the same window and
    // item, so registering again replaces the handler.
    handlers_.removeIf(
        [&](const Handler& h) { return !h.window || (h.window == window && h.item == itemName); });
    handlers_.append({window, itemName, std::move(handler)});
    // Adding the action to the window lets its shortcut fire there.
    if (QAction* action = item(itemName)) window->addAction(action);
}

void MmainMenuBar::closeCommandPresses(QWidget* window, QPushButton* button) {
    // click() does nothing on a disabled button, so disabling it also stops the close command. The
    // button is captured as a bare pointer and must live as long as this entry can run.
    addMenuHandler(window, QStringLiteral("CloseWindow"), [button] {
        button->click();
        return true;
    });
}

void MmainMenuBar::runItem(const QString& name) {
    // A key typed during a wait acts, once handed on, on the window it was typed into.
    QWidget* front = QUBRAwindowWait::keptInputWindow();
    if (!front) front = QApplication::activeWindow();
    if (!front) return;
    for (const Handler& h : handlers_) {
        // Only an entry for the front window itself counts: a dialog in front without one makes
        // the command do nothing, even when the window behind it has one.
        if (h.window == front && h.item == name) {
            const std::function<bool()> run = h.run;  // the handler may register anew
            run();
            return;
        }
    }
}

void MmainMenuBar::runEditCommand(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, or one of another type, the casts give null and the command does
    // nothing.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // QLineEdit::del() without a selection would delete the character after the caret, hence
        // the extra test on EditClear.
        if (name == QLatin1String("EditUndo"))
            line->undo();
        else if (name == QLatin1String("EditCut"))
            line->cut();
        else if (name == QLatin1String("EditCopy"))
            line->copy();
        else if (name == QLatin1String("EditPaste"))
            line->paste();
        else if (name == QLatin1String("EditClear") && line->hasSelectedText())
            line->del();
        else if (name == QLatin1String("EditSelectAll"))
            line->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        // textCursor() returns a copy, but removing text through it changes the document itself;
        // with nothing selected it removes nothing.
        if (name == QLatin1String("EditUndo"))
            plain->undo();
        else if (name == QLatin1String("EditCut"))
            plain->cut();
        else if (name == QLatin1String("EditCopy"))
            plain->copy();
        else if (name == QLatin1String("EditPaste"))
            plain->paste();
        else if (name == QLatin1String("EditClear"))
            plain->textCursor().removeSelectedText();
        else if (name == QLatin1String("EditSelectAll"))
            plain->selectAll();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        // QTextEdit and QPlainTextEdit have no common base with these editing calls, so the
        // commands are spelled out for both.
        if (name == QLatin1String("EditUndo"))
            rich->undo();
        else if (name == QLatin1String("EditCut"))
            rich->cut();
        else if (name == QLatin1String("EditCopy"))
            rich->copy();
        else if (name == QLatin1String("EditPaste"))
            rich->paste();
        else if (name == QLatin1String("EditClear"))
            rich->textCursor().removeSelectedText();
        else if (name == QLatin1String("EditSelectAll"))
            rich->selectAll();
    }
}

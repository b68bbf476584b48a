#pragma once

#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPushButton;

// The application's one menu bar: the edit menu "編集" with the standard text
// commands (undo, cut, copy, paste, delete, select all) for the focused field, and
// the window menu "ウインドウ" with "閉じる" (Ctrl+W). The bar has no handler of its
// own: a window that takes a command registers a handler for the item's name, and
// the command then runs the handler of the window in front; in a window without
// one it does nothing. Items are found by name ("CloseWindow", "WindowMenu", ...).
//
// Platforms without an application-wide menu bar show no menu; the shortcut of a
// command still reaches the windows that registered for it.
class MmainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    // The shared instance, built on first use.
    static MmainMenuBar& shared();

    // The handler runs when the item is chosen while the window is in front; its
    // answer is whether the command was handled. Registering again replaces it.
    void addMenuHandler(QWidget* window, const QString& itemName, std::function<bool()> handler);
    // The window menu's close command presses the window's return (or cancel) button.
    void closeCommandPresses(QWidget* window, QPushButton* button);
    QAction* item(const QString& name) const;

    QMenu* EditMenu = nullptr;
    QMenu* WindowMenu = nullptr;

private:
    MmainMenuBar();
    void Constructor();
    void Untitled0();
    void Untitled1();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& shortcut);
    void runItem(const QString& name);
    void runEditCommand(const QString& name);

    struct Handler {
        QPointer<QWidget> window;
        QString item;
        std::function<bool()> run;
    };
    QList<Handler> handlers_;
};

#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The library's message dialog: every confirmation, notice and database error
// report asks through mainLoop(), which answers the place of the button pressed
// (1 right/default, 2 middle, 3 left). A test script installed in the dialog seam
// answers instead of the window.
//
// One shared instance serves every call. A call that arrives while that instance
// is already waiting (a database error raised under an open dialog) gets a fresh
// window of the same class, so the waiting dialog keeps its texts and its answer.
// A call from a worker thread is shown on the user-interface thread.
class QUBRAdialog : public QUBRAwindow {
    Q_OBJECT

public:
    QUBRAdialog();
    ~QUBRAdialog() override;

    static QUBRAdialog& shared();

    // Escape answers 3 while the cancel button shows; `escape`, where given, is the place it
    // answers instead (a box whose keep-as-it-is answer has no cancel button).
    int mainLoop(const QString& title, const QString& message, const QString& yes, const QString& no,
                 const QString& cancel, int escape = 0);

    int returnValue = 0;

    QPushButton* PByes = nullptr;
    QPushButton* PBno = nullptr;
    QPushButton* PBcancel = nullptr;
    QPlainTextEdit* EFmessage = nullptr;
    QLabel* STmessage = nullptr;

public slots:
    void PByes_Action();
    void PBno_Action();
    void PBcancel_Action();

protected:
    enum class Kind { Dialog, Sheet };
    explicit QUBRAdialog(Kind kind);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds a window of the same class for a call that finds this one busy.
    virtual QUBRAdialog* makeFresh() const;
    int showAndWait(const QString& title, const QString& message, const QString& yes, const QString& no,
                    const QString& cancel, int escape);
    // Shows the message in the label, the box sized to hold it, or in the scrolling field.
    void placeMessage(const QString& text);
    bool handleKey(QKeyEvent* event);

    Kind kind_;
    int escape_ = 0;  // the place Escape answers in the call under way; 0: none
};

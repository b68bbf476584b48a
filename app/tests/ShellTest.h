#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include "app/TALVEX.h"
#include "app/WcompanyEdit.h"
#include "app/WcompanySelect.h"
#include "app/WmainMenu.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAlistBox.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/DialogScript.h"

// Steps to take in windows that wait modally: each step waits until its window
// waits and holds the keyboard, then acts on it, from inside the window's own
// modal loop. A test that goes wrong fails instead of hanging: after a while every
// waiting window is let go and the steps not taken are reported.
class ModalSteps {
public:
    // `safetyMs`: how long the steps may take in all.
    explicit ModalSteps(int safetyMs = 15000) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { takeNext(); });
        poll_.start(5);
        safety_.setSingleShot(true);
        QObject::connect(&safety_, &QTimer::timeout, [this] { letGo(); });
        safety_.start(safetyMs);
    }
    ~ModalSteps() {
        for (const Step& s : steps_) ADD_FAILURE() << "modal step never taken: " << s.what;
    }

    ModalSteps& inSelect(const char* what, std::function<void(WcompanySelect&)> act) {
        steps_.push_back({what, [act](QUBRAwindow* w) { act(*static_cast<WcompanySelect*>(w)); },
                          [] { return static_cast<QUBRAwindow*>(&WcompanySelect::shared()); }});
        return *this;
    }
    ModalSteps& inEditor(const char* what, std::function<void(WcompanyEdit&)> act) {
        steps_.push_back({what, [act](QUBRAwindow* w) { act(*static_cast<WcompanyEdit*>(w)); },
                          [] { return static_cast<QUBRAwindow*>(&WcompanyEdit::shared()); }});
        return *this;
    }
    bool done() const { return steps_.empty(); }

private:
    struct Step {
        const char* what;
        std::function<void(QUBRAwindow*)> act;
        std::function<QUBRAwindow*()> window;
    };

    void takeNext() {
        if (steps_.empty()) return;
        QUBRAwindow* w = steps_.front().window();
        // A step acting in a window holds it until the step is through; a window that
        // the step opened meanwhile (a nested modal wait) is free for the next step.
        if (acting_.contains(w) || !w->isVisible() || !w->isInModalWait()) return;
        if (!w->isActiveWindow()) {
            // As the user's click on it would. The offscreen platform still counts a
            // window it hid as focused and ignores its activation, so another window
            // takes the focus first.
            if (QGuiApplication::focusWindow() == w->windowHandle()) {
                host_.resize(100, 50);
                host_.show();
                host_.activateWindow();
            } else {
                w->activateWindow();
            }
            return;
        }
        const Step step = steps_.front();
        steps_.pop_front();
        acting_.insert(w);
        // From a timer of its own: the poll keeps running while the step waits in a nested loop.
        QTimer::singleShot(0, w, [this, step, w] {
            step.act(w);
            acting_.remove(w);
        });
    }

    void letGo() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<QUBRAwindow*>(w); q && q->isInModalWait()) {
                ADD_FAILURE() << "window left waiting: " << q->windowTitle().toStdString();
                q->hide();
            }
    }

    std::deque<Step> steps_;
    QTimer poll_;
    QTimer safety_;
    QSet<QUBRAwindow*> acting_;
    QWidget host_;
};

// A fresh settings folder (nothing of an earlier test left), a fresh application
// object and no company chosen; the company list exists but is empty.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUBRA_SYS_DBclose();
        removeSettings();
        QUBRAruntimeDefSys = DruntimeDefSys();
        app_ = std::make_unique<TALVEX>();
    }
    void TearDown() override {
        // The windows the test closed go first, on its company and beside the application
        // object they use; then the main window and the application, then the company.
        deleteTheClosedWindows();
        if (app_->WINmainMenu) delete app_->WINmainMenu.data();
        app_.reset();
        closeTheTestsCompany();
        QUBRAruntimeDefSys = DruntimeDefSys();
        removeSettings();
    }

    static QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    static QString settingsFolder() { return documents() + QStringLiteral("/QUBRA/TALVEX/"); }
    static QString listPath() { return settingsFolder() + QStringLiteral("_def.dat"); }
    static void removeSettings() {
        QDir(documents() + QStringLiteral("/QUBRA")).removeRecursively();
        QFile::remove(documents() + QStringLiteral("/QUBRA"));
    }
    // Creates the settings folder and writes the company list.
    static void writeList(const QByteArray& content) {
        DialogScript quiet;
        ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // n local companies numbered 1..n, named "会社1".. and kept in /data/n/.
    static QByteArray companies(int n) {
        QByteArray out;
        for (int i = 1; i <= n; ++i)
            out += QByteArray::number(i) + "\t会社" + QByteArray::number(i) + "\t/data/" +
                   QByteArray::number(i) + "/\t0\t0\n";
        return out;
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Types text as the user does: ASCII by keys, Japanese committed by the input method.
    static void typeText(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClicks(field, QString(c));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(field, &commit);
            }
        }
    }

    static void clickRow(QUBRAlistBox* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 1)).center());
    }

    // A main window other than `old` is up and through its start: the company chosen again.
    bool anotherMainWindowReady(const WmainMenu* old) const {
        return app_->WINmainMenu && app_->WINmainMenu != old && app_->WINmainMenu->FLGnotInStartUp;
    }

    std::unique_ptr<TALVEX> app_;
};

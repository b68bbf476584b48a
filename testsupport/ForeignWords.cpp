/*
 * Walks the widgets of a window and reports each text that holds a run of two or more Latin
 * letters not found in a short list of names. Texts on tab pages are reached by making every tab
 * current in turn, since a widget on a page behind is not visible to the window. The page setup
 * dialog blocks its caller, so a timer set beforehand runs the same search from inside the
 * dialog's event loop and then closes it.
 */
#include "testsupport/ForeignWords.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include "lib/QUBRAprintJob.h"
#include "testsupport/DialogScript.h"

namespace {

// Compared with a whole run of letters and with its case: "PDF" passes, while "Pdf" and "PDFs" are
// reported.
const QStringList kNames = {QStringLiteral("PDF"), QStringLiteral("OK"),   QStringLiteral("JIS"),
                            QStringLiteral("ISO"), QStringLiteral("ANSI"), QStringLiteral("ARCH"),
                            QStringLiteral("PRC"), QStringLiteral("US"),   QStringLiteral("DL"),
                            QStringLiteral("mm"),  QStringLiteral("in"),   QStringLiteral("pt"),
                            QStringLiteral("pc"),  QStringLiteral("DD"),   QStringLiteral("CC")};

}  // namespace

QStringList foreignWords(QWidget& window, const QStringList& allowed) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    const auto look = [&](const QObject* where, const QString& text) {
        if (allowed.contains(text)) return;
        for (auto m = word.globalMatch(text); m.hasNext();) {
            const QString w = m.next().captured();
            if (kNames.contains(w)) continue;
            found << QStringLiteral("%1 %2: %3")
                         .arg(QString::fromLatin1(where->metaObject()->className()), where->objectName(),
                              text);
            // One report covers the whole text: "OK Cancel" passes over OK, is reported at Cancel
            // and is not searched further.
            return;
        }
    };
    const auto lookAtShown = [&] {
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets.prepend(&window);
        for (const QWidget* w : std::as_const(widgets)) {
            // Asks whether the widget would show if the window did, so the window itself need not
            // be on screen.
            if (w != &window && !w->isVisibleTo(&window)) continue;
            look(w, w->windowTitle());
            look(w, w->toolTip());
            if (const auto* l = qobject_cast<const QLabel*>(w)) look(w, l->text());
            if (const auto* b = qobject_cast<const QAbstractButton*>(w)) look(w, b->text());
            if (const auto* g = qobject_cast<const QGroupBox*>(w)) look(w, g->title());
            if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) look(w, s->text());
            if (const auto* e = qobject_cast<const QLineEdit*>(w)) look(w, e->placeholderText());
            if (const auto* t = qobject_cast<const QTabWidget*>(w))
                for (int i = 0; i < t->count(); ++i) look(w, t->tabText(i));
            if (const auto* c = qobject_cast<const QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) look(w, c->itemText(i));
        }
    };
    lookAtShown();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            lookAtShown();
        }
        // The caller gets the window back on the tab it had.
        tabs->setCurrentIndex(was);
    }
    // Widgets outside the tab pages are met again on each pass.
    found.removeDuplicates();
    return found;
}

QStringList foreignWordsOfPageSetup(QUBRAprintJob& job, const QStringList& allowed) {
    const RealDialogs real({QUBRAdialogKind::Print});
    QStringList out{QString()};
    // Queued before the call below blocks; it fires once the dialog's event loop runs.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Any other modal dialog is closed too, or the blocking call would not return; the
            // list then keeps its single empty title.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
            return;
        }
        out = QStringList{dialog->windowTitle()} + foreignWords(*dialog, allowed);
        dialog->reject();
    });
    static_cast<void>(job.pageSetupDialog());
    return out;
}

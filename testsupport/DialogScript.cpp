#include "testsupport/DialogScript.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {
bool isNotice(const QUBRAdialogRequest& r) {
    if (r.kind == QUBRAdialogKind::MessageBox) return true;
    if (r.kind != QUBRAdialogKind::LibraryDialog) return false;
    return r.buttons.value(1).trimmed().isEmpty() && r.buttons.value(2).trimmed().isEmpty();
}

QUBRAdialogAnswer cancelled() {
    QUBRAdialogAnswer cancel;
    cancel.button = 3;
    cancel.accepted = false;
    return cancel;
}

// The live scripts and real-dialog scopes, newest last. They need not end in the order
// they began (a fixture may replace its script by a new one), so each is found by owner.
struct Scope {
    const void* owner;
    DialogScript* script;  // null: real dialogs
};
QMutex scopesMutex;  // a worker thread may ask while the test thread opens or ends a scope
QVector<Scope> scopes;

// The newest scope, if any.
std::optional<Scope> newest() {
    QMutexLocker lock(&scopesMutex);
    if (scopes.isEmpty()) return std::nullopt;
    return scopes.last();
}

void begin(const void* owner, DialogScript* script) {
    {
        QMutexLocker lock(&scopesMutex);
        scopes.append({owner, script});
    }
    DialogScript::installDefault();
}

void end(const void* owner) {
    {
        QMutexLocker lock(&scopesMutex);
        for (qsizetype i = scopes.size() - 1; i >= 0; --i)
            if (scopes[i].owner == owner) {
                scopes.remove(i);
                break;
            }
    }
    DialogScript::installDefault();
}
}  // namespace

void DialogScript::installDefault() {
    const std::optional<Scope> top = newest();
    const bool real = top && !top->script;
    QUBRAseam::setScript(real ? QUBRAdialogScript() : QUBRAdialogScript(&DialogScript::dispatch));
}

QUBRAdialogAnswer DialogScript::dispatch(const QUBRAdialogRequest& request) {
    const std::optional<Scope> top = newest();
    if (top && top->script) return top->script->answer(request);
    ADD_FAILURE() << "unscripted dialog: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    return cancelled();
}

DialogScript::DialogScript() {
    begin(this, this);
}

DialogScript::~DialogScript() {
    end(this);
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected dialog never shown: " << e.contains.toStdString();
}

RealDialogs::RealDialogs() {
    begin(this, nullptr);
}

RealDialogs::~RealDialogs() {
    end(this);
}

DialogScript& DialogScript::button(const QString& contains, int button) {
    QUBRAdialogAnswer a;
    a.button = button;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::escape(const QString& contains) {
    expected_.append({contains, QUBRAdialogAnswer{}, true});
    return *this;
}

DialogScript& DialogScript::path(const QString& contains, const QString& path) {
    QUBRAdialogAnswer a;
    a.path = path;
    a.accepted = !path.isEmpty();
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::print(const QString& contains, bool accept) {
    QUBRAdialogAnswer a;
    a.accepted = accept;
    a.button = accept ? 1 : 3;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::printTo(const QString& contains, const QString& output) {
    QUBRAdialogAnswer a;
    a.path = output;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::printPages(const QString& contains, const QString& pages, const QString& output) {
    QUBRAdialogAnswer a;
    a.path = output;
    a.pages = QPageRanges::fromString(pages);
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::printAs(const QString& contains, const QUBRAdialogAnswer& answer) {
    QUBRAdialogAnswer a = answer;
    a.accepted = true;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::acknowledgeNotices(bool on) {
    notices_ = on;
    return *this;
}

DialogScript& DialogScript::whenShown(std::function<void(const QUBRAdialogRequest&)> look) {
    look_ = std::move(look);
    return *this;
}

bool DialogScript::wasShown(const QString& contains) const {
    for (const QUBRAdialogRequest& r : shown_)
        if (r.title.contains(contains) || r.text.contains(contains)) return true;
    return false;
}

QUBRAdialogAnswer DialogScript::answer(const QUBRAdialogRequest& request) {
    shown_.append(request);
    if (look_) look_(request);
    for (qsizetype i = 0; i < expected_.size(); ++i) {
        const Expected& e = expected_[i];
        if (request.title.contains(e.contains) || request.text.contains(e.contains)) {
            QUBRAdialogAnswer a = e.answer;
            if (e.escape) {
                if (request.escape == 0) {
                    ADD_FAILURE() << "Escape does not answer: [" << request.title.toStdString() << "] "
                                  << request.text.toStdString();
                    a = cancelled();
                } else {
                    a.button = request.escape;
                }
            }
            expected_.remove(i);
            return a;
        }
    }
    if (notices_ && isNotice(request)) return QUBRAdialogAnswer{};
    ADD_FAILURE() << "unanswered dialog: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    return cancelled();
}

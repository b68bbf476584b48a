#include "testsupport/DialogScript.h"

#include <gtest/gtest.h>

namespace {
bool isNotice(const QUBRAdialogRequest& r) {
    if (r.kind == QUBRAdialogKind::MessageBox) return true;
    if (r.kind != QUBRAdialogKind::LibraryDialog) return false;
    return r.buttons.value(1).trimmed().isEmpty() && r.buttons.value(2).trimmed().isEmpty();
}
}  // namespace

DialogScript::DialogScript() {
    QUBRAseam::setScript([this](const QUBRAdialogRequest& r) { return answer(r); });
}

DialogScript::~DialogScript() {
    QUBRAseam::setScript({});
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected dialog never shown: " << e.contains.toStdString();
}

DialogScript& DialogScript::button(const QString& contains, int button) {
    QUBRAdialogAnswer a;
    a.button = button;
    expected_.append({contains, a});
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
            const QUBRAdialogAnswer a = e.answer;
            expected_.remove(i);
            return a;
        }
    }
    if (notices_ && isNotice(request)) return QUBRAdialogAnswer{};
    ADD_FAILURE() << "unanswered dialog: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    QUBRAdialogAnswer cancel;
    cancel.button = 3;
    cancel.accepted = false;
    return cancel;
}

/*
 * Creates and positions the controls of a slip window from rectangles given as data, and later
 * moves and sizes them as the window changes. Each control passes through placeControl(), which
 * picks its page, names it and sets its font; the label functions differ in the label class they
 * create and share placeLabel(). Resize rules are collected separately and applied together by
 * resize().
 */
#include "slips/SlipControlPlacer.h"

#include "lib/QUBRAelidedLabel.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRApagePlacer.h"
#include "lib/QUBRAscreenFont.h"

SlipControlPlacer::SlipControlPlacer(QWidget* window, QUBRApagePlacer* placer)
    : window_(window), placer_(placer) {}

void SlipControlPlacer::placeControl(QWidget* control, const SlipPlace& place) {
    // A page has to be added before controls are placed on it, because page() gives nullptr for a
    // tab it does not hold yet.
    placer_->place(control, page(place.tab), QRect(place.left, place.top, place.width, place.height));
    control->setObjectName(QString::fromLatin1(place.name));
    QUBRAsetScreenFont(control, 12);
}

QLabel* SlipControlPlacer::label(const SlipLabel& caption) {
    return placeLabel(new QLabel(QString::fromUtf8(caption.text)), caption);
}

QLabel* SlipControlPlacer::figures(const SlipLabel& caption) {
    return placeLabel(new QUBRAfitLabel(QString::fromUtf8(caption.text)), caption);
}

QLabel* SlipControlPlacer::partnerName(const SlipLabel& caption) {
    QLabel* l = placeLabel(new QUBRAelidedLabel(QString::fromUtf8(caption.text)), caption);
    l->setStyleSheet(QStringLiteral("color: #7F7F7F"));
    l->setToolTip(QStringLiteral(
        "ここが「指定なし」となっている場合は取引先が決定されていないため，伝票としては不完全なものです。"));
    return l;
}

QLabel* SlipControlPlacer::placeLabel(QLabel* l, const SlipLabel& caption) {
    make(l, {caption.name, caption.tab, caption.left, caption.top, caption.width, caption.height});
    l->setAlignment(caption.alignment | Qt::AlignVCenter);
    // This follows make(), which sets 12 points on every control and would otherwise override the
    // caption's own size.
    QUBRAsetScreenFont(l, caption.pointSize);
    return l;
}

void SlipControlPlacer::labels(std::span<const SlipLabel> captions) {
    for (const SlipLabel& caption : captions) label(caption);
}

QRect SlipControlPlacer::placeOf(const QWidget* control) const {
    return placer_->placeOf(control);
}

// The rules keep plain pointers, so a control must live for as long as resize() may be called.
void SlipControlPlacer::addResizeRules(std::initializer_list<SlipResizeRule> rules) {
    for (const SlipResizeRule& rule : rules) {
        // Two rules for one control would both run in resize(), so the old one goes first.
        rules_.erase(std::remove_if(rules_.begin(), rules_.end(),
                                    [&](const SlipResizeRule& r) { return r.control == rule.control; }),
                     rules_.end());
        rules_.append(rule);
    }
}

void SlipControlPlacer::resize(int W, int H) const {
    for (const SlipResizeRule& r : rules_) {
        QWidget* c = r.control;
        // With W 800, a widthLess of 40 gives a width of 760, while -1 keeps the current width.
        c->resize(r.widthLess >= 0 ? W - r.widthLess : c->width(),
                  r.heightLess >= 0 ? H - r.heightLess : c->height());
        if (r.leftLess >= 0) c->move(W - r.leftLess, c->y());
    }
}

#pragma once

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <initializer_list>
#include <span>

class QUBRApagePlacer;

// A control's rectangle when the window has its laid-out size, on one tab page (-1:
// the window itself), in the window's content coordinates.
struct SlipPlace {
    const char* name;
    int tab;
    int left, top, width, height;
};

// A static text of a slip window, declared as data.
struct SlipLabel {
    const char* name;
    int tab;
    int left, top, width, height;
    const char* text;  // UTF-8
    Qt::Alignment alignment = Qt::AlignLeft;
    int pointSize = 12;
};

// How a control follows the window's size W x H: each value below 0 is left as laid
// out, otherwise width = W - widthLess, height = H - heightLess, left = W - leftLess.
struct SlipResizeRule {
    QWidget* control;
    int widthLess = -1;
    int heightLess = -1;
    int leftLess = -1;
};

// Puts the controls of one slip window where its layout says, on the window or one of
// its tab pages, and keeps the rules by which they follow the window's size. The
// window and its line editor place through the same placer.
class SlipControlPlacer {
public:
    SlipControlPlacer(QWidget* window, QUBRApagePlacer* placer);

    void addPage(QWidget* page) { pages_.append(page); }
    QWidget* page(int tab) const { return tab < 0 ? window_ : pages_.value(tab).data(); }

    // Places a control at its laid-out rectangle, named and in the screen font.
    template <class T>
    T* make(T* control, const SlipPlace& place) {
        placeControl(control, place);
        return control;
    }
    QLabel* label(const SlipLabel& caption);
    // A label of figures (amounts, totals) or of a description: its whole text is drawn,
    // smaller where the box is too small for it at the label's size (QUBRAfitLabel), never cut.
    QLabel* figures(const SlipLabel& caption);
    // The grey name of the slip's partner beside its code field, with its help tip: a name
    // longer than the box is cut with "…" and shown whole in the tip (QUBRAelidedLabel).
    QLabel* partnerName(const SlipLabel& caption);
    void labels(std::span<const SlipLabel> captions);
    // Where a control sits, in the window's content coordinates, whatever its parent.
    QRect placeOf(const QWidget* control) const;

    // A later rule for the same control replaces the earlier one.
    void addResizeRules(std::initializer_list<SlipResizeRule> rules);
    void resize(int width, int height) const;

private:
    void placeControl(QWidget* control, const SlipPlace& place);
    QLabel* placeLabel(QLabel* label, const SlipLabel& caption);

    QWidget* window_;
    QUBRApagePlacer* placer_;
    QVector<QPointer<QWidget>> pages_;
    QVector<SlipResizeRule> rules_;
};

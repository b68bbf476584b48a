#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>

#include "lib/QUBRAfitField.h"
#include "lib/QUBRAfitLabel.h"

// A figure of whole yen as it is stored (an SQL literal) and as a window shows it.
struct FigureWidth {
    QString stored;
    QString shown;
};

// The widths and signs a figure field must show whole and true: zero, minus one, nine,
// twelve and fourteen digits either way, the currency's largest figures, and sixteen digits,
// past the currency's range, shown as the mark that says so.
inline const QVector<FigureWidth>& figureWidths() {
    static const QVector<FigureWidth> widths = {
        {"0", "0"},
        {"-1", "-1"},
        {"123456789", "123,456,789"},
        {"-987654321", "-987,654,321"},
        {"999999999999", "999,999,999,999"},
        {"-134949600922", "-134,949,600,922"},
        {"51375100000000", "51,375,100,000,000"},
        {"-78144849600922", "-78,144,849,600,922"},
        {"922337203685477", "922,337,203,685,477"},
        {"-922337203685477", "-922,337,203,685,477"},
        {"5133751000000000", "桁あふれ"},
        {"-7814484960092200", "桁あふれ"},
    };
    return widths;
}

// Every label and edit field inside `window` whose text holds a figure and is wider than its
// box at the size it is drawn in: one fault each, "STdata01 「-134,949,600,922」 94 > 90" (a
// control without a name by its class and place: "QLabel@130,93"). A label that wraps its
// words is left to its own lines.
inline QStringList figuresCut(const QWidget* window) {
    const auto hasFigure = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }) ||
               t.contains(QStringLiteral("桁あふれ"));
    };
    QStringList faults;
    const auto fault = [&](const QWidget* w, const QString& text, int wide, int room) {
        const QString name = !w->objectName().isEmpty()
                                 ? w->objectName()
                                 : QStringLiteral("%1@%2,%3")
                                       .arg(QLatin1String(w->metaObject()->className()))
                                       .arg(w->x())
                                       .arg(w->y());
        faults << QStringLiteral("%1 「%2」 %3 > %4").arg(name, text).arg(wide).arg(room);
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap() || !hasFigure(label->text())) continue;
        const auto* fit = qobject_cast<const QUBRAfitLabel*>(label);
        const QFontMetrics m(fit ? fit->shownFont() : label->font());
        const QRect room = fit ? fit->textRoom()
                               : label->contentsRect().adjusted(label->margin(), label->margin(),
                                                                -label->margin(), -label->margin());
        for (const QString& line : label->text().split(u'\n'))
            if (m.horizontalAdvance(line) > room.width())
                fault(label, line, m.horizontalAdvance(line), room.width());
    }
    for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!hasFigure(field->text())) continue;
        // The cursor after the last figure takes a pixel of its own.
        const int wide = QFontMetrics(field->font()).horizontalAdvance(field->text()) + 1;
        if (wide > QUBRAfitField::textRoom(field))
            fault(field, field->text(), wide, QUBRAfitField::textRoom(field));
    }
    return faults;
}

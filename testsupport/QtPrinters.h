#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets test failures show Qt texts as text, and rectangles by their numbers.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << '(' << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ')';
}

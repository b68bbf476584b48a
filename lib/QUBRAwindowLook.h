#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The looks the program's windows share: a background colour of their own and the
// rounded frame with the bold blue title at the top left of the list windows.
void QUBRAsetBackground(QWidget* window, const QColor& colour);
// The title frame (light cyan, blue border, rounded) and its title text, 15 points.
QLabel* QUBRAaddTitleFrame(QWidget* window, const QString& title,
                           const QRect& frame = QRect(20, 14, 186, 33));
// A command button of a list window's top row (70 x 30 at the given left edge), never
// the default button, so Return does only what the window says.
QPushButton* QUBRAaddCommandButton(QWidget* window, const QString& text, int left, bool enabled = true);
// Makes the window as tall as the screen less 80 points (never lower than `size`) at
// `size`'s width. A `resizable` window may then grow up to the screen less 80 points
// each way; another keeps its width.
void QUBRAfillScreenHeight(QWidget* window, QSize size, bool resizable);

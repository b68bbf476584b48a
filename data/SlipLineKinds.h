#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The kind a slip line (TBLmeisai.X_Dcat) may hold beyond the seven slip kinds: a
// transfer between branches, which no entry window writes.
inline constexpr qint32 kTransferLineKind = 8;

// A condition that the line kind in `column` is a movement for the foreground stock
// check: a kind that moves stock, or a transfer between branches.
QString stockCheckMovementKinds(QStringView column);

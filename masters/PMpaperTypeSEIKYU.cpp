/*
 * Hands its base class two paper rows whose codes equal their positions.
 */
#include "masters/PMpaperTypeSEIKYU.h"

PMpaperTypeSEIKYU::PMpaperTypeSEIKYU(QWidget* parent)
    : PMfixedChoice({{QStringLiteral("白紙を使用する"), 0}, {QStringLiteral("ヒサゴ　BP0304 用紙"), 1}}, 0,
                    parent) {}

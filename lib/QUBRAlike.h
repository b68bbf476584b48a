#pragma once

#include <QString>

// Typed search words go into LIKE patterns as bound values. The word is matched
// literally: "%", "_" and "\" in it are escaped with "\", which the statement
// declares with QUBRAlikeEscape (the same clause works on both engines).
QString QUBRAlikeContains(const QString& word);  // "%" + escaped word + "%"
inline constexpr char QUBRAlikeEscape[] = " escape '\\'";

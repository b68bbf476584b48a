#pragma once

#include <QString>
#include <QVariantList>

// Typed search words go into LIKE patterns as bound values. The word is matched
// literally: "%", "_" and "\" in it are escaped with "\", which the statement
// declares with QUBRAlikeEscape (the same clause works on both engines).
QString QUBRAlikeContains(const QString& word);  // "%" + escaped word + "%"
inline constexpr char QUBRAlikeEscape[] = " escape '\\'";
// "(column like ? escape '\')" for the search form (QUBRAmakeSearchStr) of a typed text,
// its pattern appended to `values`; empty, with nothing appended, for a blank text.
QString QUBRAlikeSearch(const QString& column, const QString& typed, QVariantList& values);

#pragma once

#include <QStringList>

class QUBRAprintJob;
class QWidget;

// The texts a user can meet in `window` that hold a word of Latin letters other than the
// names of standards and units (PDF, OK, JIS, ANSI, mm, in, …) and single letters (A4, B5,
// 2x1), apart from the texts `allowed` as they stand (queue names, what their server calls
// them): every tab of its tab
// widgets shown in turn, its title, labels, buttons, group titles, tab names, every entry
// of its lists, spin box texts, placeholders and tooltips, each given with its widget's
// class and name. What is typed in a field (a file name) is the user's, not looked at.
QStringList foreignWords(QWidget& window, const QStringList& allowed = {});

// The same of the real page setup dialog of `job`, shown as the program shows it and then
// cancelled; its title first, empty when no dialog was shown.
QStringList foreignWordsOfPageSetup(QUBRAprintJob& job, const QStringList& allowed = {});

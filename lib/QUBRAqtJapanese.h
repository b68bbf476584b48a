#pragma once

class QFileDialog;
class QTranslator;

// Puts Qt's own Japanese texts (the folder chooser, page setup and print dialogs, the
// buttons of message boxes) in place of its English ones, from the translations the
// system's Qt package installs, with the program's own words for what that catalogue
// leaves in English in the print dialogs and the paper names. Answers the translator
// installed (owned by the application; the program's words go with it), or nullptr when
// the translations are not installed: Qt's dialogs then stay in English.
QTranslator* QUBRAinstallQtJapanese();

// Makes `chooser` Qt's own file chooser (not the desktop's) and writes its kinds of file
// and its dates in Japanese ("フォルダ", "2026/12/18 6:38"), whatever time locale the
// system was started in.
void QUBRAjapaneseFileChooser(QFileDialog& chooser);

#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "lib/QUBRAqtJapanese.h"

// Qt's Japanese texts, with the program's own words beside them, put in place as the
// program puts them for one scope; the other tests see Qt's texts as they were.
class QtJapaneseScope {
public:
    static constexpr const char* kMissing = "Qt's translations (qt6-translations-l10n) are not installed";

    QtJapaneseScope() : translator_(QUBRAinstallQtJapanese()) {}
    ~QtJapaneseScope() {
        if (!translator_) return;
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    QtJapaneseScope(const QtJapaneseScope&) = delete;
    QtJapaneseScope& operator=(const QtJapaneseScope&) = delete;

    // False where the system's translations are not installed.
    bool installed() const { return translator_ != nullptr; }

private:
    QTranslator* translator_;
};

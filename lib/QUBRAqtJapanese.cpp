#include "lib/QUBRAqtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

QTranslator* QUBRAinstallQtJapanese() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" gathers the modules' catalogues (qtbase and the others installed beside it).
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        qWarning() << "Qt's Japanese translations are not installed; its dialogs stay in English";
        delete translator;
        return nullptr;
    }
    return translator;
}

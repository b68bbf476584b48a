#include "lib/QUBRAqtJapanese.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace {

// The file chooser's rows with the kind and the modification date in Japanese; the
// chooser's model writes the kind in English ("Folder") and the date in the system's
// time locale, month names and all under a "C" one.
class JapaneseDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != kKindColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo file = files->fileInfo(mapToSource(index));
        if (index.column() == kKindColumn) {
            if (file.isDir()) return QStringLiteral("フォルダ");
            return file.suffix().isEmpty() ? QStringLiteral("ファイル")
                                           : file.suffix() + QStringLiteral(" ファイル");
        }
        const QDateTime modified = file.lastModified();
        return modified.isValid()
                   ? QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat)
                   : QString();
    }

private:
    static constexpr int kKindColumn = 2;
    static constexpr int kDateColumn = 3;
};

}  // namespace

void QUBRAjapaneseFileChooser(QFileDialog& chooser) {
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setProxyModel(new JapaneseDates(&chooser));
}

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

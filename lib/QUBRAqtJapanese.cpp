#include "lib/QUBRAqtJapanese.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>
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

// What Qt's Japanese catalogue leaves in English in the print dialogs, their options and
// printer properties, and the page setup's paper list: the words of the double-sided
// choice, the properties' tab and the notices of conflicting options, and the paper names
// whose catalogue entry keeps an English word ("A4 Extra").
class PrintWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char*, int) const override {
        static const QHash<QByteArray, QString> words = [] {
            const struct {
                const char* context;
                const char* source;
                const char* japanese;
            } table[] = {
                {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
                {"QPrintSettingsOutput", "Off", "しない"},
                {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
                {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
                {"QPrintSettingsOutput", "Pages", "ページ指定"},
                {"QPrintSettingsOutput",
                 "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
                 "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                 "印刷するページを「,」で区切って入力します。続くページは小さい方から「-」でつなぎます。"
                 "例：3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
                {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
                {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
                 "設定に矛盾があります。設定を直してください。"},
                {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の矛盾"},
                {"QPrintPropertiesDialog",
                 "There are conflicts in page setup options. Do you want to fix them?",
                 "ページ設定に矛盾があります。設定を直しますか？"},
                {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細設定の矛盾"},
                {"QPrintPropertiesDialog",
                 "There are conflicts in some advanced options. Do you want to fix them?",
                 "詳細設定に矛盾があります。設定を直しますか？"},
                {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
                {"QPrintDialog",
                 "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
                 "define ranges and make sure ranges do not intersect with each other.",
                 "ページ指定「%1」が読み取れません。ページは「,」で区切り、続くページは小さい方から「-」で"
                 "つなぎ、範囲が重ならないようにしてください。"},
                {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の矛盾"},
                {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
                 "両面印刷の設定に矛盾があります。設定を直しますか？"},
                {"QPageSize", "A3 Extra", "A3 エクストラ"},
                {"QPageSize", "A4 Extra", "A4 エクストラ"},
                {"QPageSize", "A4 Plus", "A4 プラス"},
                {"QPageSize", "A4 Small", "A4 スモール"},
                {"QPageSize", "A5 Extra", "A5 エクストラ"},
                {"QPageSize", "B5 Extra", "B5 エクストラ"},
                {"QPageSize", "Legal Extra", "リーガル エクストラ"},
                {"QPageSize", "Letter Extra", "レター エクストラ"},
                {"QPageSize", "Letter Plus", "レター プラス"},
                {"QPageSize", "Letter Small", "レター スモール"},
                {"QPageSize", "Super A", "スーパー A"},
                {"QPageSize", "Super B", "スーパー B"},
            };
            QHash<QByteArray, QString> out;
            for (const auto& w : table) out.insert(key(w.context, w.source), QString::fromUtf8(w.japanese));
            return out;
        }();
        return words.value(key(context, source));
    }
    bool isEmpty() const override { return false; }

private:
    static QByteArray key(const char* context, const char* source) {
        return QByteArray(context) + '\x04' + QByteArray(source);
    }
};

}  // namespace

void QUBRAjapaneseFileChooser(QFileDialog& chooser) {
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setProxyModel(new JapaneseDates(&chooser));
    // A size, kind and date are shown whole; the name takes the width left.
    if (auto* rows = chooser.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* head = rows->header();
        head->setStretchLastSection(false);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < head->count(); ++column)
            head->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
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
    // Asked before Qt's catalogue; it goes when that one goes.
    QCoreApplication::installTranslator(new PrintWords(translator));
    return translator;
}

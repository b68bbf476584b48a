/*
 * Turns a typed location into the absolute folder text a company entry keeps, and checks or
 * creates that folder on disk.
 */
#include "app/CompanyDataFolder.h"

#include <QDir>
#include <QFileInfo>

QString CompanyDataFolder::listText(const QString& typed) {
    QString folder = QDir::cleanPath(QFileInfo(typed).absoluteFilePath());
    // cleanPath drops a trailing slash except at the root, so "/" must not get a second one.
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

CompanyDataFolder::State CompanyDataFolder::state(const QString& folder) {
    const QFileInfo at(QDir::cleanPath(folder));
    if (!at.exists()) return State::Missing;
    return at.isDir() ? State::Folder : State::NotAFolder;
}

bool CompanyDataFolder::create(const QString& folder) {
    return QDir().mkpath(folder) && state(folder) == State::Folder;
}

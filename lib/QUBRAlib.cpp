/*
 * Prepares the workstation's settings folder and reads and writes the tab-separated company list
 * in it. The start-up check creates what is missing level by level, notes the list's path in the
 * runtime record, then reads the list only to learn whether it parses. Reader and writer work as a
 * pair: bytes the reader leaves beyond its limit go back through the writer. Both show their
 * failures in a message box themselves and return false.
 */
#include "lib/QUBRAlib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwholeFile.h"

namespace {

const QString kQubra = QStringLiteral("QUBRA");
const QString kTalvex = QStringLiteral("TALVEX");
const QString kDefFile = QStringLiteral("_def.dat");
constexpr int kMaxCompanies = 99;
const QString kListUnreadable = QStringLiteral("環境設定ファイル _def.dat を開くことができませんでした。");

QString documentsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString documentsDisplayName() {
    return QStandardPaths::displayName(QStandardPaths::DocumentsLocation);
}

// The number at the start of a field; 0 when there is none.
int leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    // "12abc" gives 12; a lone sign, or a number too large for an int, fails the conversion and
    // gives 0.
    return t.left(i).toInt();
}

}  // namespace

QString QUBRAsettingsFolderPath() {
    return documentsPath() + u'/' + kQubra + u'/' + kTalvex + u'/';
}

bool QUBRA_SYS_checkFirstDefineFile() {
    // The record is replaced first, because the list's path is stored in it further down;
    // resetting it later would lose that path.
    QUBRAruntimeDefSys = DruntimeDefSys();
    const QString d = documentsDisplayName();
    const QString docs = documentsPath();
    QDir().mkpath(docs);

    const QString again = QStringLiteral(
        "この名前は本システムが動作するためのフォルダとして利用しますので\n"
        "名前を変更していただくか、移動していただけませんか？");
    const QFileInfo qubra(docs + u'/' + kQubra);
    if (!qubra.exists()) {
        QDir(docs).mkdir(kQubra);
        // Asks the disk through a new QFileInfo, since the first one may still hold its cached
        // answer from before the folder was made.
        if (!QFileInfo(qubra.absoluteFilePath()).isDir()) {
            QUBRAmsgBox(QStringLiteral("フォルダ QUBRA が ") + d +
                        QStringLiteral(" に作成できませんでした。"));
            return false;
        }
    } else if (!qubra.isDir()) {
        QUBRAmsgBox(d + QStringLiteral(" フォルダに QUBRA という名前のファイルが存在します。\n") + again);
        return false;
    }

    const QFileInfo talvex(qubra.absoluteFilePath() + u'/' + kTalvex);
    if (!talvex.exists()) {
        QDir(qubra.absoluteFilePath()).mkdir(kTalvex);
        if (!QFileInfo(talvex.absoluteFilePath()).isDir()) {
            QUBRAmsgBox(QStringLiteral("環境設定フォルダ TALVEX が ") + d +
                        QStringLiteral(":QUBRA フォルダ内に作成できませんでした。"));
            return false;
        }
    } else if (!talvex.isDir()) {
        QUBRAmsgBox(d + QStringLiteral(":QUBRA フォルダ内に TALVEX という名前のファイルが存在します。\n") +
                    again);
        return false;
    }

    const QFileInfo def(talvex.absoluteFilePath() + u'/' + kDefFile);
    if (!def.exists()) {
        // Opening for writing is enough to create the file. Left at zero bytes, it reads back as a
        // valid list with no companies.
        QFile file(def.absoluteFilePath());
        if (!file.open(QIODevice::WriteOnly)) {
            QUBRAmsgBox(QStringLiteral("環境設定ファイル _def.dat が ") + d +
                        QStringLiteral(":QUBRA:TALVEX フォルダ内に作成できませんでした。"));
            return false;
        }
    } else if (def.isDir()) {
        QUBRAmsgBox(
            d + QStringLiteral(":QUBRA:TALVEX フォルダ内に _def.dat という名前のフォルダが存在します。\n"
                               "この名前は本システムが動作するための初期設定ファイルとして利用しますので\n"
                               "名前を変更していただくか、移動していただけませんか？"));
        return false;
    }
    // Set before the list is read, so the path is recorded even when a damaged list makes this
    // return false.
    QUBRAruntimeDefSys.filePathBaseDefine = def.absoluteFilePath();
    // A damaged list ends the start here: the selection window would offer to register a
    // company, and the rewritten list would drop every company the file names. (One that
    // cannot be opened is the selection window's to report.)
    if (QFile list(def.absoluteFilePath()); list.open(QIODevice::ReadOnly)) {
        list.close();
        QVector<QUBRAcompanyEntry> entries;
        if (!QUBRAreadCompanyList(def.absoluteFilePath(), entries)) return false;
    }
    return true;
}

void QUBRA_SYS_NWopen() {
    // Stays in force when no interface that is up has a usable IPv4 address.
    QUBRAnwIPaddress = QStringLiteral("127.0.0.1");
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp) || (iface.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                QUBRAnwIPaddress = a.toString();
                // The first match wins, so with several network interfaces the system's order of
                // listing them decides.
                return;
            }
        }
    }
}

int QUBRAcompanyEntry::dbNo() const {
    const QString t = dbNoText.trimmed();
    if (t.isEmpty()) return 0;
    // toInt would accept a sign, so the digits are checked first: "+7" and "-7" give 0.
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits alone can still overflow an int: "99999999999" gives 0.
    return ok ? n : 0;
}

bool QUBRAreadCompanyList(const QString& path, QVector<QUBRAcompanyEntry>& entries, QByteArray* unread) {
    entries.clear();
    if (unread) unread->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        QUBRAmsgBox(kListUnreadable);
        return false;
    }
    // Split on the bytes (CR and LF never occur inside a UTF-8 character), so that the
    // lines after the last company read are handed back exactly as they stand.
    const QByteArray bytes = file.readAll();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < size) {
        // Counts companies, not lines, and is tested before the next line is touched, so the rest
        // starts right after the 99th company's line ending. With exactly 99 companies and nothing
        // after them the loop simply ends and the rest stays empty.
        if (entries.size() == kMaxCompanies) {
            if (unread) *unread = bytes.mid(pos);
            break;
        }
        // Lines may end in CR, LF or CRLF.
        qsizetype end = pos;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        const std::optional<QString> text =
            QUBRAstrictUtf8(QByteArrayView(bytes.constData() + pos, end - pos));
        pos = end;
        // CRLF is stepped over as one ending; taken as two it would count an extra blank line and
        // the line number in the message would be wrong. "a\r\nb" moves from 1 to 3.
        if (pos < size) pos += (bytes[pos] == '\r' && pos + 1 < size && bytes[pos + 1] == '\n') ? 2 : 1;
        ++lineNumber;
        // Blank lines are skipped but already counted. A line that failed to decode has no text,
        // so it goes on with an empty field list and is refused below.
        if (text && text->isEmpty()) continue;
        const QStringList f = text ? text->split(u'\t') : QStringList();
        // A damaged or foreign file is no list: listed, it would show garbage, and a company
        // chosen from it would make a database wherever its location happens to point.
        const bool local = f.value(3) != QStringLiteral("1");
        // The field count is tested first because the later tests index f[0] and f[2] directly.
        if (f.size() < 4 || leadingNumber(f[0]) < 1 || (local && !QDir::isAbsolutePath(f[2]))) {
            QUBRAmsgBox(
                QStringLiteral("環境設定ファイル _def.dat の %1 行目は会社の登録として読めません。"
                               "ファイルが壊れているおそれがあります。\n%2\nファイルを直すか，別の"
                               "名前に変えてから起動し直してください（会社の一覧は空から始まります）。")
                    .arg(lineNumber)
                    .arg(QDir::toNativeSeparators(path)));
            // Companies read before the bad line are dropped too, so a caller never works with
            // part of a list.
            entries.clear();
            if (unread) unread->clear();
            return false;
        }
        QUBRAcompanyEntry e;
        e.number = leadingNumber(f.value(0));
        e.name = f.value(1);
        e.location = f.value(2);
        e.useStyle = QUBRAcnvStrToBoolean(f.value(3));
        // A line of four fields is accepted: the missing fifth gives an empty text, which dbNo()
        // turns into 0.
        e.dbNoText = f.value(4);
        entries.append(e);
    }
    return true;
}

bool QUBRAwriteCompanyList(const QString& path, const QVector<QUBRAcompanyEntry>& entries,
                           const QByteArray& unread) {
    // Written whole to a temporary file and moved into place, so a failure never leaves half a list.
    QByteArray out;
    for (const QUBRAcompanyEntry& e : entries) {
        // The number is written anew, so a field read as "007" comes back as "7", while the
        // database number keeps its text.
        out += QString::number(e.number).toUtf8() + '\t' + e.name.toUtf8() + '\t' + e.location.toUtf8() +
               '\t' + QUBRAcnvBooleanToStr(e.useStyle).toUtf8() + '\t' + e.dbNoText.toUtf8() + '\n';
    }
    // The rest must be the bytes the reader handed out; left out, those lines vanish from the
    // file. After one of 99 entries is removed, the first company in the rest becomes the 99th at
    // the next reading.
    out += unread;
    const QUBRAwholeFile::Fault fault =
        path.isEmpty() ? QUBRAwholeFile::Fault::NoFolder : QUBRAwholeFile::writeFile(path, out);
    if (fault != QUBRAwholeFile::Fault::None) {
        QUBRAmsgBox(kListUnreadable + u'\n' + QUBRAwholeFile::reason(fault));
        return false;
    }
    return true;
}

QString QUBRAcompanySettingsPath(int position) {
    // Padded to two digits: position 3 gives "_def03.dat" and 12 gives "_def12.dat".
    return QUBRAsettingsFolderPath() + QStringLiteral("_def%1.dat").arg(position, 2, 10, QLatin1Char('0'));
}

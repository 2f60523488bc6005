#include "app/utils.h"

#include "app/buildconfig.h"
#include "platform/apppaths.h"
#include "platform/launcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &rememberedInstallDir()
{
    static QString dir;
    return dir;
}

QString &rememberedHtmlImageUrl()
{
    static QString url;
    return url;
}

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
} // namespace

QString dataFolderPath()
{
    return dataLocation() + QStringLiteral("/Brovix/");
}

bool ensureDataFolder()
{
    const QString dir = dataFolderPath();
    QFileInfo fi(dir);
    if (fi.isDir()) {
        // Made by an earlier version, or by hand, open to others: the
        // documents and the log in it are the user's alone. Only a folder of
        // the user's own is changed, never one a link points into.
        const QByteArray native = QFile::encodeName(QDir::cleanPath(dir));
        struct stat st;
        if (lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()
            && (st.st_mode & 077) != 0)
            chmod(native.constData(), st.st_mode & 0700);
        return true;
    }
    if (!QDir().mkpath(dir))
        return false;
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString logFilePath()
{
    return dataFolderPath() + QStringLiteral("logfile.txt");
}

QString escapedForLog(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Names and texts from outside may hold line ends and terminal
        // controls: escaped, one entry stays one line and forges none.
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
        if (!control)
            out += c;
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

void writeLog(const QString &line)
{
    // The log holds user names and titles: created readable by the user only.
    const QByteArray path = QFile::encodeName(logFilePath());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    QFile file;
    if (!file.open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << escapedForLog(line) << '\n';
    out.flush();
}

QString nextExportPath()
{
    const QString base = dataFolderPath() + QStringLiteral("export_");
    for (int n = 1;; ++n) {
        const QString path = base + QString::number(n) + QStringLiteral(".jdex");
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString defaultDocumentPath(const QString &title)
{
    return defaultDocumentPathAt(title, QDateTime::currentDateTime());
}

namespace {

// The longest start of the text that takes at most that many bytes in
// UTF-8, never splitting a character.
QString leftUtf8Bytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const int size = text.mid(i, units).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

} // namespace

QString defaultDocumentPathAt(const QString &title, const QDateTime &now)
{
    QString name;
    if (!title.isEmpty()) {
        name = title;
        name.replace(QStringLiteral(" @ "), QStringLiteral("_"));
        name.remove(QLatin1Char('/'));
        name.remove(QLatin1Char(':'));
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    if (name.isEmpty())
        name = QStringLiteral("New Brovix");
    // The AM/PM marker is always the English one, whatever the locale.
    const QLocale c = QLocale::c();
    const QString stamp = QLatin1Char('_') + c.toString(now.date(), QStringLiteral("MMddyy"))
                          + QLatin1Char('_') + c.toString(now.time(), QStringLiteral("hhmmss_AP"));
    const QString extension = QStringLiteral(".jpg");
    // A file name holds at most 255 bytes; a longer one could never be
    // written, and every autosave of a document with a long title would fail.
    name = leftUtf8Bytes(name, 255 - stamp.toUtf8().size() - extension.size());
    return dataFolderPath() + name + stamp + extension;
}

void makePathForFile(const QString &filePath)
{
    const int pos = qMax(filePath.lastIndexOf(QLatin1Char('\\')), filePath.lastIndexOf(QLatin1Char('/')));
    // Keep the first characters for the root ("/" or a drive such as "C:\").
    if (pos > 3) {
        const QString dir = filePath.left(pos);
        if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
            qDebug().noquote() << QStringLiteral("internal error: can't create directory: ") + dir;
    } else {
        qDebug().noquote() << QStringLiteral("internal error: no directory within filename: ") + filePath;
    }
}

bool isNameLostInDecoding(const QString &path)
{
    return path.contains(QChar(QChar::ReplacementCharacter)) && !QFileInfo::exists(path);
}

QString nameLostInDecodingNotice(const QString &path)
{
    return QCoreApplication::translate("Utils", "The file \"%1\" could not be opened: its name is not valid UTF-8 "
                                                "text, so it cannot be found again by that name. Rename the file "
                                                "and open it again.")
        .arg(QFileInfo(path).fileName());
}

bool isImageFileName(const QString &name)
{
    static const char *const extensions[] = {".jpg", ".jpeg", ".png", ".bmp", ".gif", ".tif", ".tiff"};
    const QString lower = name.toLower();
    for (const char *ext : extensions) {
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    }
    return false;
}

bool isValidFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
    }
    const QChar last = name.at(name.size() - 1);
    if (last == QLatin1Char(' ') || last == QLatin1Char('.'))
        return false;
    static const QStringList reserved = QStringLiteral(
        "CON,PRN,AUX,NUL,COM1,COM2,COM3,COM4,COM5,COM6,COM7,COM8,COM9,"
        "LPT1,LPT2,LPT3,LPT4,LPT5,LPT6,LPT7,LPT8,LPT9,AUX.TXT").split(QLatin1Char(','));
    // Compared as whole names, so a name with a comma is never reserved.
    for (const QString &r : reserved) {
        if (name.compare(r, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString installDir()
{
    QString dir = AppPaths::read(QStringLiteral("Brovix"), AppPaths::Machine).path;
    if (dir.isEmpty())
        dir = AppPaths::read(QStringLiteral("Brovix"), AppPaths::User).path;
    // Not registered: the program's own folder, where its files lie.
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    rememberedInstallDir() = dir;
    return rememberedInstallDir();
}

void loadAppFont()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/CaeciliaLTStd-Roman.otf"));
    // Names from the style sheets and texts that this system has no font for.
    const QString sans = QStringLiteral("DejaVu Sans");
    for (const char *family : {"Segoe UI", "Segone UI", "Segoe UI Semibold", "Segoe UI Light",
                               "Lucida Grande", "Helvetica", "Tahoma", "Arial", "Verdana",
                               "MS Shell Dlg 2", "Calibri"})
        QFont::insertSubstitution(QLatin1String(family), sans);
    // The embedded slab serif stands in for the one the texts name.
    for (const char *family : {"Caecilia LT Std", "Caecilia LT Std Roman", "CaeciliaLTStd-Roman"})
        QFont::insertSubstitution(QLatin1String(family), QStringLiteral("Roboto Slab"));
}

bool imageUrlFromHtml(const QString &html)
{
    // Dropped HTML is outside input: only parsed, by the rich-text reader,
    // which runs no script and, never laid out, fetches nothing.
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString text =
                QUrl(format.toImageFormat().name()).toString(QUrl::RemoveQuery | QUrl::FullyEncoded);
            if (isImageFileName(text)) {
                rememberedHtmlImageUrl() = text;
                return true;
            }
        }
    }
    return false;
}

QString lastHtmlImageUrl()
{
    return rememberedHtmlImageUrl();
}

bool isChineseLocale()
{
    return QLocale::system().name() == QLatin1String("zh_CN");
}

void openForgotPasswordPage()
{
    Launcher::openUrl(QUrl(QStringLiteral("https://") + QStringLiteral(BROVIX_WEB_HOST)
                           + QStringLiteral("/RForgotPassword.action")));
}

#include "dialogs/updatehelper.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include "app/appsettings.h"
#include "app/utils.h"
#include "dialogs/autoupdater.h"
#include "chrome/vmessagebox.h"

QString autoUpdateUrl()
{
    QFile file(QDir::toNativeSeparators(installDir() + QStringLiteral("/autoupdate/update.ini")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString url;
    QTextStream in(&file);
    const QString prefix = QStringLiteral("url = ");
    // Every line is read: the last one that names an address counts.
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(prefix))
            url = line.mid(prefix.size());
    }
    return url;
}

bool isAcceptedUpdateUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

bool newestBuildFrom(const QByteArray &answer, qint64 *build)
{
    QXmlStreamReader xml(answer);
    qint64 newest = kBrovixBuildNumber;
    bool found = false;
    int depth = 0;
    // Read to the end, so that a document broken after its versionId still
    // counts as no document.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 2 && !found && xml.name() == QLatin1String("versionId")) {
                found = true;
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;  // the element's end was read with its text
                bool ok = false;
                const qint64 n = text.toLongLong(&ok, 10);
                newest = ok ? n : 0;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError())
        return false;
    *build = newest;
    return true;
}

UpdateHelper::UpdateHelper(QWidget *parent)
    : QWidget(parent)
{
}

void UpdateHelper::manualCheckUpdate()
{
    manualCheck = true;
    checkUpdate();
}

void UpdateHelper::checkUpdate()
{
    const QString address = autoUpdateUrl();
    if (!(AppSettings::instance()->checkUpdates() || manualCheck) || address.isEmpty())
        return;
    const QUrl url(address);
    if (!isAcceptedUpdateUrl(url)) {
        qDebug() << "update address is not https; no check";
        return;
    }

    // The address may carry a login; it stays out of the log.
    const QString line = QStringLiteral("update path is ") + url.toString(QUrl::RemoveUserInfo);
    qDebug().noquote() << line;
    writeLog(line);

    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &UpdateHelper::check_update_finished);
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    // An answer beyond the cap is cut off while it arrives, not held whole.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxAnswerBytes || total > kMaxAnswerBytes)
            reply->abort();
    });
}

void UpdateHelper::answerFailed()
{
    if (manualCheck) {
        VMessageBox::showMessage(
            tr("An error occurred in retrieving update information.\nPlease try again later."),
            tr("Cancel Update"), nullptr);
    }
}

void UpdateHelper::check_update_finished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (QNetworkAccessManager *manager = reply->manager())
        manager->deleteLater();

    // An error answer is never read, also not for an automatic check.
    if (reply->error() != QNetworkReply::NoError) {
        answerFailed();
        return;
    }
    const QByteArray answer = reply->read(kMaxAnswerBytes + 1);
    if (answer.size() > kMaxAnswerBytes) {
        answerFailed();
        return;
    }

    qint64 newest = 0;
    if (newestBuildFrom(answer, &newest) && newest > kBrovixBuildNumber) {
        auto *box = new VMessageBox();
        box->setText(tr("An update for Brovix is available. Would you like to install this update now?"));
        box->addAcceptButton(tr("Update"));
        box->addCancelButton(manualCheck ? tr("Cancel") : tr("Remind me later"));
        if (box->exec() == VMessageBox::AcceptResult && launchAutoUpdater() > 32)
            emit onQuit();
        return;
    }
    if (manualCheck) {
        VMessageBox::showMessage(tr("There are no updates available at this time.\n"
                                    "You are using the latest version of Brovix."),
                                 tr("OK"), nullptr);
    }
}

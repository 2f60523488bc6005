#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

// For web pages built from text the program does not trust or that must
// stay offline: every request it is asked for fails, none reaches a network.
class RefusingNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &, QIODevice *) override
    {
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), nullptr);
    }
};

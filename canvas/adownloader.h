#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches one dropped image address into the program's downloads folder and
// reports the local file. One downloader serves one address and deletes
// itself after its last signal. Both signals arrive from the event loop, so
// the caller connects them right after download().
class ADownloader : public QObject
{
    Q_OBJECT
public:
    explicit ADownloader(QObject *parent = nullptr);
    ~ADownloader() override;

    void download(const QString &address);

    // The folder downloads go to: <data folder>/downloads/.
    static QString downloadFolderPath();
    // The local file name for an address, or empty when the address may not
    // be fetched (not http/https, no valid image file name).
    static QString localNameFor(const QString &address);

signals:
    void errorReceived();
    void fileReady(QString file);

public slots:
    void onReplyFinished();
    void onReadyRead();
    void onFinished(QNetworkReply *reply);

private:
    void get(const QUrl &url);
    // Starts the next hop when the reply is an allowed redirect.
    bool followRedirect(QNetworkReply *reply);
    void fail();
    void closeFile(bool remove);

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    int m_redirectsLeft = 10;
    bool m_done = false;
};

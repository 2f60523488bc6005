#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetches one dropped image address into the program's downloads folder and
// reports the local file. One downloader serves one address and deletes
// itself after its last signal. Both signals arrive from the event loop, so
// the caller connects them right after download(). The body goes to the file
// as it arrives, through a small buffer; a compressed body is taken as sent
// and inflated here in small steps, so that memory stays near the buffer
// whatever it inflates to. A body larger than a picture may be (counted on
// what reaches the file) or a server that sends nothing for a while ends the
// download.
class ADownloader : public QObject
{
    Q_OBJECT
public:
    explicit ADownloader(QObject *parent = nullptr);
    ~ADownloader() override;

    // Most bytes a picture may have, counted on what is written.
    static constexpr qint64 MaxBytes = qint64(256) * 1024 * 1024;
    // A download that receives nothing for this long is given up.
    static constexpr int IdleTimeoutMs = 30000;
    // What the network layer holds at most before we have taken it.
    static constexpr qint64 ReadBufferBytes = 1024 * 1024;

    void download(const QString &address);

    // The folder downloads go to: <data folder>/downloads/.
    static QString downloadFolderPath();
    // The local file name for an address, or empty when the address may not
    // be fetched (not http/https, no valid image file name).
    static QString localNameFor(const QString &address);

signals:
    void errorReceived();
    void fileReady(QString file);
    // Sent before errorReceived() when the download was given up for being
    // too large or stalled, with the text to show the user.
    void stopped(const QString &why);

public slots:
    void onReplyFinished();
    void onReadyRead();
    void onFinished(QNetworkReply *reply);
    // Gives the download up: no file is left, errorReceived() follows.
    void cancel();

private:
    void get(const QUrl &url);
    // Starts the next hop when the reply is an allowed redirect.
    bool followRedirect(QNetworkReply *reply);
    void fail();
    void closeFile(bool remove);
    // Gives the whole download its name in the folder.
    bool nameFile();
    // Ends the download here: the reply is aborted and the partial file
    // removed; a reason is passed on as stopped(why).
    void stopWith(const QString &why);
    // Writes a piece of the body as it goes into the file; false when the
    // download has been stopped meanwhile.
    bool writeBody(const QByteArray &bytes);
    bool writeCapped(const char *data, qint64 size);

    struct Inflater;

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    QString m_path;
    // The file has no name yet (see download()).
    bool m_unnamed = false;
    QTimer *m_idle;
    std::unique_ptr<Inflater> m_inflater;
    // The body's encoding has been looked at for the reply being read.
    bool m_encodingKnown = false;
    qint64 m_received = 0;
    int m_redirectsLeft = 10;
    bool m_done = false;
};

#pragma once

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One running instance per user: the first process holds a lock file and
// listens on a local socket beside it (in $XDG_RUNTIME_DIR, else a private
// folder in the temp folder); later ones can pass it a text message.
// Messages are length-prefixed UTF-8, capped in size; anything malformed is
// dropped. A lock left behind by a crashed process never blocks a start.
// The running instance holds few connections at a time (a new one drops the
// oldest), so that a flood cannot take all its file descriptors, and it
// listens again when the channel was closed under it.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxMessageBytes = 64 * 1024;
    // Connections held at once; a real sender needs one for a moment.
    static constexpr int MaxConnections = 8;
    // How soon a channel closed under us listens again.
    static constexpr int RelistenMs = 500;

    explicit SingleInstance(const QString &appId, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Another process holds the instance.
    bool isRunning() const { return !m_primary; }
    bool isPrimary() const { return m_primary; }
    // Delivers the text to the running instance; true once it confirmed.
    bool sendMessage(const QString &text, int timeoutMs);

    // The window brought to the front when "wake up!" arrives.
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;
    // Restores, raises and activates the activation window.
    void activateWindow();

    // The channel takes connections (the primary instance only).
    bool isListening() const;
    // Connections held now.
    int connectionCount() const;

    QString serverPath() const { return m_serverPath; }
    QString lockPath() const { return m_lockPath; }

    static QString wakeUpMessage() { return QStringLiteral("wake up!"); }

    // One frame of the channel: a 4-byte big-endian byte count, then that
    // many bytes of UTF-8.
    enum FrameStatus { NeedMore, Complete, Malformed };
    static QByteArray encodeFrame(const QString &text);
    static FrameStatus decodeFrame(const QByteArray &buffer, QString *text);

signals:
    void messageReceived(const QString &message);

private slots:
    void onNewConnection();

private:
    void readFrom(QLocalSocket *socket);
    void onMessage(const QString &message);
    bool listen();
    // The local server closes itself, removing its socket file, when it
    // cannot accept (no file descriptor left): it is opened again.
    void keepListening();

    QString m_serverPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QList<QPointer<QLocalSocket>> m_connections;
    bool m_primary = false;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = false;
};

#pragma once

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
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxMessageBytes = 64 * 1024;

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

    QString m_serverPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = false;
};

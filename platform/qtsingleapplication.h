#pragma once

#include <QApplication>

class SingleInstance;

// The application object of a program that runs once per user; see
// SingleInstance for the channel between instances.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(int &argc, char **argv, bool gui = true);
    ~QtSingleApplication() override;

    bool isRunning() const;
    bool sendMessage(const QString &message, int timeoutMs = 5000);
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;
    SingleInstance *instanceChannel() const { return m_instance; }

public slots:
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private:
    SingleInstance *m_instance;
};

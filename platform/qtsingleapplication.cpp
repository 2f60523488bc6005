/*
 * Ties the application object to the channel between instances: the constructor settles which
 * process is the running one, and the other methods pass straight through to that object.
 */
#include "platform/qtsingleapplication.h"

#include "platform/singleinstance.h"

QtSingleApplication::QtSingleApplication(int &argc, char **argv, bool gui)
    : QApplication(argc, argv)
{
    Q_UNUSED(gui);  // a single instance is always a GUI program here
    // As a child of the application it is deleted with it, which also gives up the lock and the
    // socket.
    m_instance = new SingleInstance(QStringLiteral("Brovix"), this);
    connect(m_instance, &SingleInstance::messageReceived, this, &QtSingleApplication::messageReceived);
}

QtSingleApplication::~QtSingleApplication() = default;

bool QtSingleApplication::isRunning() const
{
    return m_instance->isRunning();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    return m_instance->sendMessage(message, timeoutMs);
}

void QtSingleApplication::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_instance->setActivationWindow(window, activateOnMessage);
}

QWidget *QtSingleApplication::activationWindow() const
{
    return m_instance->activationWindow();
}

void QtSingleApplication::activateWindow()
{
    m_instance->activateWindow();
}

/*
 * Queues a slot by its name, so that it runs from the target's event loop and not inside invoke().
 */
#include "app/qcallback.h"

#include <QMetaObject>

QCallback::QCallback(QObject *target, const char *slot)
    : m_target(target), m_slot(slot)
{
}

QCallback::QCallback(QObject *target, const char *slot, int argument)
    : m_target(target), m_slot(slot), m_argument(argument)
{
}

void QCallback::invoke() const
{
    QObject *target = m_target.data();
    if (!target || !m_slot)
        return;
    // The marker value itself can't be sent as an argument.
    if (m_argument == NoArgument)
        QMetaObject::invokeMethod(target, m_slot, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(target, m_slot, Qt::QueuedConnection, Q_ARG(int, m_argument));
}

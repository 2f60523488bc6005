#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

// Runs the action on the first modal dialog of type T that opens, so no
// nested event loop waits for a user.
inline QObject &pendingModals()
{
    static QObject holder;
    return holder;
}

// Forgets every answer that no dialog has taken (call between tests).
inline void cancelPendingModals()
{
    qDeleteAll(pendingModals().findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly));
}

template <typename T>
void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer(&pendingModals());
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks]() {
        if (++*ticks > 1000) {   // never left running into a later test
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

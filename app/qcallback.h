#pragma once

#include <QObject>
#include <QPointer>

// A slot of an object to be called later, always through the event loop.
// The target is watched: when it is destroyed before the call, nothing runs.
class QCallback
{
public:
    static constexpr int NoArgument = -1234567890;

    QCallback() = default;
    QCallback(QObject *target, const char *slot);
    QCallback(QObject *target, const char *slot, int argument);

    QObject *target() const { return m_target.data(); }
    const char *slot() const { return m_slot; }
    int argument() const { return m_argument; }
    bool isEmpty() const { return m_target.isNull(); }

    void clear() { m_target.clear(); }
    void invoke() const;

private:
    QPointer<QObject> m_target;
    const char *m_slot = nullptr;
    int m_argument = NoArgument;
};

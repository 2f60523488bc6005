#pragma once

#include <QSignalSpy>
#include <QString>
#include <QtTest>

#include "platform/tokenstore.h"

// The store's answer to one request, waited for as a test may (the program
// itself never waits): the status, or Unavailable when none came in time.
inline TokenStore::ReadStatus readAnswer(TokenStore &store, const QString &key, QString *value,
                                         int timeoutMs = 15000)
{
    QSignalSpy answered(&store, &TokenStore::readAnswered);
    store.startRead(key);
    if (answered.isEmpty() && !answered.wait(timeoutMs))
        return TokenStore::Unavailable;
    if (value)
        *value = answered.first().at(2).toString();
    return answered.first().at(1).value<TokenStore::ReadStatus>();
}

inline bool writeAnswer(TokenStore &store, const QString &key, const QString &value, int timeoutMs = 15000)
{
    QSignalSpy answered(&store, &TokenStore::writeAnswered);
    store.startWrite(key, value);
    if (answered.isEmpty() && !answered.wait(timeoutMs))
        return false;
    return answered.first().at(1).toBool();
}

inline bool removeAnswer(TokenStore &store, const QString &key, int timeoutMs = 15000)
{
    QSignalSpy answered(&store, &TokenStore::removeAnswered);
    store.startRemove(key);
    if (answered.isEmpty() && !answered.wait(timeoutMs))
        return false;
    return answered.first().at(1).toBool();
}

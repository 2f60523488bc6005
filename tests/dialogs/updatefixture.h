#pragma once

// A temporary install folder registered in App Paths, with its
// "autoupdate" folder, the update information file and a fake updater.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/apppaths.h"

class InstallFolder
{
public:
    InstallFolder()
    {
        // The machine-wide App Paths must not win over the test's own.
        qputenv("XDG_CONFIG_DIRS", m_machine.path().toLocal8Bit());
        QDir(m_root.path()).mkpath(QStringLiteral("autoupdate"));
        AppPaths::write(QStringLiteral("Brovix"), {m_root.path(), m_root.path() + QStringLiteral("/brovix")},
                        AppPaths::User);
    }

    QString path() const { return m_root.path(); }
    QString autoupdate() const { return m_root.path() + QStringLiteral("/autoupdate"); }
    QString updater() const { return autoupdate() + QStringLiteral("/brovix_autoupdate"); }
    QString marker() const { return m_root.path() + QStringLiteral("/started"); }

    void writeIni(const QByteArray &bytes) const
    {
        QFile f(autoupdate() + QStringLiteral("/update.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A shell script that writes its argument count and working folder.
    void writeScript(const QString &path, QFile::Permissions permissions) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$PWD\" \"$*\" > '" + marker().toLocal8Bit() + "'\n");
        f.close();
        QVERIFY(f.setPermissions(permissions));
    }

    void writeUpdater(QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                      | QFile::ExeOther) const
    {
        writeScript(updater(), permissions);
    }

    // What the started script wrote; empty while it has not run.
    QString started() const
    {
        QFile f(marker());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    }

    // Waits for the script's mark, or (mark empty) makes sure none comes.
    void expectStart(const QString &mark) const
    {
        if (!mark.isEmpty()) {
            QTRY_COMPARE(started(), mark);
            return;
        }
        QTest::qWait(200);
        QCOMPARE(started(), QString());
    }
    // The mark of the updater started as it should: no arguments, in its
    // own folder.
    QString updaterMark() const { return QStringLiteral("0|%1|").arg(autoupdate()); }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_machine;
};

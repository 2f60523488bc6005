#pragma once

// Writes that fail for root too, for tests run by
// tests/support/in-mount-namespace.sh: a folder bound read-only over itself,
// or a small tmpfs filled to its last block. Each mount goes when its object
// does.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

class PrivateMount
{
public:
    // True inside the namespace the launcher makes; elsewhere a test that
    // needs a mount fails with unavailableReason().
    static bool available() { return qEnvironmentVariableIsSet("BROVIX_MOUNT_NAMESPACE"); }
    static const char* unavailableReason()
    {
        return "needs its own mount namespace (tests/support/in-mount-namespace.sh)";
    }

    // The folder, as it is, becomes read-only.
    static PrivateMount* readOnly(const QString& dir)
    {
        auto* mount = new PrivateMount(dir);
        if (!run({QStringLiteral("--bind"), dir, dir})
            || !run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dir})) {
            delete mount;
            return nullptr;
        }
        return mount;
    }

    // An empty tmpfs of this size over the folder; fill() then takes what
    // is left of it.
    static PrivateMount* smallDisk(const QString& dir, int kib)
    {
        QDir().mkpath(dir);
        auto* mount = new PrivateMount(dir);
        if (!run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                  QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), dir})) {
            delete mount;
            return nullptr;
        }
        return mount;
    }

    // Writes a filler file until the disk is full.
    bool fill() const
    {
        QFile filler(m_dir + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size()) {
        }
        // Smaller and smaller pieces take the last partial block.
        for (int size = 2048; size >= 1; size /= 2) {
            while (filler.write(block.constData(), size) == size) {
            }
        }
        return true;
    }

    ~PrivateMount() { run({QStringLiteral("-l"), m_dir}, QStringLiteral("umount")); }
    PrivateMount(const PrivateMount&) = delete;
    PrivateMount& operator=(const PrivateMount&) = delete;

private:
    explicit PrivateMount(const QString& dir) : m_dir(QDir(dir).absolutePath()) {}
    static bool run(const QStringList& args, const QString& program = QStringLiteral("mount"))
    {
        return QProcess::execute(program, args) == 0;
    }

    QString m_dir;
};

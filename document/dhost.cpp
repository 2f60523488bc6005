/*
 * Keeps one process-wide pointer to the host in use and supplies the stand-alone behaviour behind
 * each virtual method. instance() hands out the installed host, or a default object when there is
 * none, so callers need no null check. The defaults return fixed or empty values, do nothing, log
 * a warning, or pass a URL to the desktop.
 */
#include "document/dhost.h"

#include <QDebug>
#include <QDesktopServices>

namespace {
// Null stands for the default host. There is no lock, so install() must not run while another
// thread calls instance().
DocumentHost* g_installed = nullptr;
}

DocumentHost::~DocumentHost()
{
    // Destroying a host that was already replaced must leave its successor installed.
    if (g_installed == this)
        g_installed = nullptr;
}

DocumentHost* DocumentHost::instance()
{
    static DocumentHost standalone;
    // Chosen anew on each call: a pointer kept from before install() still names the earlier host.
    return g_installed ? g_installed : &standalone;
}

void DocumentHost::install(DocumentHost* host)
{
    g_installed = host;
}

QString DocumentHost::versionString() const
{
    return QStringLiteral("2.3.2.176");
}

QString DocumentHost::clientName() const
{
    return QStringLiteral("Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ");
}

void DocumentHost::recordSession()
{
}

void DocumentHost::showMessage(const QString& text)
{
    qWarning().noquote() << text;
}

void DocumentHost::showSavingCallout(int shareMethod)
{
    Q_UNUSED(shareMethod);
}

void DocumentHost::updateSavingCallout(bool success)
{
    Q_UNUSED(success);
}

QByteArray DocumentHost::buildNoteContent(bool png, const QString& md5Hex)
{
    Q_UNUSED(png);
    Q_UNUSED(md5Hex);
    return QByteArray();
}

// Makes no call back, so the document that asked gets no result from this host.
void DocumentHost::createNote(DBrovix*, const QString&, const QByteArray&, const QByteArray&, const QByteArray&,
                              bool, int)
{
    qWarning() << "no note service in this process";
}

void DocumentHost::updateNote(DBrovix*, const QString&, const QString&, const QByteArray&, const QByteArray&,
                              const QByteArray&, bool, int)
{
    qWarning() << "no note service in this process";
}

void DocumentHost::shareNote(DBrovix*, const QString&)
{
}

QString DocumentHost::serviceHost() const
{
    return QString();
}

QString DocumentHost::noteStoreUrl() const
{
    return QString();
}

QString DocumentHost::authToken() const
{
    return QString();
}

QString DocumentHost::shardId() const
{
    return QString();
}

void DocumentHost::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

bool DocumentHost::writeJdexExport(const DocumentExport&, QTextStream&)
{
    qWarning() << "no export writer in this process";
    return false;
}

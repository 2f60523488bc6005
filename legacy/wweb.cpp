#include "legacy/wweb.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool showsRemoteContent(const QWebFrame* frame)
{
    for (; frame; frame = frame->parentFrame()) {
        if (isWebUrl(frame->url()) || isWebUrl(frame->requestedUrl()))
            return true;
    }
    return false;
}

// Serves the view's page, refusing every request that is not for the web
// (files, resources, other schemes) once remote content is involved.
class LocalGuard : public QNetworkAccessManager
{
public:
    explicit LocalGuard(QWebPage* page) : QNetworkAccessManager(page), m_page(page) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* data) override
    {
        const QUrl& url = request.url();
        if (!isWebUrl(url) && url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0
            && fromRemote(request))
            return QNetworkAccessManager::createRequest(
                op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), nullptr);
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    bool fromRemote(const QNetworkRequest& request) const
    {
        if (showsRemoteContent(qobject_cast<QWebFrame*>(request.originatingObject())))
            return true;
        return m_page && showsRemoteContent(m_page->mainFrame());
    }

    QPointer<QWebPage> m_page;
};

}

WWeb::WWeb(QWidget* parent) : IWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_view = new QWebView;
    QWebSettings* settings = m_view->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    m_view->page()->setNetworkAccessManager(new LocalGuard(m_view->page()));
    layout->addWidget(m_view);
}

void WWeb::onTakeSnapshot() {}

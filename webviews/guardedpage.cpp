/*
 * Builds web views whose network requests are checked one by one against the page's current
 * frames. Each view's page gets its own access manager, which looks at the scheme first and walks
 * the frames only when it is not http, https or data. The exported function offers the same views
 * through the factory interface.
 */
#include "webviews/guardedpage.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

#include "platform/webviews.h"

namespace {

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Climbs to the top frame, so a local frame inside a web page counts as remote; a null frame gives
// false.
bool showsRemoteContent(const QWebFrame* frame)
{
    for (; frame; frame = frame->parentFrame()) {
        if (isWebUrl(frame->url()) || isWebUrl(frame->requestedUrl()))
            return true;
    }
    return false;
}

// Serves the view's page, refusing every request that is not for the web
// once remote content is involved.
class LocalGuard : public QNetworkAccessManager
{
public:
    explicit LocalGuard(QWebPage* page) : QNetworkAccessManager(page), m_page(page) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* data) override
    {
        const QUrl& url = request.url();
        // The caller still gets a reply object, one that fails because the scheme "refused" has no
        // handler.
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
        // Also decides when the request names no frame, as the cast above then gives null.
        return m_page && showsRemoteContent(m_page->mainFrame());
    }

    QPointer<QWebPage> m_page;
};

class GuardedPageFactory : public WebViewFactory
{
public:
    QWidget* newGuardedPageView(QWidget* parent) override { return newGuardedWebView(parent); }
};

}

QWebView* newGuardedWebView(QWidget* parent)
{
    auto* view = new QWebView(parent);
    QWebSettings* settings = view->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    // Set before the view is returned, so the caller's first load already passes the guard.
    view->page()->setNetworkAccessManager(new LocalGuard(view->page()));
    return view;
}

extern "C" Q_DECL_EXPORT WebViewFactory* brovixWebViewFactory()
{
    static GuardedPageFactory factory;
    return &factory;
}

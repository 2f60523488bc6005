#include "service/session/ui/twostephelpview.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include "platform/launcher.h"
#include "service/session/ncore.h"

TwoStepHelpPage::TwoStepHelpPage(QObject *parent)
    : QWebPage(parent)
{
    QWebSettings *s = settings();
    s->setAttribute(QWebSettings::PluginsEnabled, false);
    s->setAttribute(QWebSettings::JavaEnabled, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebSettings::AllowRunningInsecureContent, false);
    setNetworkAccessManager(new TwoStepHelpNetwork(this));
}

bool TwoStepHelpPage::isServicePage(const QUrl &url)
{
    const QUrl service(QStringLiteral("https://") + NCore::serviceHost());
    return url.isValid() && url.scheme() == QLatin1String("https") && !service.host().isEmpty()
           && url.host().compare(service.host(), Qt::CaseInsensitive) == 0 && url.port(443) == service.port(443);
}

bool TwoStepHelpPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    const QUrl url = request.url();
    if (isServicePage(url))
        return QWebPage::acceptNavigationRequest(frame, request, type);
    // Pages elsewhere are the browser's; only the page itself (not a frame
    // inside it) hands them over, and only web addresses.
    const bool ownPage = !frame || frame == mainFrame();
    if (ownPage && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        Launcher::openUrl(url);
    return false;
}

TwoStepHelpNetwork::TwoStepHelpNetwork(QObject *parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::sslErrors, this, [](QNetworkReply *reply, const QList<QSslError> &errors) {
        // Left unanswered, the reply fails: nothing here ignores them.
        qDebug().noquote() << "two-step help: certificate refused for" << reply->url().host() << "("
                           << errors.size() << "errors)";
    });
}

QNetworkReply *TwoStepHelpNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *data)
{
    const QString scheme = request.url().scheme();
    if (scheme == QLatin1String("data"))
        return QNetworkAccessManager::createRequest(op, request, data);
    QNetworkRequest checked(request);
    if (scheme != QLatin1String("https")) {
        // An address without a scheme fails at once with an error reply.
        checked.setUrl(QUrl());
        return QNetworkAccessManager::createRequest(op, checked, data);
    }
    QSslConfiguration tls = checked.sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    checked.setSslConfiguration(tls);
    return QNetworkAccessManager::createRequest(op, checked, data);
}

QWebView *newTwoStepHelpView(QWidget *owner)
{
    auto *view = new QWebView(owner);
    view->setWindowFlags(Qt::Dialog);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setPage(new TwoStepHelpPage(view));
    view->setMinimumSize(800, 600);
    return view;
}

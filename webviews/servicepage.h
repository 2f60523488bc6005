#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/webviews.h"

class QWebEngineProfile;
class QWebEngineView;

// A page of the service's remote content, given as little as it needs: no
// plugins, no access to local files or from local content, no insecure
// content, certificate errors never ignored. Only https pages of the
// service host open inside it; a link to another web address goes to the
// system's browser, anything else nowhere.
class TwoStepHelpPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // `profile` must outlive the page; without one the page makes its own,
    // off the record, and lets it go after itself (a page must go first).
    explicit TwoStepHelpPage(const WebViewFactory::ServicePolicy &policy, QWebEngineProfile *profile = nullptr,
                             QObject *parent = nullptr);
    ~TwoStepHelpPage() override;

    // An https address on the service host (and its port).
    bool isServicePage(const QUrl &url) const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    bool certificateError(const QWebEngineCertificateError &error) override;

private:
    WebViewFactory::ServicePolicy m_policy;
    QWebEngineProfile *m_ownProfile = nullptr;
};

// Every request that is not https (or inline data) fails before it leaves.
class HttpsOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

// A window of its own for the page, owned by `owner`, deleted when it closes.
QWebEngineView *newServicePageView(const WebViewFactory::ServicePolicy &policy, QWidget *owner);

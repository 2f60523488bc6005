#include "webviews/servicepage.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

#include <unistd.h>

namespace {

bool isHttps(const QUrl &url)
{
    return url.scheme() == QLatin1String("https");
}

// Read by the engine when it first starts, so set before any of it exists.
void prepareEngine()
{
    // Its helper processes refuse to start as root inside their sandbox;
    // only then does it go.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A program drawing without OpenGL has the engine draw in software too.
    static const bool withOpenGL = QOpenGLContext().create();
    if (!withOpenGL) {
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
}

QWebEngineProfile *newPrivateProfile()
{
    prepareEngine();
    // No storage name: cookies and cache stay in memory, gone with the window.
    auto *profile = new QWebEngineProfile;
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new HttpsOnlyInterceptor(profile));
    return profile;
}

} // namespace

TwoStepHelpPage::TwoStepHelpPage(const WebViewFactory::ServicePolicy &policy, QWebEngineProfile *profile,
                                 QObject *parent)
    : QWebEnginePage(profile ? profile : newPrivateProfile(), parent)
    , m_policy(policy)
    , m_ownProfile(profile ? nullptr : this->profile())
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
}

TwoStepHelpPage::~TwoStepHelpPage()
{
    // Later: the engine wants the page gone before its profile.
    if (m_ownProfile)
        m_ownProfile->deleteLater();
}

bool TwoStepHelpPage::isServicePage(const QUrl &url) const
{
    const QUrl service(QStringLiteral("https://") + m_policy.host);
    return url.isValid() && isHttps(url) && !service.host().isEmpty()
           && url.host().compare(service.host(), Qt::CaseInsensitive) == 0 && url.port(443) == service.port(443);
}

bool TwoStepHelpPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isServicePage(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Pages elsewhere are the browser's; only the page itself (not a frame
    // inside it) hands them over, and only web addresses.
    if (isMainFrame && (isHttps(url) || url.scheme() == QLatin1String("http")) && m_policy.openOutside)
        m_policy.openOutside(url);
    return false;
}

bool TwoStepHelpPage::certificateError(const QWebEngineCertificateError &error)
{
    // Refused, always: the page would otherwise run under a stranger's name.
    qDebug().noquote() << "two-step help: certificate refused for" << error.url().host() << "("
                       << error.errorDescription() << ")";
    return false;
}

// The engine itself asks for TLS 1.2 or newer.
void HttpsOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("data"))
        info.block(true);
}

QWebEngineView *newServicePageView(const WebViewFactory::ServicePolicy &policy, QWidget *owner)
{
    // The program asks for no shared OpenGL context at start (it would cost
    // every start for a view few open); the engine warns and does without.
    prepareEngine();
    auto *view = new QWebEngineView(owner);
    view->setWindowFlags(Qt::Dialog);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setPage(new TwoStepHelpPage(policy, nullptr, view));
    view->setMinimumSize(800, 600);
    return view;
}

namespace {

class ServicePageFactory : public WebViewFactory
{
public:
    QWidget *newServicePageWindow(const ServicePolicy &policy, QWidget *owner) override
    {
        return newServicePageView(policy, owner);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT WebViewFactory *brovixWebViewFactory()
{
    static ServicePageFactory factory;
    return &factory;
}

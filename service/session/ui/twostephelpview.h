#pragma once

#include <QNetworkAccessManager>
#include <QUrl>
#include <QWebPage>

class QWebView;
class QWidget;

// The two-step help page runs the service's remote content in an old web
// engine, so it gets as little as it needs: no plugins, no Java, no access
// to local files, https only, and certificate errors are never ignored.
// Only https pages of the service host open inside it; a link to anywhere
// else goes to the system's browser.
class TwoStepHelpPage : public QWebPage
{
    Q_OBJECT
public:
    explicit TwoStepHelpPage(QObject *parent = nullptr);

    // An https address on the service host (and its port).
    static bool isServicePage(const QUrl &url);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
};

// Refuses every request that is not https (or inline data), and asks for
// TLS 1.2 or newer.
class TwoStepHelpNetwork : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit TwoStepHelpNetwork(QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override;
};

// A help window of its own, owned by `owner`, deleted when it closes.
QWebView *newTwoStepHelpView(QWidget *owner);

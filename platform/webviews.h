#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// Web views live in modules of their own, built with the program and opened
// from its folder the first time a view is asked for, so that a start maps
// no web engine at all. Each module hands out one factory; a module that
// does not make a kind of view answers null for it.
class WebViewFactory
{
public:
    // What a window of the service's pages may show: https pages of `host`
    // (and its port) only; other web addresses go to `openOutside`.
    struct ServicePolicy
    {
        QString host;
        std::function<void(const QUrl &)> openOutside;
    };

    virtual ~WebViewFactory() = default;

    // A dialog window of its own, owned by `owner`, deleted when it closes;
    // setting its property "url" loads a page, and it signals urlChanged(QUrl).
    virtual QWidget *newServicePageWindow(const ServicePolicy &, QWidget *owner) { Q_UNUSED(owner) return nullptr; }

    // A view that keeps remote pages away from local files and plug-ins.
    virtual QWidget *newGuardedPageView(QWidget *parent) { Q_UNUSED(parent) return nullptr; }
};

// The entry every module exports, by this name, with C linkage.
using WebViewFactoryEntry = WebViewFactory *(*)();
#define BROVIX_WEBVIEW_ENTRY "brovixWebViewFactory"

namespace WebViews {
// The module that shows the service's pages, and the one for other pages;
// opened once, kept for the run; null (and a log line) when it cannot be.
WebViewFactory *servicePages();
WebViewFactory *guardedPages();
} // namespace WebViews

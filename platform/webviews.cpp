#include "platform/webviews.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace {

WebViewFactory *openModule(const QString &name)
{
    // The program's own folder first; then the plain name, which finds a
    // module already linked into this process (a test) or on the library path.
    const QStringList candidates = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lib%1.so").arg(name)),
        QStringLiteral("lib%1.so").arg(name),
    };
    for (const QString &path : candidates) {
        if (path.contains(QLatin1Char('/')) && !QFile::exists(path))
            continue;
        QLibrary library(path);
        // Unloading a module whose widgets may outlive the call is never safe.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            qDebug().noquote() << "web view module not opened:" << library.errorString();
            continue;
        }
        auto entry = reinterpret_cast<WebViewFactoryEntry>(library.resolve(BROVIX_WEBVIEW_ENTRY));
        if (WebViewFactory *factory = entry ? entry() : nullptr)
            return factory;
        qDebug().noquote() << "web view module without its entry:" << path;
    }
    return nullptr;
}

} // namespace

namespace WebViews {

WebViewFactory *servicePages()
{
    static WebViewFactory *const factory = openModule(QStringLiteral("brovix_webengine"));
    return factory;
}

WebViewFactory *guardedPages()
{
    static WebViewFactory *const factory = openModule(QStringLiteral("brovix_webkit"));
    return factory;
}

} // namespace WebViews

#include "service/session/ui/twostephelpview.h"

#include "platform/launcher.h"
#include "service/session/ncore.h"

WebViewFactory::ServicePolicy twoStepHelpPolicy()
{
    return {NCore::serviceHost(), [](const QUrl &url) { Launcher::openUrl(url); }};
}

QWidget *newTwoStepHelpView(QWidget *owner)
{
    WebViewFactory *views = WebViews::servicePages();
    return views ? views->newServicePageWindow(twoStepHelpPolicy(), owner) : nullptr;
}

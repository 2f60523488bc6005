#include "legacy/wweb.h"

#include <QVBoxLayout>

#include "platform/webviews.h"

WWeb::WWeb(QWidget* parent) : IWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // The engine comes with the first page that holds a view, not with the start.
    if (WebViewFactory* views = WebViews::guardedPages())
        m_view = views->newGuardedPageView(nullptr);
    if (m_view)
        layout->addWidget(m_view);
}

void WWeb::onTakeSnapshot() {}

/*
 * Fills a page with a single label; each constructor passes its own text to the shared helper,
 * which also installs the page's layout.
 */
#include "legacy/wplaceholders.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void showName(QWidget* page, const char* name)
{
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QString::fromLatin1(name)));
}

}

WLibrary::WLibrary(QWidget* parent) : IWidget(parent)
{
    showName(this, "wlibrary");
}

WMap::WMap(QWidget* parent) : IWidget(parent)
{
    showName(this, "wmap");
}

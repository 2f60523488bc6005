#pragma once

#include "chrome/iwidget.h"

class QWebView;

// A page holding a web view. Whatever it is given to show, a remote page
// gets no plug-ins and no local files.
class WWeb : public IWidget
{
    Q_OBJECT
public:
    explicit WWeb(QWidget* parent = nullptr);

    QWebView* webView() const { return m_view; }

public slots:
    void onTakeSnapshot();

private:
    QWebView* m_view = nullptr;
};

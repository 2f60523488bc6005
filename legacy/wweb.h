#pragma once

#include "chrome/iwidget.h"

// A page holding a web view. Whatever it is given to show, a remote page
// gets no plug-ins and no local files. Without the web view module the
// page stays empty.
class WWeb : public IWidget
{
    Q_OBJECT
public:
    explicit WWeb(QWidget* parent = nullptr);

    QWidget* webView() const { return m_view; }

public slots:
    void onTakeSnapshot();

private:
    QWidget* m_view = nullptr;
};

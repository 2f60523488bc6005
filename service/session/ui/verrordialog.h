#pragma once

#include "chrome/vbrovixdialog.h"
#include "service/session/serviceenums.h"

class VLoginErrorWidget;

// A failure of the service while the user is logged in, in a white
// frameless window of its own; OK or the close button ends it.
class VErrorDialog : public VBrovixDialog
{
    Q_OBJECT
public:
    VErrorDialog(ELogin status, QWidget *parent = nullptr);

    VLoginErrorWidget *errorPage() const { return m_page; }

private:
    VLoginErrorWidget *m_page;
};

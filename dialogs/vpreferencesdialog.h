#pragma once

#include "chrome/vbrovixdialog.h"

class QCheckBox;
class QLineEdit;

// The user's preferences: start at login, keep running in the background,
// update checks and the proxy. Every change is stored the moment it is made;
// closing the dialog undoes nothing.
class VPreferencesDialog : public VBrovixDialog
{
    Q_OBJECT
public:
    explicit VPreferencesDialog(QWidget *parent);

    QCheckBox *autodetectProxyBox() const { return autodetectBox; }
    QLineEdit *proxyIpEdit() const { return ipEdit; }
    QLineEdit *proxyPortEdit() const { return portEdit; }

public slots:
    void setCheckUpdates(int state);
    void setStartBrovixOnStartUp(int state);
    void setBrovixRunningInBackground(int state);
    void setUseProxy(int state);
    void setAutodetectProxy(int state);
    void setProxyIp();
    void setProxyPort();

private:
    void enableProxyFields(bool useProxy, bool autodetect);

    QCheckBox *autodetectBox = nullptr;
    QLineEdit *ipEdit = nullptr;
    QLineEdit *portEdit = nullptr;
};

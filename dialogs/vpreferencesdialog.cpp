#include "dialogs/vpreferencesdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "service/session/ncore.h"

namespace {

const char kControlStyle[] = "font-family: Segoe UI; font: 12px;";
const char kLabelStyle[] = "font-family: Segoe UI; font: 12px; color: #A6A6A6;";

using StateSlot = void (VPreferencesDialog::*)(int);

// One row of the dialog, top to bottom: a section label (no slot) or a check
// box with the setting it shows.
struct Row
{
    const char *text;
    bool (*checked)();
    StateSlot slot;
};

const Row kRows[] = {
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "System Tray App"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("VPreferencesDialog",
                       "Start the Brovix system tray app when I log in to my computer"),
     [] { return AppSettings::instance()->startOnLogin() == 2; },
     &VPreferencesDialog::setStartBrovixOnStartUp},
    {QT_TRANSLATE_NOOP("VPreferencesDialog",
                       "Keep the Brovix system tray app running in the background when I close Brovix"),
     [] { return AppSettings::instance()->keepBrovixInBackground() == 2; },
     &VPreferencesDialog::setBrovixRunningInBackground},
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "Software Update"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "Automatically check for updates"),
     [] { return AppSettings::instance()->checkUpdates(); }, &VPreferencesDialog::setCheckUpdates},
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "Proxy Settings"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "Use a proxy to connect to the internet"),
     [] { return AppSettings::instance()->useProxy(); }, &VPreferencesDialog::setUseProxy},
    {QT_TRANSLATE_NOOP("VPreferencesDialog", "Autodetect proxy settings"),
     [] { return AppSettings::instance()->autodetectProxySettings(); },
     &VPreferencesDialog::setAutodetectProxy},
};

QLabel *sectionLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QLineEdit *fieldRow(QVBoxLayout *layout, const QString &label, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->addWidget(sectionLabel(label));
    auto *edit = new QLineEdit(text);
    edit->setStyleSheet(QLatin1String(kControlStyle));
    row->addWidget(edit);
    layout->addLayout(row);
    return edit;
}

} // namespace

VPreferencesDialog::VPreferencesDialog(QWidget *parent)
    : VBrovixDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setTitle(tr("Brovix Preferences"));
    setTitleStyleSheet(QStringLiteral("font:14px; font-family: Segoe UI;"));
    setMinimumSize(500, 220);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContentsMargins(10, 0, 0, 0);
    setStyleSheet(QStringLiteral("QDialog {background-color: white; border: 2px solid #BFBFBF;}"));

    AppSettings *settings = AppSettings::instance();
    auto *main = new QWidget;
    auto *layout = new QVBoxLayout(main);
    layout->setSpacing(10);

    // Every control shows its setting before any is connected, so that
    // building the dialog writes nothing.
    QList<QPair<QCheckBox *, StateSlot>> boxes;
    for (const Row &row : kRows) {
        if (!row.checked) {
            layout->addWidget(sectionLabel(tr(row.text)));
            continue;
        }
        auto *box = new QCheckBox(tr(row.text));
        box->setStyleSheet(QLatin1String(kControlStyle));
        box->setChecked(row.checked());
        layout->addWidget(box);
        boxes.append({box, row.slot});
        if (row.slot == &VPreferencesDialog::setAutodetectProxy)
            autodetectBox = box;
    }
    ipEdit = fieldRow(layout, tr("IP:"), settings->proxyIP());
    portEdit = fieldRow(layout, tr("Port:"), QString::number(settings->proxyPort()));
    portEdit->setInputMask(QStringLiteral("00000"));
    layout->addSpacing(15);
    enableProxyFields(settings->useProxy(), settings->autodetectProxySettings());
    setMainWidget(main);

    for (const auto &box : qAsConst(boxes))
        connect(box.first, &QCheckBox::stateChanged, this, box.second);
    connect(ipEdit, &QLineEdit::editingFinished, this, &VPreferencesDialog::setProxyIp);
    connect(portEdit, &QLineEdit::editingFinished, this, &VPreferencesDialog::setProxyPort);
}

void VPreferencesDialog::enableProxyFields(bool useProxy, bool autodetect)
{
    autodetectBox->setEnabled(useProxy);
    ipEdit->setEnabled(useProxy && !autodetect);
    portEdit->setEnabled(useProxy && !autodetect);
}

void VPreferencesDialog::setCheckUpdates(int state)
{
    AppSettings::instance()->setCheckUpdates(state == Qt::Checked);
}

void VPreferencesDialog::setStartBrovixOnStartUp(int state)
{
    AppSettings::instance()->setStartOnLogin(state);
}

void VPreferencesDialog::setBrovixRunningInBackground(int state)
{
    AppSettings::instance()->setKeepBrovixInBackground(state);
}

void VPreferencesDialog::setUseProxy(int state)
{
    AppSettings *settings = AppSettings::instance();
    settings->setUseProxy(state == Qt::Checked);
    enableProxyFields(state == Qt::Checked, settings->autodetectProxySettings());
    NCore::applyProxySettings();
}

void VPreferencesDialog::setAutodetectProxy(int state)
{
    AppSettings *settings = AppSettings::instance();
    settings->setAutodetectProxySettings(state == Qt::Checked);
    const bool useProxy = settings->useProxy();
    ipEdit->setEnabled(useProxy && state != Qt::Checked);
    portEdit->setEnabled(useProxy && state != Qt::Checked);
    NCore::applyProxySettings();
}

void VPreferencesDialog::setProxyIp()
{
    AppSettings::instance()->setProxyIP(ipEdit->text());
    NCore::applyProxySettings();
}

void VPreferencesDialog::setProxyPort()
{
    // Stored as typed (0 when empty); the proxy itself takes only a valid port.
    AppSettings::instance()->setProxyPort(portEdit->text().toInt());
    NCore::applyProxySettings();
}

/*
 * Tests the preferences dialog against the state it controls outside itself: the settings file,
 * the autostart entry and the proxy that Qt uses for the whole process. A typical test prepares a
 * file with writeSettings(), builds a VPreferencesDialog, drives its controls with simulated
 * clicks and keys, and reads the outcome back from disk or from QNetworkProxy. AppSettings is a
 * shared instance that may hold unsaved values, so the helpers reset or sync it around every
 * direct look at the file. The proxy state is shared too, which is why init() restores all of it
 * before each test function and data row.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "app/appsettings.h"
#include "dialogs/vpreferencesdialog.h"
#include "platform/autostart.h"
#include "platform/tokenstore.h"

namespace {

// The tests find the boxes by these exact label texts, and looks() compares them too, so they must
// change together with the dialog's wording.
const char kStartAtLogin[] = "Start the Brovix system tray app when I log in to my computer";
const char kKeepRunning[] = "Keep the Brovix system tray app running in the background when I close Brovix";
const char kCheckUpdates[] = "Automatically check for updates";
const char kUseProxy[] = "Use a proxy to connect to the internet";
const char kAutodetect[] = "Autodetect proxy settings";

// Has to name the same file that QSettings opens in writeSettings(): organisation as directory,
// application as file name, below the user's generic configuration directory.
QString iniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Jandrove/Brovix.conf");
}

QString entryPath()
{
    return Autostart::entryPath(QStringLiteral("Brovix"));
}

// The marker keeps a missing file apart from an empty one, so a before-and-after comparison also
// notices a file that was created or removed.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The settings as a file on disk, written by another run of the program.
void writeSettings(const QMap<QString, QVariant> &values)
{
    // The shared instance goes first, so that values it still holds are written before the file is
    // removed and not on top of the new one.
    AppSettings::resetForTesting();
    QFile::remove(iniPath());
    {
        // The inner block ends the life of this QSettings object. Its destructor writes the values
        // to disk, and only then does the second reset make the next AppSettings::instance() start
        // from the new file.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Jandrove"),
                    QStringLiteral("Brovix"));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            s.setValue(it.key(), it.value());
    }
    AppSettings::resetForTesting();
}

// The line the settings file holds for a key, as written.
QString storedLine(const QString &key)
{
    // Pending values must reach the disk first, because the file is read here as raw bytes and not
    // through QSettings.
    AppSettings::instance()->sync();
    for (const QByteArray &line : bytesOf(iniPath()).split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line);
    }
    return QString();
}

// Searches all levels below the dialog for an exact, case-sensitive label. Returns null if no box
// carries the text.
QCheckBox *box(VPreferencesDialog &dialog, const char *text)
{
    for (QCheckBox *b : dialog.findChildren<QCheckBox *>()) {
        if (b->text() == QLatin1String(text))
            return b;
    }
    return nullptr;
}

// Enters text the way a user does, so the input mask applies to each key and Return makes the edit
// report that editing has finished. setText() would not send that signal.
void finishEditing(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // The old content is removed first. With an empty text only Delete and Return are sent, which
    // is how the "cleared" cases work.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A snapshot of the proxy state, filled by position in braces, so the order of the fields matters
// to the expectations further down.
struct Proxy
{
    // A QNetworkProxy::ProxyType value held as an int.
    int type;
    QString host;
    int port;
    // True while Qt asks the system for a proxy. The other three fields are then not compared.
    bool system;
};

// Reads both process-wide sources, since the application proxy alone does not tell whether the
// system lookup is switched on.
Proxy applicationProxy()
{
    const QNetworkProxy p = QNetworkProxy::applicationProxy();
    return {int(p.type()), p.hostName(), int(p.port()), QNetworkProxyFactory::usesSystemConfiguration()};
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TstPreferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Installed once, before any dialog is built, so the whole run uses the in-memory store.
        TokenStore::setInstance(new MemoryTokenStore);
    }

    void init()
    {
        writeSettings({});
        // Removed once more after the reset in writeSettings(), so a test begins with no settings
        // file at all.
        QFile::remove(iniPath());
        Autostart::disable(QStringLiteral("Brovix"));
        // Both settings outlive a dialog, so the choice made in one test would otherwise still be
        // active in the next.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(false);
    }

    void cleanupTestCase() { AppSettings::resetForTesting(); }

    void looks()
    {
        VPreferencesDialog dialog(nullptr);
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Brovix Preferences"));
        QCOMPARE(dialog.titleLabel()->styleSheet(), QStringLiteral("font:14px; font-family: Segoe UI;"));
        QCOMPARE(dialog.minimumSize(), QSize(500, 220));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // Direct children come back in the order of the parent's child list, not by position on
        // screen. Other widget types are skipped, and an edit is recorded as a fixed mark because
        // its text is checked separately below.
        QStringList order;
        for (QWidget *w : dialog.mainWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto *label = qobject_cast<QLabel *>(w))
                order << label->text();
            else if (auto *check = qobject_cast<QCheckBox *>(w))
                order << check->text();
            else if (qobject_cast<QLineEdit *>(w))
                order << QStringLiteral("[edit]");
        }
        QCOMPARE(order, (QStringList{"System Tray App", kStartAtLogin, kKeepRunning, "Software Update",
                                     kCheckUpdates, "Proxy Settings", kUseProxy, kAutodetect, "IP:",
                                     "[edit]", "Port:", "[edit]"}));
        // A '0' in the mask allows a digit without requiring one, so the field takes zero to five
        // digits. The address and port that follow are the defaults shown when no file exists.
        QCOMPARE(dialog.proxyPortEdit()->inputMask(), QStringLiteral("00000"));
        QCOMPARE(dialog.proxyIpEdit()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(dialog.proxyPortEdit()->text(), QStringLiteral("25000"));
    }

    // Each control shows its setting.
    void showsTheSettings_data()
    {
        QTest::addColumn<bool>("autostart");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QList<bool>>("checked");   // in the order of the boxes
        // The defaults without a file: keep running, update checks and autodetect are on, start at
        // login and use proxy are off.
        QTest::newRow("fresh") << false << QVariantMap() << QList<bool>{false, true, true, false, true};
        // Every box is the opposite of the row above, so a box that ignores its setting fails in
        // one of the two rows.
        QTest::newRow("all flipped")
            << true
            << QVariantMap{{"KeepBrovixInBackground", 0}, {"checkUpdates", false}, {"UseProxy", 1},
                           {"AutodetectProxySettings", 0}}
            << QList<bool>{true, false, false, true, false};
        // Settings usually stored as 1 or 0 must also be understood as "true" and "false". The two
        // keys left out keep their defaults.
        QTest::newRow("written as words")
            << false << QVariantMap{{"UseProxy", "true"}, {"AutodetectProxySettings", "false"}}
            << QList<bool>{false, true, true, true, false};
    }
    void showsTheSettings()
    {
        QFETCH(bool, autostart);
        QFETCH(QVariantMap, values);
        QFETCH(QList<bool>, checked);
        writeSettings(values);
        if (autostart)  // another program path still counts as checked
            QVERIFY(Autostart::enable(QStringLiteral("Brovix"), QStringLiteral("/opt/other/brovix"), {}));
        // The boxes are examined right after construction, so the file and the entry have to be in
        // place before this line.
        VPreferencesDialog dialog(nullptr);
        // The same order as the "checked" lists in the data rows, which are matched by index.
        const char *const texts[] = {kStartAtLogin, kKeepRunning, kCheckUpdates, kUseProxy, kAutodetect};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(box(dialog, texts[i])->isChecked(), checked[i]);
    }

    // Opening and closing without a change writes nothing at all.
    void openAndCloseWritesNothing_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("autostart");
        QTest::addColumn<QString>("close");
        QTest::newRow("fresh, Escape") << QVariantMap() << false << "escape";
        QTest::newRow("fresh, close button") << QVariantMap() << false << "button";
        // Holds values the dialog might be tempted to tidy up: a port above 65535 and an entry for
        // another program path. Both must survive unchanged.
        QTest::newRow("set, autostart elsewhere, Escape")
            << QVariantMap{{"UseProxy", 1}, {"AutodetectProxySettings", 0}, {"ProxyIP", "10.9.8.7"},
                           {"ProxyPort", 70000}, {"checkUpdates", false}, {"KeepBrovixInBackground", 0}}
            << true << "escape";
        QTest::newRow("set, close button")
            << QVariantMap{{"UseProxy", 1}, {"ProxyIP", "proxy.example"}, {"ProxyPort", 8080}} << false
            << "button";
    }
    void openAndCloseWritesNothing()
    {
        QFETCH(QVariantMap, values);
        QFETCH(bool, autostart);
        QFETCH(QString, close);
        writeSettings(values);
        if (autostart)
            QVERIFY(Autostart::enable(QStringLiteral("Brovix"), QStringLiteral("/opt/other/brovix"), {}));
        const QByteArray ini = bytesOf(iniPath());
        const QByteArray entry = bytesOf(entryPath());
        // The time catches a rewrite with identical bytes, which the content comparison cannot
        // see.
        const QDateTime iniTime = QFileInfo(iniPath()).lastModified();

        auto *dialog = new VPreferencesDialog(nullptr);
        // The timer is armed before exec(), which blocks until the dialog closes. Passing the
        // dialog as context drops the callback if the dialog is destroyed first.
        QTimer::singleShot(50, dialog, [dialog, close] {
            if (close == QLatin1String("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->closeButton()->click();
        });
        dialog->exec();
        // Deleted before the comparison, so anything written during destruction counts as well.
        delete dialog;
        AppSettings::resetForTesting();   // writes whatever is pending

        QCOMPARE(bytesOf(iniPath()), ini);
        QCOMPARE(bytesOf(entryPath()), entry);
        QCOMPARE(QFileInfo(iniPath()).lastModified(), iniTime);
    }

    // Each control stores its own key in its own form.
    void controlStoresItsKey_data()
    {
        // The control is a box label, "ip" or "port". For a field the input is the text to type;
        // for a box an empty input means one click and "twice" means two.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        // This box starts on, so one click stores 0 and the second stores 2, the value of
        // Qt::Checked. The two proxy boxes store 1 for on, and the update box stores a word.
        QTest::newRow("keep running off") << kKeepRunning << "" << "KeepBrovixInBackground"
                                          << "KeepBrovixInBackground=0";
        QTest::newRow("keep running on") << kKeepRunning << "twice" << "KeepBrovixInBackground"
                                         << "KeepBrovixInBackground=2";
        QTest::newRow("updates off") << kCheckUpdates << "" << "checkUpdates" << "checkUpdates=false";
        QTest::newRow("updates on") << kCheckUpdates << "twice" << "checkUpdates" << "checkUpdates=true";
        QTest::newRow("use proxy on") << kUseProxy << "" << "UseProxy" << "UseProxy=1";
        QTest::newRow("use proxy off") << kUseProxy << "twice" << "UseProxy" << "UseProxy=0";
        QTest::newRow("autodetect off") << kAutodetect << "" << "AutodetectProxySettings"
                                        << "AutodetectProxySettings=0";
        QTest::newRow("autodetect on") << kAutodetect << "twice" << "AutodetectProxySettings"
                                       << "AutodetectProxySettings=1";
        QTest::newRow("ip") << "ip" << "10.1.2.3" << "ProxyIP" << "ProxyIP=10.1.2.3";
        // The address field accepts free text and stores it as typed.
        QTest::newRow("ip any text") << "ip" << "not an address" << "ProxyIP" << "ProxyIP=not an address";
        QTest::newRow("port") << "port" << "8080" << "ProxyPort" << "ProxyPort=8080";
        QTest::newRow("port cleared") << "port" << "" << "ProxyPort" << "ProxyPort=0";
        // The stored number is not cut to the range of a port. What the live proxy does with such
        // a value is checked in applicationProxyAfterEachChange().
        QTest::newRow("port beyond 16 bits") << "port" << "70000" << "ProxyPort" << "ProxyPort=70000";
        // The mask has five places, so the first five digits stay and the "67" at the end is
        // dropped.
        QTest::newRow("port five digits at most") << "port" << "1234567" << "ProxyPort" << "ProxyPort=12345";
    }
    void controlStoresItsKey()
    {
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(QString, key);
        QFETCH(QString, line);
        // The fields take input only while a manual proxy is chosen.
        writeSettings({{"UseProxy", 1}, {"AutodetectProxySettings", 1}});
        if (control == QLatin1String("ip") || control == QLatin1String("port"))
            writeSettings({{"UseProxy", 1}, {"AutodetectProxySettings", 0}});
        // Without a file use proxy is off, so the first click stores 1 and the second 0.
        if (key == QLatin1String("UseProxy"))
            writeSettings({});
        VPreferencesDialog dialog(nullptr);
        if (control == QLatin1String("ip")) {
            finishEditing(dialog.proxyIpEdit(), input);
        } else if (control == QLatin1String("port")) {
            finishEditing(dialog.proxyPortEdit(), input);
        } else {
            QCheckBox *b = box(dialog, qPrintable(control));
            // click() does nothing on a disabled box, so a box in the wrong state is reported here
            // and not as a missing line later.
            QVERIFY(b && b->isEnabled());
            b->click();
            if (input == QLatin1String("twice"))
                b->click();
        }
        QCOMPARE(storedLine(key), line);
        // Nothing else was written.
        AppSettings::instance()->sync();
        const QList<QByteArray> lines = bytesOf(iniPath()).split('\n');
        // Blank lines and section headers are passed over. The two proxy switches are allowed for
        // every row because writeSettings() may have put them in the file.
        for (const QByteArray &l : lines) {
            if (l.isEmpty() || l.startsWith('['))
                continue;
            const QString k = QString::fromUtf8(l.left(l.indexOf('=')));
            QVERIFY2(k == key || k == QLatin1String("UseProxy") || k == QLatin1String("AutodetectProxySettings"),
                     l.constData());
        }
    }

    // The start-at-login box writes and removes the autostart entry.
    void startAtLogin()
    {
        VPreferencesDialog dialog(nullptr);
        QCheckBox *b = box(dialog, kStartAtLogin);
        QVERIFY(!b->isChecked());
        b->click();
        // The expected command is the quoted path of the running program followed by the option,
        // in the form "/path/to/test" -start-on-hide with the quotes included.
        const QString exec = Autostart::execLine(QStringLiteral("Brovix"));
        QCOMPARE(exec, Autostart::quoteExecArgument(QCoreApplication::applicationFilePath())
                           + QStringLiteral(" -start-on-hide"));
        QVERIFY(exec.startsWith(QLatin1Char('"')));
        b->click();
        // Switching off has to delete the entry file.
        QVERIFY(!QFile::exists(entryPath()));
        // The choice lives in the autostart entry alone, so no key of that name may appear in the
        // settings.
        QCOMPARE(storedLine(QStringLiteral("Brovix")), QString());
    }

    // Which proxy controls take input, at the start and after each switch.
    void enableStates_data()
    {
        // The rule behind the rows: the autodetect box is enabled exactly when use proxy is on,
        // and the fields are enabled when use proxy is on and autodetect is off.
        QTest::addColumn<bool>("useProxy");
        QTest::addColumn<bool>("autodetect");
        // Words separated by spaces and clicked from left to right: "use" for use proxy, "auto"
        // for autodetect.
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("autodetectEnabled");
        QTest::addColumn<bool>("fieldsEnabled");
        QTest::newRow("off, auto") << false << true << "" << false << false;
        QTest::newRow("off, manual") << false << false << "" << false << false;
        QTest::newRow("on, auto") << true << true << "" << true << false;
        QTest::newRow("on, manual") << true << false << "" << true << true;
        QTest::newRow("off, auto: use proxy") << false << true << "use" << true << false;
        QTest::newRow("off, manual: use proxy") << false << false << "use" << true << true;
        QTest::newRow("on, manual: use proxy off") << true << false << "use" << false << false;
        QTest::newRow("on, auto: autodetect off") << true << true << "auto" << true << true;
        QTest::newRow("on, manual: autodetect on") << true << false << "auto" << true << false;
        QTest::newRow("on, auto: autodetect off and on") << true << true << "auto auto" << true << false;
        // The order counts, because the autodetect box is disabled and ignores clicks until use
        // proxy is on.
        QTest::newRow("off, auto: use, autodetect off") << false << true << "use auto" << true << true;
    }
    void enableStates()
    {
        QFETCH(bool, useProxy);
        QFETCH(bool, autodetect);
        QFETCH(QString, click);
        QFETCH(bool, autodetectEnabled);
        QFETCH(bool, fieldsEnabled);
        writeSettings({{"UseProxy", useProxy ? 1 : 0}, {"AutodetectProxySettings", autodetect ? 1 : 0}});
        VPreferencesDialog dialog(nullptr);
        // Skipping empty parts makes an empty string mean no clicks; otherwise it would yield one
        // empty word, taken as autodetect.
        for (const QString &c : click.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            box(dialog, c == QLatin1String("use") ? kUseProxy : kAutodetect)->click();
        QCOMPARE(dialog.autodetectProxyBox()->isEnabled(), autodetectEnabled);
        QCOMPARE(dialog.proxyIpEdit()->isEnabled(), fieldsEnabled);
        QCOMPARE(dialog.proxyPortEdit()->isEnabled(), fieldsEnabled);
    }

    // The application's proxy follows every proxy change at once.
    void applicationProxyAfterEachChange()
    {
        // Use proxy and autodetect are left at their defaults, off and on. Each step below starts
        // from the state the previous one left, so the steps cannot be reordered.
        writeSettings({{"ProxyIP", "10.0.0.5"}, {"ProxyPort", 1080}});
        VPreferencesDialog dialog(nullptr);
        // A failing QVERIFY2 returns from the lambda only. The failure is recorded with the step's
        // text, and the remaining steps still run.
        const auto expect = [](const Proxy &want, const char *step) {
            const Proxy got = applicationProxy();
            QVERIFY2(got.system == want.system, step);
            // With the system's lookup the proxy is chosen per address.
            if (want.system)
                return;
            QVERIFY2(got.type == want.type, step);
            if (want.type == QNetworkProxy::Socks5Proxy) {
                QVERIFY2(got.host == want.host, step);
                QVERIFY2(got.port == want.port, step);
            }
        };
        box(dialog, kUseProxy)->click();
        expect({QNetworkProxy::DefaultProxy, {}, 0, true}, "use proxy: the system's");
        box(dialog, kAutodetect)->click();
        expect({QNetworkProxy::Socks5Proxy, "10.0.0.5", 1080, false}, "autodetect off: manual");
        finishEditing(dialog.proxyIpEdit(), QStringLiteral("192.168.7.7"));
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 1080, false}, "new address");
        finishEditing(dialog.proxyPortEdit(), QStringLiteral("3128"));
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 3128, false}, "new port");
        finishEditing(dialog.proxyPortEdit(), QStringLiteral("65535"));
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 65535, false}, "highest port");
        finishEditing(dialog.proxyPortEdit(), QStringLiteral("65536"));
        // Port 0 stands for a number that does not fit. Plain 16-bit wrapping would also turn
        // 65536 into 0, so the next two values are the telling ones: 70000 would wrap to 4464 and
        // 99999 to 34463.
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 0, false}, "beyond 16 bits: no port");
        // The setting keeps the number as typed, although the active proxy gets port 0.
        QCOMPARE(AppSettings::instance()->proxyPort(), 65536);
        finishEditing(dialog.proxyPortEdit(), QStringLiteral("70000"));
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 0, false}, "70000: no port, not 4464");
        finishEditing(dialog.proxyPortEdit(), QStringLiteral("99999"));
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 0, false}, "99999: no port");
        finishEditing(dialog.proxyPortEdit(), QString());
        expect({QNetworkProxy::Socks5Proxy, "192.168.7.7", 0, false}, "cleared");
        box(dialog, kAutodetect)->click();
        expect({QNetworkProxy::DefaultProxy, {}, 0, true}, "autodetect on");
        // Switching off must end the system lookup as well as set NoProxy.
        box(dialog, kUseProxy)->click();
        expect({QNetworkProxy::NoProxy, {}, 0, false}, "use proxy off");
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstPreferences)
#include "tst_dialogs_preferences.moc"

#include "startup/startup.h"

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/utils.h"
#include "platform/qtsingleapplication.h"
#include "platform/singleinstance.h"
#include "service/session/ncore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {
bool startsWithNoCase(const QString &s, const char *prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

void applyElement(const QString &element)
{
    // A name that is not valid UTF-8 is kept too, so that the user is told
    // why the file does not open.
    if ((QFileInfo(element).isFile() || isNameLostInDecoding(element)) && isImageFileName(element)) {
        ASession::setFileToOpen(element);
    } else if (element.compare(QLatin1String("-rich"), Qt::CaseInsensitive) == 0) {
        ASession::setRichMode(1);
        ASession::setLaunchedByApp();
    } else if (element.compare(QLatin1String("-flat"), Qt::CaseInsensitive) == 0) {
        ASession::setRichMode(0);
        ASession::setLaunchedByApp();
    } else if (element.compare(QLatin1String("-jandrove"), Qt::CaseInsensitive) == 0) {
        ASession::setLaunchedByApp();
    } else if (startsWithNoCase(element, "-uid:")) {
        QString rest = element;
        rest.remove(QStringLiteral("-uid:"), Qt::CaseInsensitive);
        bool ok = false;
        const int uid = rest.toInt(&ok, 10);
        if (ok)
            ASession::setUid(uid);
    } else if (startsWithNoCase(element, "-server=")) {
        NCore::setServerOverride(element.mid(8));
    } else if (element.startsWith(QLatin1String("-start-on-hide"))) {
        ASession::setStartHidden();
    }
}
} // namespace

QString applyCommandLine(const QStringList &arguments)
{
    if (arguments.size() <= 1)
        return QString();
    QString line;
    for (const QString &element : arguments) {
        line += element + QLatin1Char(' ');
        applyElement(element);
    }
    return line;
}

QString translationLocaleName(const QString &name)
{
    if (name.startsWith(QLatin1String("zh")) && name.size() > 3) {
        const QString country = name.right(2);
        if (country.compare(QLatin1String("SG"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("zh_CN");
        if (country.compare(QLatin1String("CN"), Qt::CaseInsensitive) == 0)
            return name;
        return QStringLiteral("zh_TW");
    }
    return name;
}

int brovixMain(int argc, char **argv, const MainWindowFactory &makeMainWindow,
               const std::function<void()> &startEarly)
{
    // Every window here is drawn in software; left to itself, the first one
    // would load the system's OpenGL driver (tens of MiB, tens of ms) for
    // nothing. A choice in the environment stands, and programs started
    // from here get the environment as it was.
    const bool softwareOnly = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (softwareOnly)
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QtSingleApplication app(argc, argv);
    // With the window in the tray, a dialog closing last must not end the
    // run: the program ends only through its own Quit, after the change guard.
    app.setQuitOnLastWindowClosed(false);

    QFile qss(QStringLiteral(":/qss/flat.qss"));
    if (qss.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(qss.readAll()));

    // Before the first line, so that a first start keeps its lines.
    ensureDataFolder();
    writeLog(QString(78, QLatin1Char('-')));
    writeLog(QStringLiteral("Brovix session started at ")
             + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

    const QString argumentLine = applyCommandLine(app.arguments());
    if (!argumentLine.isEmpty())
        writeLog(argumentLine);

    if (app.isRunning() && !ASession::isLaunchedByApp()) {
        app.sendMessage(SingleInstance::wakeUpMessage(), 2000);
        return 0;
    }
    if (startEarly)
        startEarly();

    AppSettings::instance()->protectPlainToken();
    NCore::readServerConfig();
    NCore::applyProxySettings();

    const QString locale = translationLocaleName(QLocale::system().name());
    QTranslator translator;
    translator.load(QStringLiteral("brovix_") + locale, installDir() + QStringLiteral("/translations/"));
    app.installTranslator(&translator);

    loadAppFont();
    logStartupInfo();

    std::unique_ptr<QWidget> window(makeMainWindow ? makeMainWindow() : nullptr);
    if (window) {
        window->setVisible(true);
        if (ASession::startHidden())
            window->hide();
        app.setActivationWindow(window.get(), true);
    }
    // Read when the first window is made; gone before anything is started.
    if (softwareOnly)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    const int result = app.exec();
    window.reset();
    return ASession::exitStatus(result);
}

#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace Autostart {

QString entryPath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString quoteExecArgument(const QString &argument)
{
    QString out;
    out.reserve(argument.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');  // field codes: a literal % is written %%
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString escapeStringValue(const QString &value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

static QString readKey(const QString &name, const QString &key)
{
    QFile f(entryPath(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inMainGroup = false;
    const QString prefix = key + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inMainGroup && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QString();
}

QString execLine(const QString &name)
{
    return readKey(name, QStringLiteral("Exec"));
}

bool isEnabled(const QString &name)
{
    if (readKey(name, QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    return !execLine(name).isEmpty();
}

bool enable(const QString &name, const QString &programPath, const QStringList &arguments)
{
    QString exec = quoteExecArgument(programPath);
    for (const QString &a : arguments)
        exec += QLatin1Char(' ') + a;

    const QString path = entryPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << escapeStringValue(name) << "\n"
        << "Exec=" << escapeStringValue(exec) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    return f.commit();
}

bool disable(const QString &name)
{
    const QString path = entryPath(name);
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

} // namespace Autostart

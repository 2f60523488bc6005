#include "app/uiutils.h"
#include "app/utils.h"
#include "service/session/ncore.h"

#include <QDebug>

// Kept with start-up: it is the one caller, and the user agent belongs to
// the service session.
void logStartupInfo()
{
    const QString agent = QStringLiteral("User-Agent: ") + NCore::userAgentString();
    writeLog(agent);
    qDebug().noquote() << agent;
    writeLog(QStringLiteral("Brovix Exe path ") + installDir());
    const QRect screen = primaryScreenGeometry();
    writeLog(QStringLiteral("Primary screen size ") + QString::number(screen.width())
             + QStringLiteral(" x ") + QString::number(screen.height()));
}

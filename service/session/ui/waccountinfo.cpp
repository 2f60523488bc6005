#include "service/session/ui/waccountinfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

#include "platform/launcher.h"
#include "service/session/alogin.h"
#include "service/session/ncore.h"
#include "service/session/nuser.h"

WAccountInfo::WAccountInfo(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Account Info"));
    setMinimumSize(400, 300);
    setMaximumSize(400, 300);

    const int allowance = NUser::uploadLimitNextMonthMB();
    const qint64 used = qint64(allowance) - NUser::uploadLimitMB();
    const int percent = percentUsed(used, allowance);
    const bool premium = NUser::isPremium();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(25, 25, 25, 25);
    layout->addWidget(new QLabel(tr("Account Info"), this));

    auto *grid = new QWidget(this);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->addWidget(new QLabel(tr("Username:"), grid), 0, 0);
    auto *name = new QLabel(ALogin::username(), grid);
    name->setObjectName(QStringLiteral("accountUsername"));
    // Nothing stands beside the name: it may take the button's column too.
    gridLayout->addWidget(name, 0, 1, 1, 2);
    gridLayout->addWidget(new QLabel(tr("Account level:"), grid), 1, 0);
    auto *level = new QLabel(premium ? tr("Premium") : tr("Free"), grid);
    level->setObjectName(QStringLiteral("accountLevel"));
    gridLayout->addWidget(level, 1, 1);
    auto *upgrade = new QPushButton(tr("Upgrade to Premium..."), grid);
    upgrade->setObjectName(QStringLiteral("upgradeButton"));
    upgrade->setVisible(!premium);
    connect(upgrade, &QPushButton::clicked, this, &WAccountInfo::onUpgrade);
    gridLayout->addWidget(upgrade, 1, 2);
    layout->addWidget(grid);

    layout->addWidget(new QLabel(tr("Monthly Upload Allowance Used"), this));
    auto *bar = new QProgressBar(this);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    bar->setValue(percent);
    layout->addWidget(bar);
    auto *figures = new QLabel(tr("%1 out of %2MB(%3%)").arg(used).arg(allowance).arg(percent), this);
    figures->setObjectName(QStringLiteral("accountFigures"));
    layout->addWidget(figures);
    auto *days = new QLabel(tr("%1 days left in cycle").arg(NUser::daysLeftInCycle()), this);
    days->setObjectName(QStringLiteral("accountDaysLeft"));
    layout->addWidget(days);

    // The size stays fixed, but never below what the texts need: a long
    // user name or a longer translation widens it instead of being cut.
    layout->activate();
    const QSize fits = layout->minimumSize().expandedTo(QSize(400, 300));
    setMinimumSize(fits);
    setMaximumSize(fits);
}

int WAccountInfo::percentUsed(qint64 used, int allowance)
{
    // Before any login there is no allowance: nothing is used of nothing.
    if (allowance == 0)
        return 0;
    return int(qBound<qint64>(INT_MIN, used * 100 / allowance, INT_MAX));
}

void WAccountInfo::onUpgrade()
{
    Launcher::openUrl(QUrl(QStringLiteral("https://") + NCore::webHost() + QStringLiteral("/about/premium/")));
}

#include "dialogs/wabout.h"

#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/launcher.h"
#include "service/session/alogin.h"
#include "service/session/ncore.h"

namespace {

QLabel *introLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("introLabel"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton *legalButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("ToSPrivacy"));
    button->setContentsMargins(0, 0, 0, 0);
    return button;
}

QString creditsText()
{
    QFile file(QStringLiteral(":/assets/Credits.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The credits are our own text: shown as rich text, which runs nothing,
// with every resource it names (style sheets, pictures) left unfetched. An
// empty answer, not none: with none the document reads local files itself.
class CreditsView : public QTextBrowser
{
public:
    explicit CreditsView(QWidget *parent)
        : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setAcceptDrops(false);
    }

    QVariant loadResource(int, const QUrl &) override { return QByteArray(""); }
};

} // namespace

WAbout::WAbout(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(0, 0, 0, 0);
    setMinimumSize(360, 480);
    setObjectName(QStringLiteral("aboutDialog"));
    setStyleSheet(QStringLiteral("QDialog#aboutDialog {background-color: white; border: 2px solid #BFBFBF;}"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);

    auto *titleRow = new QWidget(this);
    titleRow->setMaximumHeight(20);
    auto *title = new QHBoxLayout(titleRow);
    title->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(titleRow);
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/brovix_fletching_gray_22x16.png")));
    icon->setMaximumSize(16, 16);
    icon->setScaledContents(true);
    title->addWidget(icon);
    title->addSpacing(5);
    title->addWidget(new QLabel(tr("Brovix"), titleRow));
    title->addStretch(1);
    auto *close = new QPushButton(titleRow);
    close->setFlat(true);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setMaximumSize(16, 16);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    title->addWidget(close);
    layout->addWidget(titleRow);

    layout->addSpacing(10);
    auto *logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/icon_48x48.png")));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(5);
    QLabel *name = introLabel(tr("Brovix for Windows Desktop"), this);
    name->setStyleSheet(QStringLiteral("font: 14pt;"));
    layout->addWidget(name);
    layout->addWidget(introLabel(tr("Version %1.%2.%3.%4").arg(2).arg(3).arg(2).arg(176), this));
    layout->addStretch(1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedWidth(320);
    line->setStyleSheet(QStringLiteral("color: #BFBFBF;"));
    layout->addWidget(line, 0, Qt::AlignHCenter);

    // Links go out to the browser; the view itself never moves.
    credits = new CreditsView(this);
    credits->setMaximumSize(320, 230);
    connect(credits, &QTextBrowser::anchorClicked, this, &WAbout::onLinkClicked);
    credits->setHtml(QStringLiteral("<b>") + tr("Design, Development & Testing:") + QStringLiteral("</b>")
                     + creditsText());
    layout->addWidget(credits, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    QLabel *rights = introLabel(tr("\u00a9 Jandrove. All rights reserved."), this);
    rights->setStyleSheet(QStringLiteral("color: #bfbfbf;"));
    layout->addWidget(rights);

    auto *links = new QWidget(this);
    links->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout(links);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    QPushButton *tos = legalButton(tr("Terms of Service"), links);
    row->addWidget(tos);
    auto *divider = new QLabel(links);
    divider->setPixmap(QPixmap(QStringLiteral(":/assets/divider_tos_privacy.png")));
    divider->setContentsMargins(0, 0, 0, 0);
    row->addWidget(divider);
    QPushButton *privacy = legalButton(tr("Privacy Policy"), links);
    row->addWidget(privacy);
    connect(tos, &QPushButton::clicked, this, &WAbout::openToSPage);
    connect(privacy, &QPushButton::clicked, this, &WAbout::openPrivacyPage);
    layout->addWidget(links);
}

void WAbout::onLinkClicked(const QUrl &link)
{
    const QString scheme = link.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("mailto")) {
        qDebug() << "credits link not opened:" << scheme;
        return;
    }
    Launcher::openUrl(link);
}

bool WAbout::legalPagesOfKovastin()
{
    if (ALogin::isLoggedIn())
        return ALogin::preferKovastin();
    return ALogin::kovastinAtVersionCheck();
}

QUrl WAbout::legalPageUrl(const QString &path)
{
    const QString host = legalPagesOfKovastin() ? NCore::kovastinHost() : NCore::internationalHost();
    return QUrl(QStringLiteral("https://") + host + path);
}

void WAbout::openToSPage()
{
    Launcher::openUrl(legalPageUrl(QStringLiteral("/tos/")));
}

void WAbout::openPrivacyPage()
{
    Launcher::openUrl(legalPageUrl(QStringLiteral("/privacy/")));
}

void WAbout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

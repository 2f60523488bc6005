/*
 * Builds the intro's slides out of text bubbles, each a label inside a nine-part frame sized to
 * its text. The prepare methods choose what to build by slide and by whether another app launched
 * the program, and layoutCoachMarks() places the frames that exist. It reads the intro's current
 * size and nothing here reacts to a resize, so it has to be called again after one. Clicks either
 * ask for the next slide or close the intro.
 */
#include "chrome/wintro.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/asession.h"
#include "app/uiutils.h"
#include "chrome/v9image.h"

namespace {

// Only marks the text for translation. The context must stay "WIntro", since tr() looks it up
// under the class name.
const char *const screenshotTip = QT_TRANSLATE_NOOP(
    "WIntro", "Click to take a screenshot, or click on the arrow to see more ways you can bring "
              "images into Brovix.");

QLabel *rule(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap(QStringLiteral(":assets/hr_double_fixed.png")));
    return label;
}

}

WIntro::WIntro(QWidget *parent)
    : QLabel(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Returns the frame, which the intro owns; the label handed back through text belongs to the
// frame. With halfTextExtra on, extra is ignored.
QWidget *WIntro::bubble(QLabel *&text, const QString &message, int width, const QMargins &margins,
                        const QString &picture, int extra, bool halfTextExtra, bool alignTop)
{
    text = new QLabel(message, this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 10pt;color: #FFFFFF;"));
    text->setMinimumWidth(width);
    text->setMaximumWidth(width);
    text->setContentsMargins(margins);
    if (alignTop)
        text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Showing the label applies its style sheet, so the height below is measured with the 10pt
    // font. That height includes the margins.
    text->show();
    const int h = text->heightForWidth(width);
    text->resize(width, h);

    // The added height lies below the text, because the label keeps height h at the top of the
    // frame. The untranslated screenshot tip has 100 characters, so half its length adds 50
    // pixels.
    const int frameHeight = h + (halfTextExtra ? message.length() / 2 : extra);
    auto *frame = new V9Image(width, frameHeight, 10, QPixmap(picture));
    // Changing the parent hides a widget, hence the second show(). Added after the frame's nine
    // picture labels, the text is drawn over them.
    text->setParent(frame);
    text->move(0, 0);
    text->show();
    frame->setParent(this);
    frame->show();
    frame->raise();
    return frame;
}

void WIntro::prepareSlide(int slide)
{
    // Pass 1 or 2. Any other number builds the coach marks too, but a click then asks for another
    // slide instead of closing. Widgets from an earlier call aren't removed.
    m_slide = slide;
    if (slide == 1)
        buildWelcome();
    else
        buildCoachMarks();
}

void WIntro::prepareCoachTips()
{
    // Has to come before buildCoachMarks(), whose last step places this frame along with the
    // others.
    if (!ASession::isLaunchedByApp())
        buildScreenshotMark();
    buildCoachMarks();
    m_slide = 2;
}

void WIntro::buildWelcome()
{
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // The style sheet selects by this name, so the gradient and border don't spread to child
    // widgets.
    setObjectName(QStringLiteral("introBG"));
    setStyleSheet(QStringLiteral(
        "QWidget#introBG { background-color: QLinearGradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #F2F2F2, stop: 1 #E5E4E3); border-top: 1px solid #BFBFBF;}"));

    const bool chinese = isChineseLanguage();

    auto *header = new QWidget(this);
    header->setMaximumHeight(133);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *logo = new QLabel(header);
    logo->setPixmap(QPixmap(chinese ? QStringLiteral(":assets/brovix_nue_logo_china_portrait.png")
                                    : QStringLiteral(":assets/brovix_nue_logo.png")));
    logo->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    headerLayout->addStretch(1);
    headerLayout->addWidget(logo);
    headerLayout->addStretch(1);

    auto *textRow = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(textRow);
    auto *description = new QLabel(
        tr("Communicate your ideas in seconds by marking up photos and screenshots with simple "
           "arrows, shapes and text."),
        textRow);
    description->setMinimumWidth(447);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    if (chinese || isJapaneseLanguage())
        description->setStyleSheet(QStringLiteral("font-family: Segoe UI;font-size: 17pt;color: #4d4d4d;"));
    else
        description->setStyleSheet(
            QStringLiteral("font-family: Caecilia LT Std Roman;font-size: 17pt;color: #4d4d4d;"));
    rowLayout->addStretch();
    rowLayout->addWidget(description);
    rowLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    // The stretch of 68 against 1 above and below gives the header nearly all spare height until
    // it reaches its maximum of 133.
    layout->addWidget(header, 68);
    layout->addSpacing(10);
    layout->addWidget(rule(this), 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(textRow);
    layout->addSpacing(10);
    layout->addWidget(rule(this), 0, Qt::AlignHCenter);
    layout->addStretch(1);

    const QString tip = tr(screenshotTip);
    // Chinese needs far fewer characters for the same text, so half the length would add too
    // little; it gets the fixed 40 instead.
    topCenter = bubble(welcomeText, tip, 240, QMargins(10, 22, 10, 5),
                       QStringLiteral(":/assets/coachmark_up_middle.png"), 40, !chinese);
    // Sits near the left edge on this slide. A later layoutCoachMarks() would centre it.
    topCenter->setGeometry(30, 0, topCenter->width(), topCenter->height());
}

void WIntro::buildScreenshotMark()
{
    topCenter = bubble(welcomeText, tr(screenshotTip), 240, QMargins(15, 22, 15, 5),
                       QStringLiteral(":/assets/coachmark_up_middle.png"), 10);
}

void WIntro::buildCoachMarks()
{
    if (ASession::isLaunchedByApp()) {
        rightCorner = bubble(saveBackText,
                             tr("When you are finished editing, click here to save your image back "
                                "to Jandrove."),
                             240, QMargins(15, 20, 15, 5),
                             QStringLiteral(":/assets/coachmark_up_right.png"), 5);
    } else {
        bottomCenter = bubble(dragBarText,
                              tr("Drag this bar to quickly get an image onto your desktop, into an "
                                 "email, or into another app."),
                              234, QMargins(15, 10, 15, 5),
                              QStringLiteral(":/assets/coachmark_down_middle.png"), 20, false, true);
        topRight = bubble(saveText,
                          tr("Add Brovix images to Jandrove to save them for editing and sync them "
                             "to all your other devices."),
                          240, QMargins(15, 20, 15, 5),
                          QStringLiteral(":/assets/coachmark_up_right.png"), 5);
    }
    layoutCoachMarks();
}

void WIntro::layoutCoachMarks()
{
    // In an intro 800 wide, a 240 wide top frame goes to 400 - 120 = 280. Frames that weren't
    // built are null and skipped.
    const int W = width();
    const int H = height();
    if (topCenter)
        topCenter->move(W / 2 - topCenter->width() / 2, 10);
    if (bottomCenter)
        bottomCenter->move(W / 2 - bottomCenter->width() / 2, H - bottomCenter->height() - 10);
    if (topRight)
        topRight->move(W - 260, 10);
    if (rightCorner)
        rightCorner->move(W - rightCorner->width() - 10, 10);
}

void WIntro::mousePressEvent(QMouseEvent *)
{
    if (m_slide != 2) {
        emit advanceRequested();
        return;
    }
    // Closing first means that handlers of finished() find the intro already hidden.
    close();
    emit finished();
}

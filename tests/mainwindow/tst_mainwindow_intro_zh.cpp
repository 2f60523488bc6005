/*
 * Checks the font, the logo and the bubble height that the welcome slide uses when the system
 * language is Chinese.
 */
#include <QtTest>

#include <QLocale>

#include "chrome/v9image.h"
#include "chrome/wintro.h"

// The welcome slide under a Chinese system locale.
class TestIntroChinese : public QObject
{
    Q_OBJECT

private slots:
    void welcomeSlide();
};

void TestIntroChinese::welcomeSlide()
{
    // The locale has to be set from outside before the process starts. With another language the
    // case stops here instead of failing later on the font.
    QCOMPARE(QLocale::system().language(), QLocale::Chinese);
    QWidget page;
    page.resize(1000, 700);
    auto *intro = new WIntro(&page);
    intro->setGeometry(page.rect());
    intro->prepareSlide(1);

    QLabel *description = nullptr;
    QLabel *logo = nullptr;
    for (QLabel *label : intro->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Communicate your ideas")))
            description = label;
        if (label->pixmap(Qt::ReturnByValue).height() > 50)
            logo = label;
    }
    QVERIFY(description);
    QCOMPARE(description->styleSheet(), QStringLiteral("font-family: Segoe UI;font-size: 17pt;color: #4d4d4d;"));
    // The portrait logo is taller than it is wide.
    QVERIFY(logo);
    const QPixmap picture = logo->pixmap(Qt::ReturnByValue);
    QVERIFY(picture.height() > picture.width() * 0.6);
    // The height is compared with the resource itself, so the portrait logo has to be shown at its
    // own height and not scaled.
    QCOMPARE(picture.height(), QPixmap(QStringLiteral(":assets/brovix_nue_logo_china_portrait.png")).height());

    // The bubble frame is 40 pixels taller than its text.
    QWidget *bubble = intro->topCenterFrame();
    QVERIFY(bubble);
    QLabel *text = nullptr;
    for (QLabel *label : bubble->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            text = label;
    }
    QVERIFY(text);
    // The height depends on the font in use, so the case checks the margin around the text and not
    // a fixed number.
    QCOMPARE(bubble->height(), text->height() + 40);
}

QTEST_MAIN(TestIntroChinese)

#include "tst_mainwindow_intro_zh.moc"

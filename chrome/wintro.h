#pragma once

#include <QLabel>
#include <QMargins>

// One slide of the first-run intro over the canvas page: the welcome slide
// (1) or the coach marks (2). A click goes on to the next slide or ends it.
class WIntro : public QLabel
{
    Q_OBJECT
public:
    explicit WIntro(QWidget *parent = nullptr);

    // The screenshot coach mark and the slide-2 marks; the slide becomes 2.
    void prepareCoachTips();
    void prepareSlide(int slide);
    bool isFirstSlide() const { return m_slide == 1; }
    int slide() const { return m_slide; }
    // Places the coach frames inside the intro's current rectangle.
    void layoutCoachMarks();

    QWidget *topCenterFrame() const { return topCenter; }
    QWidget *bottomCenterFrame() const { return bottomCenter; }
    QWidget *topRightFrame() const { return topRight; }
    QWidget *rightCornerFrame() const { return rightCorner; }

signals:
    // A click on a slide before the last asks for the next one; a click on
    // the last closes the intro, then it is finished.
    void advanceRequested();
    void finished();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *bubble(QLabel *&text, const QString &message, int width, const QMargins &margins,
                    const QString &picture, int extra, bool halfTextExtra = false,
                    bool alignTop = false);
    void buildWelcome();
    void buildCoachMarks();
    void buildScreenshotMark();

    int m_slide = 1;
    QLabel *welcomeText = nullptr;
    QLabel *dragBarText = nullptr;
    QLabel *saveText = nullptr;
    QLabel *saveBackText = nullptr;
    QWidget *topCenter = nullptr;
    QWidget *bottomCenter = nullptr;
    QWidget *topRight = nullptr;
    QWidget *rightCorner = nullptr;
};

#pragma once

#include <QLabel>

class QTimer;

// A note over the foot of the page that tells the user the document file
// cannot be written (the autosave goes on trying), and, once a write works
// again, that it does.
class VSaveNotice : public QLabel
{
    Q_OBJECT
public:
    explicit VSaveNotice(QWidget *window);

    // Centred along the foot of the area, in the window's coordinates.
    void place(const QRect &area);
    bool isShowingFailure() const { return failing; }

public slots:
    void showFailure(const QString &reason);
    void showRecovered();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showText(const QString &text);

    QTimer *hideTimer = nullptr;
    QRect lastArea;
    bool failing = false;
};

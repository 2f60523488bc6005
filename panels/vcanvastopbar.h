#pragma once

#include <QLabel>

class TitleLineEdit;

// The dark strip above the canvas that holds the document's title editor.
class VCanvasTopBar : public QLabel
{
    Q_OBJECT
public:
    explicit VCanvasTopBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    TitleLineEdit *titleEditor() const { return titleEdit; }

signals:
    void doShare();
    void doDeleteBrovix();
    void docNameChanged(const QString &name);

public slots:
    void deleteAll();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    TitleLineEdit *titleEdit;
};

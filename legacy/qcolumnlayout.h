#pragma once

#include <QLayout>
#include <QList>

// Puts its items side by side in equal columns over the full height; each
// column loses the contents margins on its own, so the margins part them.
class QColumnLayout : public QLayout
{
    Q_OBJECT
public:
    explicit QColumnLayout(QWidget* parent = nullptr);
    ~QColumnLayout() override;

    void addItem(QLayoutItem* item) override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

private:
    QList<QLayoutItem*> m_items;
};

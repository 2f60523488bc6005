#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QSet>
#include <QString>

class ITool;
#include <QLabel>
class QPushButton;
class QWidget;

// A group of tools behind one 50x50 button; a click opens a pop-out strip
// with one button per tool. The tool last picked is shown on the button.
class IPicker : public QObject
{
    Q_OBJECT
public:
    IPicker(QObject *owner, int popoutWidth, int popoutHeight, const QString &name,
            bool isColorPicker);
    ~IPicker() override;

    QPushButton *button() const { return pickerButton; }
    QWidget *popout() const;
    ITool *pickedTool() const { return picked; }
    const QList<ITool *> &tools() const { return toolList; }
    QString pickerName() const { return name; }
    bool isColorPicker() const { return colorPicker; }

    bool isPopoutVisible() const;
    QPoint popoutPosition(int width, int height) const;
    void positionPopout();
    void setPopoutVisible(bool show);
    void showPopout() { setPopoutVisible(true); }
    void hidePopout() { setPopoutVisible(false); }
    static void hideAllPopouts();
    static QSet<IPicker *> allPickers();

    // Called by a tool constructed with this picker.
    void addTool(ITool *tool);
    void setPickedTool(ITool *tool) { picked = tool; }

signals:
    void pickedToolChanged();
    void highlighterSelected();
    void nonHighlighterSelected();

private slots:
    void onPickerToolButtonClicked();
    void onPickableToolButtonClicked();

protected:
    QPushButton *pickerButton;
    QPointer<QLabel> popoutLabel;
    QObject *owner;
    QList<ITool *> toolList;
    ITool *picked = nullptr;
    QString name;
    bool colorPicker;
};

#pragma once

#include <QList>
#include <QObject>

class DElement;

// In-process clipboard of drawing elements; owns its stored copies.
class DClipboard : public QObject
{
    Q_OBJECT
public:
    DClipboard();
    ~DClipboard() override;

    void copy(DElement* element);
    // Fresh copies for the caller, each paste 10 units further right and down.
    QList<DElement*> paste();
    void clear();
    bool isEmpty() const;

    QList<DElement*> elements;
};

#pragma once

#include "chrome/iwidget.h"

// The page shown before the first document; keeps the default page hooks.
class WWait : public IWidget
{
    Q_OBJECT
public:
    explicit WWait(QWidget *parent = nullptr);
};

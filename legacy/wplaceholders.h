#pragma once

#include "chrome/iwidget.h"

// Pages that show only their own name.
class WLibrary : public IWidget
{
    Q_OBJECT
public:
    explicit WLibrary(QWidget* parent = nullptr);
};

class WMap : public IWidget
{
    Q_OBJECT
public:
    explicit WMap(QWidget* parent = nullptr);
};

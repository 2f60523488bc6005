#pragma once

#include <QList>
#include <QString>

class DElement;
class LText;

// The first text element whose guid equals the text, ignoring case.
LText* findElementByGuid(const QList<DElement*>& elements, const QString& guid);

#pragma once

#include <QString>

class DElement;

// Operations of the text and stamp kinds that the undo actions replay.
// Other kinds are left alone.

// A text takes the text, a stamp takes it as its caption.
void setElementText(DElement* element, const QString& text);
// A stamp's ring element id.
void setStampFrameElement(DElement* element, const QString& id);
// Scales a text element through its own operation; false for other kinds.
bool scaleTextElement(DElement* element, float sx, float sy);

#pragma once

#include "platform/webviews.h"

class QWidget;

// The two-step help runs the service's remote content in the web view
// module, opened only when help is first asked for: https pages of the
// service host inside, links elsewhere to the system's browser.
WebViewFactory::ServicePolicy twoStepHelpPolicy();

// A help window of its own, owned by `owner`, deleted when it closes; null
// when the web view module cannot be opened.
QWidget *newTwoStepHelpView(QWidget *owner);

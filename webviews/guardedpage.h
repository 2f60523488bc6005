#pragma once

class QWebView;
class QWidget;

// A web view whose remote pages get no plug-ins and no local files: once a
// page or one of its frames comes from the web, every request that is not
// for the web (files, resources, other schemes) is refused.
QWebView *newGuardedWebView(QWidget *parent);

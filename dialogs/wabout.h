#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;

// The about box: program name and version, the credits with the notices of
// the libraries the program uses, and the service's legal pages of the
// edition in use. Shown without modality; deleted when closed.
class WAbout : public QDialog
{
    Q_OBJECT
public:
    explicit WAbout(QWidget *parent);

    QTextBrowser *creditsView() const { return credits; }

    // The China edition's legal pages are the ones to open.
    static bool legalPagesOfKovastin();
    static QUrl legalPageUrl(const QString &path);

public slots:
    void onLinkClicked(const QUrl &link);
    void openToSPage();
    void openPrivacyPage();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTextBrowser *credits = nullptr;
};

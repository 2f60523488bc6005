#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QNetworkReply;
class QUrl;

// The number of this build (version 2.3.2.176); an update is any larger one.
constexpr qint64 kBrovixBuildNumber = 2320176;

// Asks the update information address named in the install folder's
// "autoupdate/update.ini" for the newest build, offers it to the user and
// starts the updater beside the program. Never shown; it is a widget only so
// that the main window can own it like its other parts.
class UpdateHelper : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateHelper(QWidget *parent = nullptr);

    // The most of an answer that is read; a longer one counts as failed.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

signals:
    // The updater has started: the program should leave.
    void onQuit();

public slots:
    void manualCheckUpdate();
    void checkUpdate();
    void check_update_finished(QNetworkReply *reply);

private:
    void answerFailed();

    // Set by the first manual check and kept for the rest of the run.
    bool manualCheck = false;
};

// The update information address from "autoupdate/update.ini", or empty.
QString autoUpdateUrl();

// Update information comes over https only; plain http only from this
// machine itself.
bool isAcceptedUpdateUrl(const QUrl &url);

// The newest build named by the update information: the first versionId
// child of the document element (0 when it is no number, this build when
// there is none). False when the answer is no XML document.
bool newestBuildFrom(const QByteArray &answer, qint64 *build);

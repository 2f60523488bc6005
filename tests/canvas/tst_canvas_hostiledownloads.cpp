// Dropped addresses served by a hostile web server (another process): huge,
// endless, gzip-inflating and stalled bodies. Memory stays bounded, no file
// is left behind, the user is told, and the next drop works.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QNetworkProxy>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "app/appsettings.h"
#include "app/utils.h"
#include "canvas/adownloader.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "mainwindow/mainwindow.h"
#include "chrome/vmessagebox.h"
#include "tests/support/peakmemory.h"

class TestHostileDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        AppSettings::instance()->setDoIntro(false);
        AppSettings::instance()->setCheckUpdates(false);
        QVERIFY(ensureDataFolder());

        port = startHostileServer(server);
        QVERIFY2(port > 0, "python3 is needed for the hostile server");

        main = new MainWindow;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QApplication::setActiveWindow(main);

        // Every message box is read and closed, however late it comes.
        auto *answerer = new QTimer(this);
        connect(answerer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<VMessageBox *>(w);
                if (box && box->isVisible()) {
                    messages << (box->textLabel() ? box->textLabel()->text() : QString());
                    box->accept();
                }
            }
        });
        answerer->start(50);
    }

    void cleanupTestCase()
    {
        main->hide();
        delete main;
        server.kill();
        server.waitForFinished(5000);
    }

    void hostileBodies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("told");   // part of the message; empty: none
        QTest::addColumn<bool>("escape");
        const QString tooLarge = QStringLiteral("larger than 256 MB");
        QTest::newRow("2 GiB body") << "/huge.png" << tooLarge << false;
        QTest::newRow("endless body") << "/endless.png" << tooLarge << false;
        QTest::newRow("gzip body inflating to 2 GiB") << "/bomb.png" << tooLarge << false;
        QTest::newRow("cancelled with Escape") << "/stall.png" << QString() << true;
        QTest::newRow("stalled after its headers") << "/stall.png" << QStringLiteral("sent nothing for 30 seconds")
                                                   << false;
    }

    void hostileBodies()
    {
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(bool, escape);
        messages.clear();
        DBrovix *before = main->canvas()->shownDocument();
        resetPeak();
        const qint64 resident = statusKiB("VmHWM:");
        QElapsedTimer clock;
        clock.start();

        QVERIFY(drop(url(path)));
        QVERIFY(main->canvas()->dropOverlay());
        QCOMPARE(main->canvas()->dropOverlay()->accessibleName(), QStringLiteral("Downloading image..."));
        if (escape) {
            QTest::qWait(500);
            QVERIFY(main->canvas()->dropOverlay());
            // Under way, the download has no name in the folder: a program
            // killed now leaves nothing there.
            QStringList during = QDir(ADownloader::downloadFolderPath()).entryList(QDir::Files | QDir::Hidden);
            during.removeAll(QStringLiteral("after.png"));
            QVERIFY2(during.isEmpty(), qPrintable(during.join(' ')));
            QTest::keyClick(main->canvas(), Qt::Key_Escape);
        }
        // The time-out is 30 s; this is only a guard.
        QTRY_VERIFY_WITH_TIMEOUT(!main->canvas()->dropOverlay(), 60000);
        const qint64 took = clock.elapsed();
        const qint64 grew = statusKiB("VmHWM:") - resident;
        qInfo("%s: %lld ms, peak resident memory %lld KiB above the start", QTest::currentDataTag(), took, grew);
        // Within a few read buffers, far below the 256 MiB that were
        // received, let alone the 2 GiB a compressed body inflates to.
        QVERIFY2(grew < 48 * 1024, qPrintable(QString::number(grew)));

        if (told.isEmpty()) {
            QTest::qWait(200);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        } else {
            QTRY_COMPARE(messages.size(), 1);
            QVERIFY2(messages.first().contains(told), qPrintable(messages.first()));
        }
        QCOMPARE(main->canvas()->shownDocument(), before);
        // Nothing of it is left: the only files are the earlier good drops.
        const QStringList left = QDir(ADownloader::downloadFolderPath()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("after.png")}, qPrintable(left.join(' ')));

        // The next drop works.
        QVERIFY(drop(url(QStringLiteral("/after.png"))));
        QTRY_VERIFY(main->canvas()->shownDocument() != before);
        QCOMPARE(main->canvas()->shownDocument()->title(), QStringLiteral("after"));
        QTRY_VERIFY(!main->canvas()->dropOverlay());
    }

private:
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    }

    bool drop(const QString &address)
    {
        QMimeData mime;
        mime.setUrls({QUrl(address)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main->canvas(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main->canvas(), &event);
        return event.isAccepted();
    }

    QProcess server;
    int port = 0;
    MainWindow *main = nullptr;
    QStringList messages;
};

QTEST_MAIN(TestHostileDownloads)
#include "tst_canvas_hostiledownloads.moc"

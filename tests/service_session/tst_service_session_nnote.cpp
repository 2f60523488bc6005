// The note client through the stand-in service: what a create, an update
// and a share send and what they leave in the document, the picture's
// format, and the rules that keep one call from taking over another.
#include <QtTest>

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>

#include "notebench.h"

using namespace notebench;

class TstServiceSessionNNote : public QObject
{
    Q_OBJECT
    Bench m_bench;

    NNote *note() { return NNote::instance(); }

private slots:
    void initTestCase()
    {
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
        QGuiApplication::clipboard()->clear();
    }
    void cleanupTestCase()
    {
        m_bench.host.reset();
        m_bench.tearDown();
    }
    void init() { QVERIFY(m_bench.start()); }

    void createUpdateShare()
    {
        Doc doc(640, 480, QStringLiteral("  Quarterly  "));
        DBrovix *d = doc.document();
        QSignalSpy created(note(), &NNote::onNoteCreated);
        d->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created), int(log_ok));
        QVERIFY(!d->dirty);
        QCOMPARE(m_bench.host->shown, QList<int>{-1});
        QCOMPARE(m_bench.host->closed, QList<bool>{true});

        // The Note carries exactly these fields, and the picture file.
        const QList<QJsonObject> creates = requestsOf(QStringLiteral("createNote"));
        QCOMPARE(creates.size(), 1);
        QVERIFY(!argsOf(creates[0]).value("authenticationToken").toString().isEmpty());
        const QJsonObject sent = noteOf(creates[0]);
        QCOMPARE(keysOf(sent), (QStringList{"attributes", "content", "resources", "title"}));
        QCOMPARE(sent.value("title").toString(), QStringLiteral("Quarterly"));
        QCOMPARE(keysOf(sent.value("attributes").toObject()),
                 (QStringList{"contentClass", "source", "sourceApplication"}));
        QCOMPARE(sent.value("attributes").toObject().value("source").toString(), QStringLiteral("desktop.win"));
        QCOMPARE(sent.value("resources").toArray().size(), 1);
        const QJsonObject resource = resourceOf(creates[0]);
        QCOMPARE(keysOf(resource), (QStringList{"attributes", "data", "mime"}));
        QCOMPARE(keysOf(resource.value("attributes").toObject()), QStringList{"fileName"});
        const QJsonObject data = resource.value("data").toObject();
        QCOMPARE(keysOf(data), (QStringList{"body", "bodyHash", "size"}));
        const QByteArray body = hexField(data, "body");
        QCOMPARE(data.value("size").toInt(), body.size());
        QCOMPARE(hexField(data, "bodyHash"), QCryptographicHash::hash(body, QCryptographicHash::Md5));
        QImage stored;
        QVERIFY(stored.loadFromData(body, "PNG"));
        QCOMPARE(stored.convertToFormat(QImage::Format_RGB32),
                 doc.rendered().toImage().convertToFormat(QImage::Format_RGB32));
        QDomDocument content;
        QVERIFY(content.setContent(sent.value("content").toString()));
        QCOMPARE(content.documentElement().firstChildElement("jd-media").attribute("hash"),
                 QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()));

        const QString guid = d->noteGuid;
        QVERIFY(!guid.isEmpty());

        QSignalSpy updated(note(), &NNote::onNoteUpdated);
        d->markDirty();
        d->updateNote(doc.rendered(), -1);
        QCOMPARE(outcome(updated), int(log_ok));
        QVERIFY(!d->dirty);
        const QList<QJsonObject> updates = requestsOf(QStringLiteral("updateNote"));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(keysOf(noteOf(updates[0])), (QStringList{"attributes", "content", "guid", "resources", "title"}));
        QCOMPARE(noteOf(updates[0]).value("guid").toString(), guid);
        QCOMPARE(d->noteGuid, guid);

        QSignalSpy shared(note(), &NNote::onNoteShared);
        d->shareNote();
        QCOMPARE(outcome(shared), int(log_ok));
        QCOMPARE(argsOf(requestsOf(QStringLiteral("shareNote")).value(0)).value("guid").toString(), guid);
        QCOMPARE(d->shareKey, shareKeyFor(guid));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("http://www.jandrove.com/shard/s1/sh/%1/%2").arg(guid, shareKeyFor(guid)));

        QCOMPARE(logLines(), (QStringList{
                                 "JUMA: opening connection for query type=call_createNote",
                                 "JUMA: creating new socket",
                                 "JUMA: connected; Sending query to NoteStore",
                                 "JUMA: sending Create request",
                                 "JUMA: Note successfully created",
                                 "JUMA: opening connection for query type=call_updateNote",
                                 "JUMA: creating new socket",
                                 "JUMA: connected; Sending query to NoteStore",
                                 "JUMA: sending Update request",
                                 "JUMA: Note successfully updated",
                                 "JUMA: opening connection for query type=call_shareNote",
                                 "JUMA: creating new socket",
                                 "JUMA: connected; Sending query to NoteStore",
                                 "JUMA: sending Share request",
                                 "JUMA: Note successfully shared",
                             }));
        QCOMPARE(noteStoreCalls(), (QStringList{"createNote", "updateNote", "shareNote"}));
    }

    // With the link asked for, the share starts before the create's result
    // is signalled, and the link is on the clipboard once its reply is read.
    void createAndCopyTheLink()
    {
        QGuiApplication::clipboard()->clear();
        Doc doc;
        DBrovix *d = doc.document();
        int typeWhenCreated = -5;
        QString clipboardWhenCreated = QStringLiteral("unset");
        connect(note(), &NNote::onNoteCreated, this, [&] {
            typeWhenCreated = note()->callType();
            clipboardWhenCreated = QGuiApplication::clipboard()->text();
        });
        QSignalSpy shared(note(), &NNote::onNoteShared);
        d->createNote(doc.rendered(), shareCopyUrl);
        QCOMPARE(outcome(shared), int(log_ok));
        disconnect(note(), &NNote::onNoteCreated, this, nullptr);
        QCOMPARE(typeWhenCreated, int(NNote::call_shareNote));
        QVERIFY(clipboardWhenCreated.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("http://www.jandrove.com/shard/s1/sh/%1/%2").arg(d->noteGuid, shareKeyFor(d->noteGuid)));
        const QStringList lines = logLines();
        const int createdAt = lines.indexOf("JUMA: Note successfully created");
        QVERIFY(createdAt >= 0);
        QCOMPARE(lines.value(createdAt + 1), QStringLiteral("JUMA: opening connection for query type=call_shareNote"));
        QCOMPARE(m_bench.host->shown, QList<int>{0});
    }

    void pictureFormat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("png");
        QTest::newRow("1000 x 1000") << 1000 << 1000 << false << true;
        QTest::newRow("1001 x 600") << 1001 << 600 << false << false;
        QTest::newRow("600 x 1001") << 600 << 1001 << false << false;
        QTest::newRow("capture 1280 x 1024") << 1280 << 1024 << false << false;
        QTest::newRow("held picture 1280 x 1024") << 1280 << 1024 << true << true;
    }

    void pictureFormat()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, held);
        QFETCH(bool, png);
        const QPixmap p = picture(width, height);
        QScopedPointer<DBrovix> heldDocument;
        Doc doc(width, height);
        DBrovix *d = doc.document();
        if (held) {
            heldDocument.reset(new DBrovix(nullptr, doHeldPicture, &p));
            d = heldDocument.data();
        }
        QSignalSpy created(note(), &NNote::onNoteCreated);
        d->createNote(p, -1);
        QCOMPARE(outcome(created), int(log_ok));
        const QJsonObject resource = resourceOf(requestsOf(QStringLiteral("createNote")).value(0));
        QCOMPARE(resource.value("mime").toString(), png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"));
        QCOMPARE(resource.value("attributes").toObject().value("fileName").toString(),
                 png ? QStringLiteral("brovix.png") : QStringLiteral("brovix.jpg"));
        const QByteArray body = hexField(resource.value("data").toObject(), "body");
        QVERIFY(body.startsWith(png ? QByteArray("\x89PNG") : QByteArray("\xff\xd8\xff")));
        QCOMPARE(resource.value("data").toObject().value("size").toInt(), body.size());
        QDomDocument content;
        QVERIFY(content.setContent(noteOf(requestsOf(QStringLiteral("createNote")).value(0)).value("content").toString()));
        QCOMPARE(content.documentElement().firstChildElement("jd-media").attribute("type"),
                 png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"));
    }

    // A sync never takes over a create: its sessions wait for the next report.
    void syncWaitsWhileACreateRuns()
    {
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "split"}});
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(Bench::answer(control));
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QSignalSpy synced(note(), &INoteClient::onSyncState);
        doc.document()->createNote(doc.rendered(), -1);
        QTRY_COMPARE(noteStoreCalls(), QStringList{"createNote"});
        note()->syncWithMetrics(4);
        QCOMPARE(outcome(created), int(log_ok));
        QVERIFY(!doc.document()->noteGuid.isEmpty());
        QTest::qWait(300);
        QCOMPARE(noteStoreCalls(), QStringList{"createNote"});
        QCOMPARE(synced.count(), 0);
        QCOMPARE(note()->pendingCount(), 0);
    }

    // A user's call does not wait for a running sync: the sync gives way
    // (its sessions go with the next report) and the call goes out at once;
    // the calls after it go out in the order they came, each whole.
    void syncGivesWayToTheUsersCalls()
    {
        Doc second(300, 200, QStringLiteral("Second"));
        {
            QSignalSpy created(note(), &NNote::onNoteCreated);
            second.document()->createNote(second.rendered(), -1);
            QCOMPARE(outcome(created), int(log_ok));
        }
        const QString secondGuid = second.document()->noteGuid;
        QJsonObject control = callMode(QStringLiteral("getSyncStateWithMetrics"), QJsonObject{{"transport", "split"}});
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(Bench::answer(control));
        standin::clearRecords();

        Doc first(200, 100, QStringLiteral("First"));
        QSignalSpy synced(note(), &INoteClient::onSyncState);
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QSignalSpy updated(note(), &NNote::onNoteUpdated);
        QSignalSpy shared(note(), &NNote::onNoteShared);
        note()->syncWithMetrics(2);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("getSyncStateWithMetrics")).size(), 1, 10000);
        first.document()->createNote(first.rendered(), -1);
        QCOMPARE(note()->callType(), NNote::call_createNote);
        QCOMPARE(note()->pendingCount(), 0);
        QCOMPARE(outcome(created), int(log_ok));
        second.document()->markDirty();
        second.document()->setTitle(QStringLiteral("Second, changed"));
        second.document()->updateNote(picture(300, 200, Qt::green), -1);
        QVERIFY(updated.wait(20000));
        second.document()->shareNote();
        QVERIFY(shared.wait(20000));
        QCOMPARE(synced.count(), 0);
        QCOMPARE(created.count(), 1);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(noteStoreCalls(), (QStringList{"getSyncStateWithMetrics", "createNote", "updateNote", "shareNote"}));
        QCOMPARE(logLines(QStringLiteral("JUMA: sync abandoned")), QStringList{"JUMA: sync abandoned for a user's call"});
        const QList<QJsonObject> metrics = requestsOf(QStringLiteral("getSyncStateWithMetrics"));
        QCOMPARE(argsOf(metrics.value(0)).value("clientMetrics").toObject(), (QJsonObject{{"sessions", 2}}));
        QCOMPARE(noteOf(requestsOf(QStringLiteral("createNote")).value(0)).value("title").toString(),
                 QStringLiteral("First"));
        const QJsonObject update = noteOf(requestsOf(QStringLiteral("updateNote")).value(0));
        QCOMPARE(update.value("title").toString(), QStringLiteral("Second, changed"));
        QCOMPARE(update.value("guid").toString(), secondGuid);
        QVERIFY(!first.document()->noteGuid.isEmpty());
        QVERIFY(first.document()->noteGuid != secondGuid);
        QCOMPARE(second.document()->noteGuid, secondGuid);
        QCOMPARE(second.document()->shareKey, shareKeyFor(secondGuid));
        QVERIFY(first.document()->shareKey.isEmpty());
        QVERIFY(Bench::answer(QJsonObject()));
    }

    // A sync's own connection trouble is silent; the next call's is not.
    void silenceEndsWithTheSync()
    {
        QVERIFY(Bench::answer(QJsonObject{{"down", QJsonArray{"127.0.0.2"}}}));
        QSignalSpy failures(note(), &INoteClient::netFailure);
        note()->syncWithMetrics(1);
        QTRY_COMPARE(note()->callType(), NNote::call_none);
        QTest::qWait(200);
        QCOMPARE(failures.count(), 0);
        Doc doc;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        doc.document()->createNote(doc.rendered(), -1);
        QCOMPARE(outcome(created), int(log_unknown));
        QCOMPARE(failures.count(), 1);
        QVERIFY(Bench::answer(QJsonObject()));
    }

    void secondCallWhileOneRunsIsRefused()
    {
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "split"}});
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(Bench::answer(control));
        Doc first, second;
        second.document()->setNoteGuid(QStringLiteral("some-guid"));
        QSignalSpy created(note(), &NNote::onNoteCreated);
        QSignalSpy updated(note(), &NNote::onNoteUpdated);
        QSignalSpy shared(note(), &NNote::onNoteShared);
        first.document()->createNote(first.rendered(), -1);
        second.document()->createNote(second.rendered(), -1);
        second.document()->updateNote(second.rendered(), -1);
        second.document()->shareNote();
        QCOMPARE(outcome(created), int(log_ok));
        QTest::qWait(300);
        QCOMPARE(updated.count(), 0);
        QCOMPARE(shared.count(), 0);
        QCOMPARE(noteStoreCalls(), QStringList{"createNote"});
        QVERIFY(!first.document()->noteGuid.isEmpty());
        QCOMPARE(second.document()->noteGuid, QStringLiteral("some-guid"));
        QCOMPARE(logLines(QStringLiteral("aborting note ")),
                 (QStringList{"aborting note create, something already in progress",
                              "aborting note update, something already in progress"}));
        QVERIFY(Bench::answer(QJsonObject()));
    }

    // A result belongs to the document that asked; edits made meanwhile
    // stay unsaved, and a document that is gone has its result dropped.
    void resultsReachTheAskingDocument()
    {
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "split"}});
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(Bench::answer(control));
        Doc asking, other;
        QSignalSpy created(note(), &NNote::onNoteCreated);
        asking.document()->createNote(asking.rendered(), -1);
        QTRY_COMPARE(noteStoreCalls(), QStringList{"createNote"});
        // The user goes on editing while the upload runs.
        asking.document()->markDirty();
        QCOMPARE(outcome(created), int(log_ok));
        QVERIFY(!asking.document()->noteGuid.isEmpty());
        QVERIFY(asking.document()->dirty);
        QVERIFY(other.document()->noteGuid.isEmpty());
        QVERIFY(other.document()->dirty);

        auto *gone = new Doc;
        QSignalSpy again(note(), &NNote::onNoteCreated);
        gone->document()->createNote(gone->rendered(), shareCopyUrl);
        delete gone;
        QCOMPARE(outcome(again), int(log_ok));
        QCOMPARE(noteStoreCalls(), (QStringList{"createNote", "createNote"}));
        QCOMPARE(logLines(QStringLiteral("JUMA: the document of this note is gone")).size(), 1);
        // The saving callout closes all the same.
        QCOMPARE(m_bench.host->closed, (QList<bool>{true, true}));
        QVERIFY(Bench::answer(QJsonObject()));
    }
};

QTEST_MAIN(TstServiceSessionNNote)
#include "tst_service_session_nnote.moc"

#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>

#include "canvas/steppedwork.h"
#include "document/dfilecontent.h"

class DBrovix;
class DElement;
class LText;

// A text being typed holds what is typed only in its editor until the editor
// lets go, while the picture already shows it. For as long as this lives the
// text (or every text of the document) carries what is typed, so that what
// is written has it; then it goes back to what it showed, as the editor's
// letting go sets it itself.
class TypedTextForWriting
{
public:
    explicit TypedTextForWriting(DBrovix *document);
    explicit TypedTextForWriting(DElement *element);
    ~TypedTextForWriting();
    TypedTextForWriting(const TypedTextForWriting &) = delete;
    TypedTextForWriting &operator=(const TypedTextForWriting &) = delete;

    // A text is still being typed: a later save has more to write.
    bool typing = false;

private:
    void take(DElement *element);

    QList<QPair<QPointer<LText>, QString>> shown;
};

// What a document file holds, its marks taken between events a few
// milliseconds at a time in document order, so that a document of any size
// never holds the window still. The file still holds one state of the
// document: a change while the marks are taken (one the document records,
// undo and redo among them, or a change of its list of marks) takes them
// again from the first, and after a few such rounds all at once. done() comes when the
// content is taken, or when the document went meanwhile.
class SteppedTree : public SteppedWork
{
    Q_OBJECT
public:
    // beginRound runs before each round of taking, with the document as it
    // is then.
    SteppedTree(DBrovix *document, std::function<void()> beginRound, QObject *parent = nullptr);

    // Takes the first step now.
    void start();
    // Takes all that is left at once, for a save that must be done now.
    void finishNow();
    bool isDone() const { return finished; }
    // The document went before its content was taken.
    bool isLost() const;
    // A text was being typed while its mark was taken.
    bool typing() const { return typingSeen; }
    // Hands the content over (without a picture): nothing here keeps it.
    DFileContent takeContent();

    // The longest a step takes marks before it lets the events in.
    static const int stepMilliseconds = 6;
    // Rounds begun again for changes, before the marks are taken at once.
    static const int maxRounds = 4;

signals:
    void done();

private:
    void beginRound();
    bool changedSinceRoundBegan() const;
    // Takes marks until the time is up (all of them for a negative time).
    void takeMarks(qint64 untilNanoseconds);
    void step() override;
    void finish();

    QPointer<DBrovix> document;
    std::function<void()> roundBegins;
    // The document's list of marks when the round began: shared with the
    // document's own until that changes.
    QList<DElement *> marks;
    int next = 0;
    DMarkNodes nodes;
    DFileContent content;
    quint64 revision = 0;
    int rounds = 0;
    bool typingSeen = false;
};

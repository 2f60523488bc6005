/*
 * Gathers a document's marks into file content in timed steps. start() opens a round and runs the
 * first step; a step writes marks until its time is spent, then asks for another turn, and the one
 * that writes the last mark builds the content and emits done(). Before writing, a step compares
 * the document's revision and list of marks with those noted when the round began, and begins
 * again if either differs.
 */
#include "canvas/steppedtree.h"

#include <QElapsedTimer>

#include "document/dbrovix.h"
#include "document/delement.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/ltext.h"

namespace {

// The longest text a text mark keeps when its editor lets go.
const int maxTypedTextLength = 256;

} // namespace

TypedTextForWriting::TypedTextForWriting(DBrovix *document)
{
    for (DElement *element : qAsConst(document->elements))
        take(element);
}

TypedTextForWriting::TypedTextForWriting(DElement *element)
{
    take(element);
}

void TypedTextForWriting::take(DElement *element)
{
    auto *text = qobject_cast<LText *>(element);
    BxGraphicsTextItem *editor = text ? text->openedEditor() : nullptr;
    if (!editor || !editor->isVisible())
        return;
    typing = true;
    // An emptied text is dropped when its editor lets go; until then it
    // keeps its last words.
    const QString typed = cutText(editorPlainText(editor).trimmed(), maxTypedTextLength);
    // Nothing is swapped here, but typing is already set, so the caller still learns that an
    // editor is open.
    if (typed.isEmpty() || typed == text->text())
        return;
    shown.append({ text, text->text() });
    text->setText(typed);
}

TypedTextForWriting::~TypedTextForWriting()
{
    // The guarded pointer is null if the text was deleted in the meantime.
    for (const auto &entry : qAsConst(shown)) {
        if (entry.first)
            entry.first->setText(entry.second);
    }
}

SteppedTree::SteppedTree(DBrovix *document_, std::function<void()> beginRound_, QObject *parent)
    : SteppedWork(parent)
    , document(document_)
    , roundBegins(std::move(beginRound_))
{
}

void SteppedTree::start()
{
    beginRound();
    step();
}

void SteppedTree::beginRound()
{
    ++rounds;
    if (roundBegins)
        roundBegins();
    // Copying a QList only shares its data, and a later change to the document's list separates
    // the two, so isSharedWith() notices it without comparing marks.
    marks = document ? document->elements : QList<DElement *>();
    revision = document ? document->revision() : 0;
    next = 0;
    nodes = DMarkNodes();
    typingSeen = false;
}

bool SteppedTree::changedSinceRoundBegan() const
{
    return document->revision() != revision || !marks.isSharedWith(document->elements);
}

void SteppedTree::takeMarks(qint64 untilNanoseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Checked before any mark is touched: one taken before a change and one
    // after it would make a document that never was.
    if (changedSinceRoundBegan()) {
        // start() makes rounds 1, so a change noticed in rounds 1 to 3 begins again with the time
        // limit kept; one noticed in round 4 opens round 5 with no limit, and all marks are taken
        // in this call.
        if (rounds >= maxRounds)
            untilNanoseconds = -1;
        beginRound();
    }
    while (next < marks.size() && (untilNanoseconds < 0 || clock.nsecsElapsed() < untilNanoseconds)) {
        DElement *mark = marks.at(next++);
        // Lives for one pass of the loop, so the typed words are in place just while this mark is
        // written.
        const TypedTextForWriting typed(mark);
        typingSeen = typingSeen || typed.typing;
        document->writeElement(mark, nodes);
    }
    // A document without marks gets here at once and still yields content.
    if (next >= marks.size()) {
        content = document->fileContentOf(std::move(nodes), QImage());
        nodes = DMarkNodes();
        marks.clear();
        finish();
    }
}

void SteppedTree::finishNow()
{
    if (finished)
        return;
    if (!document) {
        finish();
        return;
    }
    takeMarks(-1);
}

void SteppedTree::step()
{
    scheduled = false;
    // finishNow() may have completed the work while this turn was waiting.
    if (finished)
        return;
    // takeMarks() uses the document without testing it, so this check has to come first.
    if (!document) {
        finish();
        return;
    }
    takeMarks(qint64(stepMilliseconds) * 1000000);
    // Does nothing once finish() has set finished.
    schedule();
}

void SteppedTree::finish()
{
    finished = true;
    marks.clear();
    nodes = DMarkNodes();
    emit done();
}

bool SteppedTree::isLost() const
{
    return finished && !document;
}

DFileContent SteppedTree::takeContent()
{
    DFileContent taken = std::move(content);
    content = DFileContent();
    return taken;
}

/*
 * Holds the single table through which element kinds plug into the document. Kinds register
 * through the add and set functions during static initialisation, and the document later looks up
 * readers by type, runs the finishers and fetches the text operations.
 */
#include "document/elementkinds.h"

#include <QList>
#include <QPair>

namespace {

struct Table
{
    QList<QPair<QString, ElementKinds::NodeReader>> readers;
    QList<ElementKinds::LayerFinisher> textLayerFinishers;
    ElementKinds::TextOperations text;
};

// Built on first use: the kinds fill it in from static initialisers whose
// order against this file's is not known.
Table& table()
{
    static Table t;
    return t;
}

} // namespace

namespace ElementKinds {

// The constant result lets a static variable's initialiser make the call.
bool addNodeReader(const char* type, NodeReader reader)
{
    table().readers.append(qMakePair(QString::fromLatin1(type), reader));
    return true;
}

NodeReader nodeReader(const QString& type)
{
    // The first match wins, so a second reader added for the same type is never reached.
    for (const auto& entry : qAsConst(table().readers)) {
        if (entry.first.compare(type, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return nullptr;
}

bool addTextLayerFinisher(LayerFinisher finisher)
{
    table().textLayerFinishers.append(finisher);
    return true;
}

void finishTextLayer(DBrovix& document)
{
    // Runs in order of registration, which across source files is not fixed, so no finisher may
    // rely on another.
    for (LayerFinisher finish : qAsConst(table().textLayerFinishers))
        (document.*finish)();
}

bool setTextOperations(const TextOperations& operations)
{
    // Replaces the whole set: operations left null here also clear those set earlier.
    table().text = operations;
    return true;
}

const TextOperations& textOperations()
{
    return table().text;
}

} // namespace ElementKinds

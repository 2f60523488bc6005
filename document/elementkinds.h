#pragma once

#include <QString>
#include <QVariantMap>

class DBrovix;
class DElement;

// What the document needs of the element kinds, which stand above it: each
// kind fills in its part from a static initialiser in its own file, so that
// the document names no kind it does not own.
namespace ElementKinds {

// Reads one node of a stored tree into the document (see DBrovix::readMark).
using NodeReader = bool (DBrovix::*)(const QVariantMap& node);
bool addNodeReader(const char* type, NodeReader reader);
// Null for a type that no kind reads; types compare without case.
NodeReader nodeReader(const QString& type);

// Runs once a text layer is read, to join what its nodes refer to.
using LayerFinisher = void (DBrovix::*)();
bool addTextLayerFinisher(LayerFinisher finisher);
void finishTextLayer(DBrovix& document);

// The text and stamp kinds' operations that the undo actions replay; an
// operation no kind filled in leaves the element alone.
struct TextOperations
{
    void (*setText)(DElement* element, const QString& text) = nullptr;
    void (*setStampFrame)(DElement* element, const QString& id) = nullptr;
    bool (*scaleText)(DElement* element, float sx, float sy) = nullptr;
};
bool setTextOperations(const TextOperations& operations);
const TextOperations& textOperations();

} // namespace ElementKinds

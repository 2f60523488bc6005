#pragma once

#include <QByteArray>
#include <QImage>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class PngChunkContainer;
class StoredPicture;

// The nodes of a document's marks, in document order, each in the layer
// of its kind.
struct DMarkNodes
{
    QVariantList annotation;
    QVariantList text;
};

// What a document file holds, taken from the document on the GUI thread
// (DBrovix::fileContent). Making the file's bytes from it encodes the
// pictures and may run on any thread.
struct DFileContent
{
    QImage rendered;
    // The values the tree's words are made from.
    QVariantMap treeValues;
    // The background's stored form and the identifier that pairs it with
    // the tree's bitmap node; null without a background.
    std::shared_ptr<StoredPicture> background;
    QUuid backgroundUuid;

    // The "bxRf" data: the identifier, then the stored picture.
    QByteArray backgroundResource() const;
    QByteArray treeBytes() const;
    QByteArray jpegForm() const;
    // The caller owns the container.
    PngChunkContainer* pngContainer() const;
    QByteArray bytes(bool png) const;
};

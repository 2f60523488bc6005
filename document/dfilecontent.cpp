#include "document/dfilecontent.h"

#include "document/pngchunkcontainer.h"
#include "document/storedpicture.h"
#include "document/variantjson.h"

QByteArray DFileContent::backgroundResource() const
{
    QByteArray out = backgroundUuid.toRfc4122();
    if (background)
        out.append(background->bytes());
    return out;
}

QByteArray DFileContent::treeBytes() const
{
    return serializeJsonMap(treeValues);
}

QByteArray DFileContent::jpegForm() const
{
    // The background, when not yet encoded, is worked on beside the
    // rendered picture.
    StoredPicture::encodeSoon(background);
    QByteArray out = encodeJpg(rendered);
    quint32 total = quint32(appendChunk(out, treeBytes(), kChunkDom));
    if (background)
        total += quint32(appendChunk(out, backgroundResource(), kChunkResource));
    appendBigEndian(out, total);
    out.append("brovix", 6);
    return out;
}

PngChunkContainer* DFileContent::pngContainer() const
{
    StoredPicture::encodeSoon(background);
    PngChunkContainer* container = PngChunkContainer::fromImage(rendered);
    container->addChunk(treeBytes(), kChunkDom);
    if (background)
        container->addChunk(backgroundResource(), kChunkResource);
    return container;
}

QByteArray DFileContent::bytes(bool png) const
{
    QByteArray out;
    if (!png) {
        out = jpegForm();
    } else {
        PngChunkContainer* container = pngContainer();
        out = container->toBytes();
        delete container;
    }
    // Written without its background the file would lose the picture: no
    // file, and the save fails, rather than that.
    if (background && background->isLost())
        return QByteArray();
    return out;
}

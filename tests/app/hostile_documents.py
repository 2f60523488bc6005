#!/usr/bin/env python3
# Writes hostile and damaged Brovix documents into the folder given, with a
# writer of the format of its own (zlib and struct only), as a stranger would
# make them. Prints the name of each file written, one a line.
import json
import random
import re
import struct
import sys
import uuid
import zlib


def chunk(kind, data, declared=None):
    length = len(data) if declared is None else declared
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", length) + kind + data + struct.pack(">I", crc)


SIGNATURE = b"\x89PNG\r\n\x1a\n"


def picture(width, height, shade):
    rows = b"".join(b"\x00" + bytes(b for x in range(width) for b in (shade, (x * 7 + y) & 0xFF, 200))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return [chunk(b"IHDR", header), chunk(b"IDAT", zlib.compress(rows, 9))]


def png(chunks):
    return SIGNATURE + b"".join(chunks) + chunk(b"IEND", b"")


# Numbers are written with a point, as the program writes them.
def rect(x, y, w, h):
    return {"x": float(x), "y": float(y), "width": float(w), "height": float(h)}


def line(x0, y0, x1, y1):
    return {"type": "Vector", "path": "", "lineWidth": 4.0,
            "extension": {"type": "Line", "startPoint": {"x": float(x0), "y": float(y0)},
                          "endPoint": {"x": float(x1), "y": float(y1)}}}


def text(words, x, y):
    return {"type": "Text", "text": words, "origin": {"x": float(x), "y": float(y)}, "font": {"size": 24}}


def scribble(points, seed, width, colour=None, step=None):
    """A stroke of random points over a 1200 by 900 frame: across it each
    time, or a walk of small steps."""
    rng = random.Random(seed)
    x, y = 600.0, 450.0
    path = "M600.0,450.0"
    for _ in range(1, points):
        if step:
            x = min(1190.0, max(10.0, x + rng.uniform(-step, step)))
            y = min(890.0, max(10.0, y + rng.uniform(-step, step)))
        else:
            x, y = rng.uniform(0, 1200), rng.uniform(0, 900)
        path += "L%.2f,%.2f" % (x, y)
    node = {"type": "Vector", "path": path, "lineWidth": float(width)}
    if colour:
        node["strokeColor"] = colour
    return node


def stroke(points):
    path = "M10.0,10.0" + "".join("L%d.0,%d.0" % (10 + i % 300, 10 + i % 200) for i in range(1, points))
    return {"type": "Vector", "path": path, "lineWidth": 4.0}


BACKGROUND = uuid.UUID("6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f60")


def tree(frame, marks=(), texts=(), background=True):
    layers = []
    if background:
        layers.append({"type": "Layer", "layerId": "__background__", "children": [
            {"type": "Bitmap", "uri": "brovix+uuid:///" + str(BACKGROUND), "frame": rect(0, 0, 160, 120)}]})
    if marks:
        layers.append({"type": "Layer", "layerId": "__annotation__", "children": list(marks)})
    if texts:
        layers.append({"type": "Layer", "layerId": "__text__", "children": list(texts)})
    doc = {"type": "Document", "children": layers}
    if frame is not None:
        doc["frame"] = frame
    # Every number with a point, as the program writes them ("1.0e+308").
    return re.sub(r"(?<![\w.])(-?\d+)e", r"\1.0e", json.dumps(doc)).encode()


def document(dom, with_background=True):
    chunks = picture(160, 120, 40)
    chunks.append(chunk(b"bxMf", dom))
    if with_background:
        chunks.append(chunk(b"bxRf", BACKGROUND.bytes + png(picture(160, 120, 90))))
    return png(chunks)


def wrong_check_value(data, kind):
    at = data.index(kind) - 4
    length = struct.unpack(">I", data[at:at + 4])[0]
    crc = at + 8 + length
    return data[:crc] + bytes((data[crc] ^ 0x10,)) + data[crc + 1:]


FRAME = rect(0, 0, 160, 120)
MARKS = [line(10, 10, 150, 110), line(150, 10, 10, 110)]


def files():
    good = document(tree(FRAME, MARKS, [text("kept", 20, 20)]))
    tree_at = good.index(b"bxMf") - 4
    resource_at = good.index(b"bxRf") - 4
    plain = png(picture(160, 120, 40))
    yield "whole.png", good
    yield "cut-in-tree.png", good[:tree_at + 60]
    yield "cut-in-background.png", good[:resource_at + 300]
    yield "picture-data-check.png", wrong_check_value(good, b"IDAT")
    yield "picture-header-check.png", wrong_check_value(good, b"IHDR")
    yield "picture-and-tree-check.png", wrong_check_value(wrong_check_value(good, b"IDAT"), b"bxMf")
    yield "frame-1e10.png", document(tree(rect(0, 0, 1e10, 100), MARKS))
    yield "frame-1e308.png", document(tree(rect(0, 0, 100, 1e308), MARKS))
    yield "frame-30000-squared.png", document(tree(rect(0, 0, 30000, 30000), MARKS))
    yield "frame-at-minus-1e308.png", document(tree(rect(-1e308, 0, 100, 100), MARKS))
    yield "marks-at-1e308.png", document(tree(rect(0, 0, 0, 0),
                                              [line(-1e308, -1e308, 1e308, 1e308)], background=False),
                                         with_background=False)
    head = plain[:8 + 25]
    huge = struct.pack(">IIBBBBB", 60000, 60000, 8, 6, 0, 0, 0)
    yield "picture-claims-60000-squared.png", png([chunk(b"IHDR", huge)] + picture(160, 120, 40)[1:])
    yield "text-chunk-claims-2GiB.png", head + chunk(b"tEXt", b"Comment\x00" + b"x" * 80, 0x7FFFFFFF)
    yield "million-strokes.png", document(tree(FRAME, [{"type": "Vector", "path": "M1,1L2,2"}] * 1000000))
    yield "hundred-thousand-texts.png", document(tree(FRAME, (), [text("t", 5, 5)] * 100000))
    yield "million-characters.png", document(tree(FRAME, (), [text("w" * 1000000, 5, 5)]))
    yield "long-stroke.png", document(tree(FRAME, [stroke(200000)]))
    yield "ten-long-strokes.png", document(tree(FRAME, [stroke(20000)] * 10))
    yield "forty-long-strokes.png", document(tree(FRAME, [stroke(20000)] * 40))
    yield "ten-thousand-short-strokes.png", document(tree(FRAME, [stroke(70)] * 10000))
    yield "short-strokes-within-bound.png", document(tree(FRAME, [stroke(70)] * 2800))
    wide = rect(0, 0, 1200, 900)
    yellow = {"red": 255, "green": 230, "blue": 0, "alpha": 0.5}
    yield "highlighter-scribbles.png", document(tree(wide, [scribble(20000, n, 32, yellow, 6) for n in range(10)]))
    yield "strokes-across-the-frame.png", document(tree(wide, [scribble(20000, n, 4) for n in range(10)]))
    yield "text-far-away.png", document(tree(FRAME, MARKS, [text("far", 1e308, 10)]))
    yield "not-a-picture.png", SIGNATURE + b" just noise"


def main():
    folder = sys.argv[1]
    for name, data in files():
        with open(folder + "/" + name, "wb") as f:
            f.write(data)
        print(name, flush=True)


if __name__ == "__main__":
    main()

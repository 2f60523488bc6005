#!/usr/bin/env python3
"""A hostile web server on a free loopback port, for download tests.

Prints its port on the first line of its output, then serves until killed:
  /huge.png    a 2 GiB body with its length announced
  /endless.png a body that never ends (no length, closed by the server never)
  /bomb.png    a 2 MB gzip body that inflates to 2 GiB, sent all at once
  /stall.png   headers, then nothing at all
  /<name>.png  anything else: a small real PNG
Bodies are made as they are sent, so the server itself stays small.
"""
import http.server
import socketserver
import struct
import sys
import threading
import zlib

BLOCK = b"\0" * (1 << 16)


def tiny_png():
    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data
                + (zlib.crc32(kind + data) & 0xFFFFFFFF).to_bytes(4, "big"))
    width, height = 24, 16
    rows = b"".join(b"\0" + b"\x20\x80\xe0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", width.to_bytes(4, "big") + height.to_bytes(4, "big") + b"\x08\x02\0\0\0")
            + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


PNG = tiny_png()

_bomb = []
_bomb_lock = threading.Lock()


def gzip_bomb():
    """2 GiB of zeros as gzip: after a full flush every MiB packs to the same
    bytes, so the body is made from one packed MiB without packing 2 GiB."""
    with _bomb_lock:
        if not _bomb:
            mib = b"\0" * (1 << 20)
            count = 2048
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            first = packer.compress(mib) + packer.flush(zlib.Z_FULL_FLUSH)
            middle = packer.compress(mib) + packer.flush(zlib.Z_FULL_FLUSH)
            last = packer.compress(mib) + packer.flush()
            crc = 0
            for _ in range(count):
                crc = zlib.crc32(mib, crc)
            _bomb.append(b"\x1f\x8b\x08\0\0\0\0\0\0\x03" + first + middle * (count - 2) + last
                         + struct.pack("<II", crc & 0xFFFFFFFF, (count << 20) & 0xFFFFFFFF))
        return _bomb[0]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def head(self, length=None, extra=()):
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        if length is not None:
            self.send_header("Content-Length", str(length))
        for key, value in extra:
            self.send_header(key, value)
        self.end_headers()
        self.wfile.flush()

    def stream(self, blocks):
        try:
            for block in blocks:
                self.wfile.write(block)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/huge.png":
            total = 2 << 30
            self.head(total)
            self.stream(BLOCK for _ in range(total // len(BLOCK)))
        elif path == "/endless.png":
            self.head(None, [("Connection", "close")])
            self.close_connection = True
            self.stream(iter(lambda: BLOCK, None))
        elif path == "/bomb.png":
            body = gzip_bomb()
            self.head(len(body), [("Content-Encoding", "gzip")])
            self.stream([body])
        elif path == "/stall.png":
            self.head(1000)
            try:
                # Until the client gives up: its closing reads as the end.
                self.rfile.read(1)
            except OSError:
                pass
            self.close_connection = True
        else:
            self.head(len(PNG))
            self.stream([PNG])


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

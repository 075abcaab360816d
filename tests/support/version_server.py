"""A small HTTP server on loopback for the update check tests. It prints its port, then on a
second line the port of the same server behind TLS with a self-signed certificate (which the
check must not trust), then serves GET /CASE/version.txt until it is ended:

  same       the installed version          newline   the installed version and a line end
  older      an older version               html      markup, which must be shown as text
  alternate  older, then the installed version, in turn
  empty      200 without a body             missing   404
  big        10 MB of digits                hang      reads the request and never answers
  chunked    the installed version in chunks, with an interim 100 reply before it
  toclose    the installed version, ended by closing the connection (no length)
  redirect   a 302 to same/version.txt
  headerflood  header lines without end     manyheaders  1 000 short header lines, then a body
  longheader   one header line of 1 MB, then a body
"""

import http.server
import itertools
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time

ALTERNATE = itertools.cycle([b"1.5.7", b"1.5.8"])
BODIES = {
    "same": lambda: b"1.5.8",
    "newline": lambda: b"1.5.8\n",
    "older": lambda: b"1.5.7",
    "html": lambda: b"<b>2.0</b>",
    "alternate": lambda: next(ALTERNATE),
    "empty": lambda: b"",
}
BIG_SIZE = 10 * 1024 * 1024
CHUNK = b"9" * 65536


def chunked():
    yield b"HTTP/1.1 100 Continue\r\n\r\n"
    yield b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    yield b"2;note=x\r\n1.\r\n3\r\n5.8\r\n0\r\nTrailer: t\r\n\r\n"


def to_close():
    yield b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n1.5.8"


def redirect():
    yield b"HTTP/1.1 302 Found\r\nLocation: ../same/version.txt\r\nContent-Length: 0\r\n\r\n"


def header_flood():
    # Until the client hangs up: the check must stop reading long before its deadline.
    yield b"HTTP/1.1 200 OK\r\n"
    line = b"X-Flood: " + b"f" * 1000 + b"\r\n"
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        yield line * 64


def many_headers():
    yield b"HTTP/1.1 200 OK\r\n" + b"".join(b"X-%d: v\r\n" % i for i in range(1000))
    yield b"Content-Length: 5\r\n\r\n1.5.8"


def long_header():
    yield b"HTTP/1.1 200 OK\r\nX-Long: " + b"l" * (1024 * 1024) + b"\r\n"
    yield b"Content-Length: 5\r\n\r\n1.5.8"


SHAPES = {
    "chunked": chunked,
    "toclose": to_close,
    "redirect": redirect,
    "headerflood": header_flood,
    "manyheaders": many_headers,
    "longheader": long_header,
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        case, _, name = self.path.strip("/").partition("/")
        if name != "version.txt":
            self.answer(404, b"no such file")
        elif case == "hang":
            time.sleep(3600)
        elif case == "big":
            self.send_big()
        elif case in SHAPES:
            self.send_raw(SHAPES[case]())
        elif case in BODIES:
            self.answer(200, BODIES[case]())
        else:
            self.answer(404, b"no such case")

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_big(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(BIG_SIZE))
        self.end_headers()
        try:
            for _ in range(BIG_SIZE // len(CHUNK)):
                self.wfile.write(CHUNK)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client had read enough

    def send_raw(self, pieces):
        self.close_connection = True
        try:
            for piece in pieces:
                self.wfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client had read enough

    def log_message(self, *args):
        pass


def self_signed_context(folder):
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


class TlsServer(http.server.ThreadingHTTPServer):
    """Wraps each accepted connection; a client that refuses the handshake ends only it."""

    def __init__(self, address, handler, context):
        super().__init__(address, handler)
        self.context = context

    def get_request(self):
        connection, address = self.socket.accept()
        connection.settimeout(5)
        try:
            return self.context.wrap_socket(connection, server_side=True), address
        except (ssl.SSLError, OSError):
            connection.close()
            raise OSError("handshake refused")


def serve(server):
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with tempfile.TemporaryDirectory() as folder:
        secure = TlsServer(("127.0.0.1", 0), Handler, self_signed_context(folder))
    print(serve(plain), flush=True)
    print(serve(secure), flush=True)
    # Ends with its parent: the test closes our stdin.
    sys.stdin.read()


if __name__ == "__main__":
    main()

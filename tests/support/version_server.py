"""A small HTTP server on loopback for the update check tests. It prints its port, then serves
GET /CASE/version.txt until it is ended:

  same       the installed version          newline   the installed version and a line end
  older      an older version               html      markup, which must be shown as text
  alternate  older, then the installed version, in turn
  empty      200 without a body             missing   404
  big        10 MB of digits                hang      reads the request and never answers
"""

import http.server
import itertools
import sys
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

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with its parent: the test closes our stdin.
    sys.stdin.read()


if __name__ == "__main__":
    main()

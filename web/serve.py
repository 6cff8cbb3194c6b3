#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Serves the web page's folder on the loopback address, as any static host
would: `make web-run`, and the web tests and benchmark (port 0 takes a free
port; the first line printed says which). With --prefix the folder is served
under that path only, as a host serves a site in a sub-folder; with --plain
it sends no Cache-Control, as Python's own server, nginx and most static
hosts do by default (Last-Modified only). With --hold NAME the files of that
name are sent only once a line arrives on standard input, as a slow line
delivers them seconds later (the tests see what shows in between)."""
import argparse
import errno
import functools
import http.server
import sys
import threading
import urllib.parse

# Types a browser insists on for modules, WebAssembly's fast start and the
# manifest, whatever this system's own table says.
TYPES = {
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.css': 'text/css',
    '.html': 'text/html',
    '.json': 'application/json',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    log_file = None
    prefix = '/'
    plain = False
    hold = None
    released = threading.Event()

    def inside(self):
        return (urllib.parse.urlsplit(self.path).path + '/').startswith(self.prefix)

    def send_head(self):
        # Outside the prefix there is nothing, so an address that resolves
        # against the server's root instead of the page's folder fails.
        if not self.inside():
            self.send_error(404)
            return None
        if self.hold and urllib.parse.urlsplit(self.path).path.endswith('/' + self.hold):
            self.released.wait()
        return super().send_head()

    def translate_path(self, path):
        return super().translate_path('/' + path[len(self.prefix) - 1:].lstrip('/'))

    def end_headers(self):
        # Revalidate on every visit, so that a new build is seen at once.
        if not self.plain:
            self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        if self.log_file:
            print(format % args, file=self.log_file, flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('folder')
    ap.add_argument('--port', type=int, default=8000)
    ap.add_argument('--log', help='write each request to this file')
    ap.add_argument('--prefix', default='/', help='the path to serve the folder under (/korvena/, say)')
    ap.add_argument('--plain', action='store_true', help='send no Cache-Control, as plain static hosts')
    ap.add_argument('--hold', metavar='NAME', help='send files of this name only after a line on standard input')
    args = ap.parse_args()
    if args.hold:
        Handler.hold = args.hold
        threading.Thread(target=lambda: (sys.stdin.readline(), Handler.released.set()), daemon=True).start()
    Handler.plain = args.plain
    Handler.log_file = open(args.log, 'a', encoding='utf-8') if args.log else None
    Handler.prefix = '/' + args.prefix.strip('/') + '/' if args.prefix.strip('/') else '/'
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    except OSError as error:
        if error.errno != errno.EADDRINUSE:
            raise
        print('serve: port %d is taken by another program; choose another, as in '
              '`make web-run PORT=8080`' % args.port, file=sys.stderr)
        return 1
    print('http://127.0.0.1:%d%s (Ctrl+C stops it)' % (server.server_port, Handler.prefix), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())

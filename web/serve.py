#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Serves the web page's folder on the loopback address, as any static host
would: `make web-run`, and the web tests and benchmark (port 0 takes a free
port; the first line printed says which)."""
import argparse
import functools
import http.server
import sys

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

    def end_headers(self):
        # Revalidate on every visit, so that a new build is seen at once.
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
    args = ap.parse_args()
    Handler.log_file = open(args.log, 'a', encoding='utf-8') if args.log else None
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print('Корвена: http://127.0.0.1:%d/ (Ctrl+C stops it)' % server.server_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())

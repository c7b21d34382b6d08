#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the model hub on 127.0.0.1, for the tests of qvtool model.

Serves the models of a folder (FIXTURE/ORG/NAME/FILE) as the hub does: the
API's revision of main (its commit and files), HEAD and GET of each file's
resolve address with its commit, size and digest, large files (weights and
tokenizer models) through a redirect to a content address as the hub's LFS
files are, and byte ranges, models by their old names, and gated ones only with a token. It can cut a download short, stall it, send it
slowly or damage it, and writes each request to a log. It ends by itself
after --lifetime seconds.
"""
import argparse
import hashlib
import http.server
import os
import threading
import time

LARGE_SUFFIXES = (".safetensors", ".bin", ".spm", ".model")


def commit_of(name):
    return hashlib.sha1(("commit of " + name).encode()).hexdigest()


def git_blob_id(data):
    return hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()


class Hub:
    def __init__(self, arguments):
        self.fixture = arguments.fixture
        self.log = arguments.log
        self.faults = {}  # file name -> (kind, bytes), taken by the first GET of the file
        for kind in ("cut", "stall"):
            for entry in getattr(arguments, kind) or []:
                name, count = entry.rsplit(":", 1)
                self.faults[name] = (kind, int(count))
        self.damaged = set(arguments.damage or [])
        self.slow = set(arguments.slow or [])
        self.gated = set(arguments.gated or [])
        self.renamed = dict(entry.split("=", 1) for entry in arguments.renamed or [])
        self.lock = threading.Lock()

    def model_files(self, name):
        folder = os.path.join(self.fixture, name)
        if name.count("/") != 1 or not os.path.isdir(folder):
            return None
        return sorted(os.listdir(folder))

    def read(self, name, file):
        with open(os.path.join(self.fixture, name, file), "rb") as stream:
            return stream.read()

    def record(self, line):
        with self.lock, open(self.log, "a") as log:
            log.write(line + "\n")

    def take_fault(self, file):
        with self.lock:
            return self.faults.pop(file, None)


class Handler(http.server.BaseHTTPRequestHandler):
    hub = None

    def log_message(self, *arguments):
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        hub = self.hub
        hub.record("%s %s range=%s authorization=%s" % (self.command, self.path, self.headers.get("Range", "-"),
                                                        self.headers.get("Authorization", "-")))
        if any(self.path.startswith(prefix + name + "/") for name in hub.gated for prefix in ("/api/models/", "/")):
            if self.headers.get("Authorization") != "Bearer hub-secret":
                return self.plain(401, b'{"error":"Access to this model is restricted"}')
        for old, new in hub.renamed.items():
            for prefix in ("/api/models/", "/"):
                if self.path.startswith(prefix + old + "/"):
                    # A renamed model: the hub sends its clients on to the new name.
                    self.send_response(307)
                    self.send_header("Location", prefix + new + self.path[len(prefix + old):])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
        parts = self.path.split("/")
        if self.path.startswith("/api/models/") and self.path.endswith("/revision/main"):
            name = "/".join(parts[3:-2])
            files = hub.model_files(name)
            if files is None:
                return self.plain(404, b'{"error":"Repository not found"}')
            siblings = ",".join('{"rfilename":"%s"}' % file for file in files)
            return self.plain(200, ('{"id":"%s","sha":"%s","siblings":[%s]}' % (name, commit_of(name), siblings)).encode())
        if len(parts) >= 6 and parts[3] == "resolve":
            name, commit, file = "/".join(parts[1:3]), parts[4], "/".join(parts[5:])
            files = hub.model_files(name)
            if files is None or file not in files or commit not in (commit_of(name), "main"):
                return self.plain(404, b"Entry not found")
            data = hub.read(name, file)
            if file.endswith(LARGE_SUFFIXES):
                digest = hashlib.sha256(data).hexdigest()
                self.send_response(302)
                self.send_header("Location", "http://%s/cdn/%s/%s" % (self.headers["Host"], name, file))
                self.send_header("X-Repo-Commit", commit_of(name))
                self.send_header("X-Linked-Etag", '"%s"' % digest)
                self.send_header("X-Linked-Size", str(len(data)))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            return self.content(file, data, body, {"ETag": '"%s"' % git_blob_id(data), "X-Repo-Commit": commit_of(name)})
        if len(parts) >= 5 and parts[1] == "cdn":
            name, file = "/".join(parts[2:4]), "/".join(parts[4:])
            files = hub.model_files(name)
            if files is None or file not in files:
                return self.plain(404, b"Not found")
            return self.content(file, hub.read(name, file), body, {})
        self.plain(404, b"Not found")

    def plain(self, status, data):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def content(self, file, data, body, headers):
        hub = self.hub
        if file in hub.damaged:
            middle = len(data) // 2
            data = data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:]
        start = 0
        requested = self.headers.get("Range", "")
        if requested.startswith("bytes=") and requested.endswith("-"):
            start = int(requested[len("bytes="):-1])
            if start >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        self.send_response(206 if start else 200)
        if start:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        for header, value in headers.items():
            self.send_header(header, value)
        self.send_header("Content-Length", str(len(data) - start))
        self.send_header("Accept-Ranges", "bytes")
        self.end_headers()
        if not body:
            return
        fault = hub.take_fault(file)
        if fault:
            kind, count = fault
            self.wfile.write(data[start:count])
            self.wfile.flush()
            if kind == "stall":
                time.sleep(20)
            self.close_connection = True
            return
        if file in hub.slow:
            step = max(1, (len(data) - start) // 40)
            for offset in range(start, len(data), step):
                self.wfile.write(data[offset:offset + step])
                self.wfile.flush()
                time.sleep(0.05)
            return
        self.wfile.write(data[start:])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--fixture", required=True, help="the models: FIXTURE/ORG/NAME/FILE")
    parser.add_argument("--port-file", required=True, help="written with the port once it listens")
    parser.add_argument("--log", required=True, help="one line a request")
    parser.add_argument("--lifetime", type=float, default=90, help="seconds before it ends by itself")
    parser.add_argument("--cut", action="append", help="FILE:BYTES: the first download of FILE ends there")
    parser.add_argument("--stall", action="append", help="FILE:BYTES: the first download of FILE stops there")
    parser.add_argument("--damage", action="append", help="FILE: served with one byte changed")
    parser.add_argument("--gated", action="append", help="NAME: served only with the token hub-secret")
    parser.add_argument("--renamed", action="append", help="OLD=NEW: the model OLD is now NEW")
    parser.add_argument("--slow", action="append", help="FILE: sent in 40 pieces 50 ms apart")
    arguments = parser.parse_args()
    Handler.hub = Hub(arguments)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    temporary = arguments.port_file + ".new"
    with open(temporary, "w") as stream:
        stream.write(str(server.server_address[1]))
    os.rename(temporary, arguments.port_file)
    threading.Timer(arguments.lifetime, server.shutdown).start()
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    main()

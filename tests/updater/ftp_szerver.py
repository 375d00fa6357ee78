#!/usr/bin/python3
"""A local update server for the updater's tests: FTP with explicit TLS
(AUTH TLS), one user, a root folder the test fills.

It makes its own certificate for 127.0.0.1 (openssl, run by argument list)
in --cert-dir, prints "PORT <n>" and "CA <path>" on standard output and
serves until it is killed.

--tls-required refuses USER and PASS before AUTH TLS, so that a client that
logs in proves it has switched to TLS. --no-tls serves plain FTP only (AUTH
TLS is answered as unknown), as an old server does; --anonymous lets in the
anonymous user too; --naplo FILE appends every command word the server gets
(USER, PASS, AUTH, ...) to FILE, one a line. A file "<name>.megszakit" beside a
served file holds a byte count: a download of <name> then stops after that
many bytes by closing the connection, as a server or a line that goes away
mid-file does.
"""
import argparse
import os
import subprocess
import sys

from OpenSSL import SSL
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FileProducer, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(cert_dir):
    os.makedirs(cert_dir, exist_ok=True)
    cert = os.path.join(cert_dir, "szerver.pem")
    key = os.path.join(cert_dir, "szerver.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class CutProducer(FileProducer):
    def __init__(self, fd, type_, limit, handler):
        super().__init__(fd, type_)
        self.left = limit
        self.handler = handler

    def more(self):
        if self.left <= 0:
            self.handler.close()  # control and data connection go at once
            return b""
        data = super().more()[: self.left]
        self.left -= len(data)
        return data


class DataHandler(TLS_DTPHandler):
    # A client may start the data connection's TLS handshake before it sends
    # RETR; pyftpdlib would take the early ClientHello for a hang-up.
    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


class Tests:
    naplo = None

    def pre_process_command(self, line, cmd, arg):
        if self.naplo:
            with open(self.naplo, "a") as n:
                n.write(cmd.upper() + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_RETR(self, file):
        marker = file + ".megszakit"
        if not os.path.exists(marker):
            return super().ftp_RETR(file)
        with open(marker) as m:
            limit = int(m.read().strip() or "0")
        fd = self.run_as_current_user(self.fs.open, file, "rb")
        self.push_dtp_data(CutProducer(fd, self._current_type, limit, self), isproducer=True, file=fd, cmd="RETR")
        return file


class Handler(Tests, TLS_FTPHandler):
    dtp_handler = DataHandler


class PlainHandler(Tests, FTPHandler):
    pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--cert-dir", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--tls-required", action="store_true")
    p.add_argument("--no-tls", action="store_true")
    p.add_argument("--anonymous", action="store_true")
    p.add_argument("--naplo")
    a = p.parse_args()

    cert, key = make_certificate(a.cert_dir)
    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, a.root, perm="elr")
    if a.anonymous:
        auth.add_anonymous(a.root)
    handler = PlainHandler if a.no_tls else Handler
    handler.authorizer = auth
    handler.naplo = a.naplo
    if not a.no_tls:
        Handler.certfile = cert
        Handler.keyfile = key
        Handler.tls_control_required = a.tls_required
        Handler.tls_data_required = a.tls_required
        # Clients resume the control connection's TLS session on the data
        # connection; OpenSSL refuses (and resets) without a session id context.
        Handler.get_ssl_context().set_session_id(b"ber-frissites-teszt")
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    import logging
    logging.basicConfig(level=int(os.environ.get("FTP_NAPLO", logging.ERROR)))
    print("PORT %d" % server.address[1], flush=True)
    print("CA %s" % cert, flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())

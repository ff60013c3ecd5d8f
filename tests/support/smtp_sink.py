#!/usr/bin/env python3
"""A loopback SMTP server for tests, run by smtp_server.cpp.

Listens on 127.0.0.1 at a port the kernel picks and prints "READY <port>" once it accepts
connections. Each message received is saved in --folder as NNNN.eml (the DATA as received, after
dot-unstuffing) and NNNN.meta, written last, which holds the envelope and the message as Python's
email package decodes it: one "key value" line per item, the value percent-encoded (for header,
from, to and cc two such parts joined by ":"). Recipients given with --reject are refused with a
550 reply. With --tls PEM (certificate and key) the server offers STARTTLS. The server stops when
its standard input closes, or after --lifetime seconds.
"""

import argparse
import asyncio
import email
import email.policy
import os
import ssl
import sys
import urllib.parse

try:
    from aiosmtpd.smtp import SMTP
except ImportError:
    sys.exit(3)  # tells the caller to try another interpreter


def q(text):
    return urllib.parse.quote(str(text), safe="")


class Sink:
    def __init__(self, folder, reject):
        self.folder = folder
        self.reject = {r.lower() for r in reject}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.reject:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "%04d" % self.count)
        raw = getattr(envelope, "original_content", None) or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        lines = ["helo " + q(session.host_name or ""), "mail_from " + q(envelope.mail_from)]
        lines += ["rcpt " + q(r) for r in envelope.rcpt_tos]
        lines += decoded(raw)
        with open(base + ".meta.tmp", "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(base + ".meta.tmp", base + ".meta")
        return "250 Message accepted for delivery"


def decoded(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    lines = ["defect " + q(d) for d in msg.defects]
    for name, value in msg.items():
        lines.append("header %s:%s" % (q(name), q(value)))
        lines += ["defect " + q("%s: %s" % (name, d)) for d in getattr(value, "defects", ())]
        key = name.lower()
        if key in ("from", "to", "cc"):
            for a in getattr(value, "addresses", ()):
                lines.append("%s %s:%s" % (key, q(a.display_name), q(a.addr_spec)))
    try:
        lines.append("body " + q(msg.get_content()))
    except Exception as e:  # a body the package cannot decode is a finding, not a crash
        lines.append("defect " + q("body: %s" % e))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=60)
    parser.add_argument("--reject", action="append", default=[])
    parser.add_argument("--tls")
    args = parser.parse_args()

    tls = None
    if args.tls:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.tls)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    sink = Sink(args.folder, args.reject)
    server = loop.run_until_complete(
        loop.create_server(
            lambda: SMTP(sink, hostname="sink.test", ident="test sink", tls_context=tls),
            "127.0.0.1",
            0,
        )
    )

    def on_stdin():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), on_stdin)
    loop.call_later(args.lifetime, loop.stop)
    print("READY", server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A stand-in of the note service for tests, on Apache Thrift's own Python
library and the test interface (so it shares no code with the program's
codec).

It listens, per address, for plain HTTP on one port and TLS on another and
serves:
  POST /juma/user                 the user store (checkVersion,
                                  authenticateLongSession,
                                  completeTwoFactorAuthentication, ...)
  POST /shard/<id>/notestore      the note store (getSyncStateWithMetrics,
                                  createNote, updateNote, shareNote, ...)
  GET  /r?t=..&a=..&d=..&c=..&w=..&g=..   the usage metrics

Every request is recorded as one JSON line (request line, headers in order,
body bytes, the decoded call). What it answers is set by a JSON control
file that it rereads whenever it changes (see README.md beside it).
"""
import argparse
import hashlib
import json
import os
import selectors
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse
import uuid

parser = argparse.ArgumentParser()
parser.add_argument('--genpy', required=True, help='folder of the Python code made from the test interface')
parser.add_argument('--certs', help='folder that make-certs.sh filled')
parser.add_argument('--listen', action='append', default=[], metavar='ADDRESS=HOST',
                    help='an address to listen on and the service host it stands for')
parser.add_argument('--http-port', type=int, default=80)
parser.add_argument('--https-port', type=int, default=443)
parser.add_argument('--control', help='JSON control file, reread when it changes')
parser.add_argument('--record', required=True, help='JSON-lines file of every request')
parser.add_argument('--ready', help='file written once every listener is open')
parser.add_argument('--consumer-key', default='jd-w32-brovix-new')
# The secret comes from the environment, so that no command line shows it.
parser.add_argument('--consumer-secret', default=os.environ.get('BROVIX_STANDIN_SECRET', '0000000000000000'))
opts = parser.parse_args()

sys.path.insert(0, opts.genpy)
from thrift.Thrift import TApplicationException, TMessageType, TType  # noqa: E402
from thrift.protocol import TBinaryProtocol  # noqa: E402
from thrift.transport import TTransport  # noqa: E402

from juma_test import NoteStore, UserStore, ttypes  # noqa: E402

SERVICES = {'UserStore': UserStore, 'NoteStore': NoteStore}
USER_STORE_PATH = '/juma/user'


def now_ms():
    return int(time.time() * 1000)


# ---------------------------------------------------------------------------
# Control and record

class Control:
    """The control file, reread when its contents change."""

    def __init__(self, path):
        self.path = path
        self.stamp = None
        self.data = {}
        self.lock = threading.Lock()
        self.reload()

    def reload(self):
        if not self.path:
            return False
        try:
            st = os.stat(self.path)
            stamp = (st.st_mtime_ns, st.st_size, st.st_ino)
        except FileNotFoundError:
            stamp = None
        if stamp == self.stamp:
            return False
        data = {}
        if stamp is not None:
            try:
                with open(self.path) as f:
                    text = f.read()
                data = json.loads(text) if text.strip() else {}
            except (OSError, ValueError) as e:
                print('standin: control file unreadable: %s' % e, file=sys.stderr)
                return False
        with self.lock:
            self.stamp = stamp
            self.data = data
        return True

    def get(self):
        self.reload()
        with self.lock:
            return self.data

    def acknowledge(self):
        """Tells the test which generation of the control is in force."""
        if not self.path:
            return
        generation = self.get().get('generation', 0)
        tmp = self.path + '.applied.tmp'
        with open(tmp, 'w') as f:
            f.write('%s\n' % generation)
        os.replace(tmp, self.path + '.applied')


class Recorder:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.seq = 0
        open(path, 'a').close()

    def write(self, entry):
        with self.lock:
            self.seq += 1
            entry = dict(entry, seq=self.seq, time=time.time())
            with open(self.path, 'a') as f:
                f.write(json.dumps(entry, sort_keys=True) + '\n')


control = Control(opts.control)
recorder = Recorder(opts.record)


# ---------------------------------------------------------------------------
# Thrift values as JSON and back

def to_json(v):
    if isinstance(v, bytes):
        return {'hex': v.hex()}
    if isinstance(v, (list, tuple)):
        return [to_json(e) for e in v]
    if isinstance(v, (set, frozenset)):
        return sorted((to_json(e) for e in v), key=json.dumps)
    if isinstance(v, dict):
        return {str(k): to_json(x) for k, x in v.items()}
    if hasattr(v, 'thrift_spec'):
        out = {}
        for entry in v.thrift_spec:
            if entry is None:
                continue
            value = getattr(v, entry[2], None)
            if value is not None:
                out[entry[2]] = to_json(value)
        return out
    return v


def apply_overrides(obj, overrides):
    """Sets fields of a record from a JSON object; nested records recurse."""
    fields = {s[2]: s for s in obj.thrift_spec if s is not None}
    for name, value in overrides.items():
        entry = fields.get(name)
        if entry is None:
            raise ValueError('no field %s in %s' % (name, type(obj).__name__))
        if value is None:
            setattr(obj, name, None)
        elif entry[1] == TType.STRUCT and isinstance(value, dict):
            inner = getattr(obj, name, None) or entry[3][0]()
            apply_overrides(inner, value)
            setattr(obj, name, inner)
        elif entry[1] == TType.STRING and entry[3] == 'BINARY' and isinstance(value, dict):
            setattr(obj, name, bytes.fromhex(value['hex']))
        else:
            setattr(obj, name, value)
    return obj


def encode_message(name, mtype, seqid, body):
    buf = TTransport.TMemoryBuffer()
    prot = TBinaryProtocol.TBinaryProtocol(buf)
    prot.writeMessageBegin(name, mtype, seqid)
    body.write(prot)
    prot.writeMessageEnd()
    return buf.getvalue()


# ---------------------------------------------------------------------------
# The service's behaviour

class Service:
    """What the calls do. One instance: sessions and notes live across
    connections for the stand-in's whole run."""

    def __init__(self):
        self.lock = threading.Lock()
        self.tokens = 0
        self.pending_two_factor = {}
        self.notes = {}
        self.update_count = 100

    def token(self, kind):
        with self.lock:
            self.tokens += 1
            return 'S=s1:U=1:E=%x:C=%s:%d' % (now_ms() + 3600000, kind, self.tokens)

    @staticmethod
    def user(username, ctl):
        account = ctl.get('account', {})
        return ttypes.User(id=account.get('id', 12345), username=username,
                           name=account.get('name', 'Test User'),
                           privilege=account.get('privilege', 1),
                           accounting=ttypes.Accounting(
                               uploadLimit=account.get('uploadLimit', 60 * 1024 * 1024),
                               uploadLimitEnd=account.get('uploadLimitEnd', now_ms() + 10 * 86400000),
                               uploadLimitNextMonth=account.get('uploadLimitNextMonth', 60 * 1024 * 1024)))

    def session(self, host, username, ctl):
        return ttypes.AuthenticationResult(
            currentTime=now_ms(), authenticationToken=self.token('long'),
            expiration=now_ms() + 365 * 86400000, user=self.user(username, ctl),
            noteStoreUrl='https://%s/shard/s1/notestore' % host)

    @staticmethod
    def user_error(code, parameter):
        return ('userException', ttypes.JUMAUserException(errorCode=code, parameter=parameter))

    def checkVersion(self, args, ctl, host):
        return True

    def authenticateLongSession(self, args, ctl, host):
        password = ctl.get('password')
        if password is not None and args.password != password:
            return self.user_error(8, 'password')
        if args.consumerKey != opts.consumer_key or args.consumerSecret != opts.consumer_secret:
            return self.user_error(8, 'consumerKey')
        code = ctl.get('twoFactorCode')
        if code is not None:
            token = self.token('2fa')
            with self.lock:
                self.pending_two_factor[token] = (args.username, code)
            # The account is known once the password is right; only the
            # session waits for the second factor.
            return ttypes.AuthenticationResult(
                currentTime=now_ms(), authenticationToken=token, expiration=now_ms() + 300000,
                user=self.user(args.username, ctl), secondFactorRequired=True,
                secondFactorDeliveryHint=ctl.get('secondFactorDeliveryHint', '(***) ***-**42'))
        return self.session(host, args.username, ctl)

    def completeTwoFactorAuthentication(self, args, ctl, host):
        with self.lock:
            pending = self.pending_two_factor.get(args.authenticationToken)
        if pending is None:
            return self.user_error(8, 'authenticationToken')
        username, code = pending
        if args.oneTimeCode != code:
            return self.user_error(8, 'oneTimeCode')
        with self.lock:
            del self.pending_two_factor[args.authenticationToken]
        return self.session(host, username, ctl)

    def getSyncStateWithMetrics(self, args, ctl, host):
        with self.lock:
            self.update_count += 1
            count = self.update_count
        return ttypes.SyncState(currentTime=now_ms(), fullSyncBefore=0, updateCount=count,
                                uploaded=0)

    def stored(self, note):
        """What the service gives back for a note: the resources without
        their bodies."""
        out = ttypes.Note()
        apply_overrides(out, {k: v for k, v in vars(note).items() if k != 'resources'})
        out.resources = []
        for r in note.resources or []:
            copy = ttypes.Resource(**vars(r))
            if r.data is not None:
                copy.data = ttypes.Data(bodyHash=r.data.bodyHash, size=r.data.size)
            copy.guid = copy.guid or str(uuid.uuid4())
            copy.noteGuid = note.guid
            out.resources.append(copy)
        return out

    def createNote(self, args, ctl, host):
        note = args.note
        with self.lock:
            self.update_count += 1
            note.guid = str(uuid.uuid4())
            note.created = note.updated = now_ms()
            note.updateSequenceNum = self.update_count
            self.notes[note.guid] = note
        return self.stored(note)

    def updateNote(self, args, ctl, host):
        note = args.note
        with self.lock:
            if note.guid not in self.notes:
                return ('notFoundException', ttypes.JUMANotFoundException(identifier='Note.guid',
                                                                           key=note.guid))
            self.update_count += 1
            note.created = self.notes[note.guid].created
            note.updated = now_ms()
            note.updateSequenceNum = self.update_count
            self.notes[note.guid] = note
        return self.stored(note)

    def shareNote(self, args, ctl, host):
        with self.lock:
            if args.guid not in self.notes:
                return ('notFoundException', ttypes.JUMANotFoundException(identifier='Note.guid',
                                                                           key=args.guid))
        return hashlib.md5(args.guid.encode()).hexdigest()[:16]


service = Service()


def reply_for(svc_name, name, seqid, args, host):
    """The reply message's bytes for one decoded call, and a note of what
    was answered."""
    ctl = control.get()
    plan = ctl.get('calls', {}).get(name, {})
    module = SERVICES[svc_name]
    mode = plan.get('transport', 'normal')
    out_name = name[0].swapcase() + name[1:] if mode == 'wrongName' else name

    if mode == 'hostileList':
        return hostile_reply(out_name, seqid, getattr(module, name + '_result')), 'hostileList'
    if 'appException' in plan or not hasattr(service, name) and not _declared_outcome(plan):
        kind, message = plan.get('appException', [TApplicationException.UNKNOWN_METHOD, None])
        x = TApplicationException(kind, message)
        return encode_message(out_name, TMessageType.EXCEPTION, seqid, x), 'appException'

    result = getattr(module, name + '_result')()
    outcome = None
    for field in ('userException', 'systemException', 'notFoundException'):
        if field in plan:
            cls = {'userException': ttypes.JUMAUserException,
                   'systemException': ttypes.JUMASystemException,
                   'notFoundException': ttypes.JUMANotFoundException}[field]
            values = plan[field]
            names = [s[2] for s in cls.thrift_spec if s is not None]
            outcome = (field, cls(**dict(zip(names, values))))
            break
    if outcome is None and 'result' in plan and not isinstance(plan['result'], dict):
        outcome = ('success', plan['result'])
    if outcome is None:
        answer = getattr(service, name)(args, ctl, host)
        if isinstance(answer, tuple):
            outcome = answer
        else:
            if isinstance(plan.get('result'), dict):
                apply_overrides(answer, plan['result'])
            outcome = ('success', answer)
    setattr(result, outcome[0], outcome[1])
    return encode_message(out_name, TMessageType.REPLY, seqid, result), outcome[0]


def _declared_outcome(plan):
    return any(k in plan for k in ('userException', 'systemException', 'notFoundException', 'result'))


def hostile_reply(name, seqid, result):
    """A reply whose result holds, in its first list of records, a million
    empty records: one byte each on the wire."""
    count = int(control.get().get('hostileCount', 1024 * 1024))
    success = [s for s in result.thrift_spec if s is not None and s[0] == 0][0]
    record = success[3][0]
    list_field = next(s for s in record.thrift_spec
                      if s is not None and s[1] == TType.LIST and s[3][0] == TType.STRUCT)
    buf = TTransport.TMemoryBuffer()
    prot = TBinaryProtocol.TBinaryProtocol(buf)
    prot.writeMessageBegin(name, TMessageType.REPLY, seqid)
    prot.writeStructBegin('result')
    prot.writeFieldBegin('success', TType.STRUCT, 0)
    prot.writeStructBegin(record.__name__)
    prot.writeFieldBegin(list_field[2], TType.LIST, list_field[0])
    prot.writeListBegin(TType.STRUCT, count)
    head = buf.getvalue()
    pad = int(control.get().get('hostilePad', 0))
    if pad > 0:
        # Each record carries a field no reader knows: it is skipped, so only
        # the records themselves take memory.
        record_bytes = b'\x0b' + struct.pack('>hi', 255, pad) + bytes(pad) + b'\x00'
    else:
        record_bytes = b'\x00'
    tail = TTransport.TMemoryBuffer()
    tprot = TBinaryProtocol.TBinaryProtocol(tail)
    tprot.writeListEnd()
    tprot.writeFieldEnd()
    tprot.writeFieldStop()
    tprot.writeStructEnd()
    tprot.writeFieldEnd()
    tprot.writeFieldStop()
    tprot.writeStructEnd()
    tprot.writeMessageEnd()
    return head + record_bytes * count + tail.getvalue()


def decode_call(body):
    buf = TTransport.TMemoryBuffer(body)
    prot = TBinaryProtocol.TBinaryProtocol(buf, strictRead=True)
    name, mtype, seqid = prot.readMessageBegin()
    return prot, name, mtype, seqid


def service_for_path(path):
    if path == USER_STORE_PATH:
        return 'UserStore'
    if path.startswith('/shard/') and path.endswith('/notestore'):
        return 'NoteStore'
    return None


# ---------------------------------------------------------------------------
# Metrics

METRICS_FIELDS = ['t', 'a', 'd', 'c', 'w', 'g']


def check_metrics(query):
    pairs = [p.split('=', 1) if '=' in p else [p, ''] for p in query.split('&')] if query else []
    names = [p[0] for p in pairs]
    signed = query.rsplit('&g=', 1)[0] if '&g=' in query else ''
    expected = hashlib.md5((signed + opts.consumer_secret).encode('utf-8')).hexdigest()
    given = dict(pairs).get('g', '')
    info = {
        'fields': [[k, urllib.parse.unquote(v)] for k, v in pairs],
        'orderOk': names == METRICS_FIELDS,
        'signatureOk': given == expected,
        'consumerKeyOk': dict(pairs).get('a') == opts.consumer_key,
    }
    info['valid'] = info['orderOk'] and info['signatureOk'] and info['consumerKeyOk']
    return info


# ---------------------------------------------------------------------------
# HTTP

class Closed(Exception):
    pass


def read_request(conn, pending):
    """One request from the connection: (request line, headers, body, raw
    header text). `pending` holds bytes read past the last request."""
    data = pending[0]
    while b'\r\n\r\n' not in data:
        chunk = conn.recv(65536)
        if not chunk:
            raise Closed()
        data += chunk
        if len(data) > 1024 * 1024:
            raise Closed()
    head, rest = data.split(b'\r\n\r\n', 1)
    lines = head.decode('latin-1').split('\r\n')
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(':')
        headers.append([name, value.strip()])
    length = 0
    for name, value in headers:
        if name.lower() == 'content-length':
            length = int(value)
    while len(rest) < length:
        chunk = conn.recv(max(65536, length - len(rest)))
        if not chunk:
            raise Closed()
        rest += chunk
    pending[0] = rest[length:]
    return lines[0], headers, rest[:length], head.decode('latin-1') + '\r\n\r\n'


def http_response(status, reason, body, content_type='application/x-thrift', chunked=False,
                  length=True):
    head = 'HTTP/1.1 %d %s\r\nContent-Type: %s\r\n' % (status, reason, content_type)
    if chunked:
        head += 'Transfer-Encoding: chunked\r\n\r\n'
        third = max(1, len(body) // 3)
        parts = [body[i:i + third] for i in range(0, len(body), third)]
        out = head.encode()
        for p in parts:
            out += b'%x\r\n' % len(p) + p + b'\r\n'
        return out + b'0\r\n\r\n'
    if length:
        head += 'Content-Length: %d\r\n' % len(body)
    head += '\r\n'
    return head.encode() + body


def handle_post(entry, path, body, host):
    """The response to a service call and whether the connection ends."""
    svc_name = service_for_path(path)
    if svc_name is None:
        return http_response(404, 'Not Found', b'no such service', 'text/plain'), 'normal'
    try:
        prot, name, mtype, seqid = decode_call(body)
        module = SERVICES[svc_name]
        args = getattr(module, name + '_args')()
        args.read(prot)
        prot.readMessageEnd()
        left = len(body) - prot.trans._buffer.tell()
        entry['call'] = {'service': svc_name, 'name': name, 'type': mtype, 'seqid': seqid,
                         'args': to_json(args), 'bytesLeft': left}
    except Exception as e:  # a request the service cannot read
        entry['call'] = {'service': svc_name, 'error': repr(e)}
        x = TApplicationException(TApplicationException.PROTOCOL_ERROR, 'unreadable request')
        return http_response(200, 'OK', encode_message('', TMessageType.EXCEPTION, 0, x)), 'normal'
    plan = control.get().get('calls', {}).get(name, {})
    mode = plan.get('transport', 'normal')
    entry['mode'] = mode
    if mode == 'http500':
        entry['answer'] = 'http500'
        return http_response(500, 'Internal Server Error', b'stand-in failure', 'text/plain'), mode
    reply, answered = reply_for(svc_name, name, seqid, args, host)
    entry['answer'] = answered
    return http_response(200, 'OK', reply, chunked=(mode == 'chunked'),
                         length=(mode != 'noLength')), mode


def handle_get(entry, target):
    path, _, query = target.partition('?')
    if path != '/r':
        return http_response(404, 'Not Found', b'no such page', 'text/plain'), 'normal'
    info = check_metrics(query)
    entry['metrics'] = info
    status = int(control.get().get('metrics', 200)) if info['valid'] else 500
    reason = 'OK' if status == 200 else 'Internal Server Error'
    mode = control.get().get('metricsTransport', 'normal')
    entry['mode'] = mode
    return http_response(status, reason, b'', 'text/plain'), mode


# Streams that never make a whole reply: bounded in bytes and time, so that
# a peer that reads without end still ends the test.
STREAM_MAX_BYTES = 8 * 1024 * 1024 * 1024
STREAM_MAX_SECONDS = 120


def hostile_stream(conn, mode, response, local, host):
    """Sends an endless body, an endless header or a trickled reply until
    the peer leaves, and records how much it took."""
    start = time.time()
    sent = 0
    ctl = control.get()
    try:
        if mode == 'endlessChunked':
            conn.sendall(b'HTTP/1.1 200 OK\r\nContent-Type: application/x-thrift\r\n'
                         b'Transfer-Encoding: chunked\r\n\r\n')
            chunk = b'%x\r\n' % 65536 + bytes(65536) + b'\r\n'
            while sent < STREAM_MAX_BYTES and time.time() - start < STREAM_MAX_SECONDS:
                conn.sendall(chunk)
                sent += len(chunk)
        elif mode == 'headerFlood':
            conn.sendall(b'HTTP/1.1 200 OK\r\n')
            line = b'X-Flood: ' + b'a' * 1000 + b'\r\n'
            block = line * 64
            while sent < STREAM_MAX_BYTES and time.time() - start < STREAM_MAX_SECONDS:
                conn.sendall(block)
                sent += len(block)
        elif mode == 'trickle':
            delay = float(ctl.get('trickleDelay', 0.5))
            for i in range(len(response)):
                if time.time() - start > STREAM_MAX_SECONDS:
                    break
                conn.sendall(response[i:i + 1])
                sent += 1
                time.sleep(delay)
    except (OSError, ssl.SSLError):
        pass
    recorder.write({'kind': 'stream', 'mode': mode, 'bytes': sent, 'seconds': time.time() - start,
                    'local': '%s:%d' % local, 'host': host})


def reset_connection(conn):
    """Closes with a reset instead of an orderly end."""
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))


def serve_connection(conn, peer, local, host, tls):
    pending = [b'']
    try:
        while True:
            try:
                line, headers, body, raw = read_request(conn, pending)
            except (Closed, ConnectionError, ssl.SSLError, OSError):
                return
            method, _, rest = line.partition(' ')
            target = rest.rsplit(' ', 1)[0]
            entry = {'kind': 'request', 'local': '%s:%d' % local, 'host': host, 'tls': tls,
                     'requestLine': line, 'method': method, 'target': target, 'headers': headers,
                     'rawHeader': raw, 'bodyLength': len(body), 'bodyHex': body.hex()}
            if method == 'POST':
                response, mode = handle_post(entry, target, body, host)
            elif method == 'GET':
                response, mode = handle_get(entry, target)
            else:
                response, mode = http_response(405, 'Method Not Allowed', b'', 'text/plain'), 'normal'
            recorder.write(entry)
            if mode in ('endlessChunked', 'headerFlood', 'trickle'):
                hostile_stream(conn, mode, response, local, host)
                return
            if mode == 'reset':
                reset_connection(conn)
                return
            if mode == 'silence':
                # Keep the connection open and say nothing until the peer leaves.
                while conn.recv(65536):
                    pass
                return
            if mode == 'split':
                cut = max(1, len(response) // 2)
                conn.sendall(response[:cut])
                time.sleep(float(control.get().get('splitDelay', 2.0)))
                conn.sendall(response[cut:])
            else:
                conn.sendall(response)
            if mode in ('close', 'noLength'):
                return
    finally:
        try:
            conn.close()
        except OSError:
            pass


# ---------------------------------------------------------------------------
# TLS

def tls_context(host):
    """The server context for one connection, by the control's TLS mode."""
    mode = control.get().get('tls', 'good')
    files = {
        'good': ('good-%s' % host),
        'expired': ('expired-%s' % host),
        'selfSigned': ('self-%s' % host),
        'wrongName': 'wrongname',
    }
    base = os.path.join(opts.certs, files[mode])
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(base + '.pem', base + '.key')
    return ctx, mode


def serve_tls(raw, peer, local, host):
    raw.settimeout(30)
    ctx, mode = tls_context(host)
    try:
        conn = ctx.wrap_socket(raw, server_side=True)
    except (ssl.SSLError, OSError) as e:
        recorder.write({'kind': 'tlsFailed', 'local': '%s:%d' % local, 'host': host,
                        'certificate': mode, 'reason': str(e)})
        raw.close()
        return
    conn.settimeout(None)
    recorder.write({'kind': 'tlsConnection', 'local': '%s:%d' % local, 'host': host,
                    'certificate': mode, 'version': conn.version()})
    serve_connection(conn, peer, local, host, True)


def serve_plain(conn, peer, local, host):
    recorder.write({'kind': 'connection', 'local': '%s:%d' % local, 'host': host})
    serve_connection(conn, peer, local, host, False)


# ---------------------------------------------------------------------------
# Listeners

def parse_listen(items):
    out = []
    for item in items:
        address, _, host = item.partition('=')
        out.append((address, host or address))
    return out


def open_listener(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    s.listen(64)
    s.setblocking(False)
    return s


def main():
    listens = parse_listen(opts.listen)
    selector = selectors.DefaultSelector()
    open_sockets = {}  # (address, port) -> socket

    def apply():
        down = set(control.get().get('down', []))
        for address, host in listens:
            for port, tls in ((opts.http_port, False), (opts.https_port, True)):
                key = (address, port)
                wanted = address not in down and port > 0 and (not tls or opts.certs)
                if wanted and key not in open_sockets:
                    s = open_listener(address, port)
                    open_sockets[key] = s
                    selector.register(s, selectors.EVENT_READ, (address, port, host, tls))
                elif not wanted and key in open_sockets:
                    s = open_sockets.pop(key)
                    selector.unregister(s)
                    s.close()
        control.acknowledge()

    apply()
    applied = control.stamp
    if opts.ready:
        with open(opts.ready, 'w') as f:
            f.write('%d\n' % os.getpid())
    while True:
        for key, _ in selector.select(timeout=0.05):
            address, port, host, tls = key.data
            try:
                conn, peer = key.fileobj.accept()
            except BlockingIOError:
                continue
            conn.setblocking(True)
            target = serve_tls if tls else serve_plain
            threading.Thread(target=target, args=(conn, peer, (address, port), host),
                             daemon=True).start()
        control.reload()
        if control.stamp != applied:
            applied = control.stamp
            apply()


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        pass

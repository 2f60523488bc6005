#!/usr/bin/env python3
"""The Python half of the peer check, on Apache Thrift's own Python library.

Fills every record and call record by the rule the C++ side uses, compares
its bytes with the C++ dump, decodes the C++ bytes and compares them with its
own fill, and writes its bytes for the C++ side to check.
"""
import os
import subprocess
import sys
import tempfile

tool, genpy = sys.argv[1], sys.argv[2]
sys.path.insert(0, genpy)

from thrift.Thrift import TException, TMessageType, TType  # noqa: E402
from thrift.protocol import TBinaryProtocol  # noqa: E402
from thrift.transport import TTransport  # noqa: E402

from juma_test import NoteStore, UserStore, ttypes  # noqa: E402


def field_seed(salt, fid):
    return (salt * 37 + fid) % 10007


def element_seed(seed, k):
    return (seed * 7 + k) % 10007


def value(ttype, args, s):
    if ttype == TType.BOOL:
        return s % 2 == 1
    if ttype == TType.I16:
        return s - 5000
    if ttype == TType.I32:
        return s * 100003 - 500000000
    if ttype == TType.I64:
        return s * 10000000000 + 1
    if ttype == TType.DOUBLE:
        return s + 0.25
    if ttype == TType.STRING:
        if args == 'BINARY':
            return bytes([s % 256, 0, 255, (s // 256) % 256])
        return 'v%d' % s
    if ttype == TType.STRUCT:
        return fill(args[0], s)
    if ttype == TType.LIST:
        return [value(args[0], args[1], element_seed(s, k)) for k in (1, 2)]
    if ttype == TType.SET:
        # Written in the order given: ascending, as the C++ side writes sets.
        return sorted(value(args[0], args[1], element_seed(s, k)) for k in (1, 2))
    if ttype == TType.MAP:
        pairs = [(value(args[0], args[1], element_seed(s, k)),
                  value(args[2], args[3], element_seed(s, k + 2))) for k in (1, 2)]
        return dict(sorted(pairs))
    raise ValueError('type %d' % ttype)


def fields_of(cls):
    return [f for f in cls.thrift_spec if f is not None]


def fill(cls, salt, only=None):
    kwargs = {}
    for fid, ttype, name, args, _ in fields_of(cls):
        if only is None or name == only:
            kwargs[name] = value(ttype, args, field_seed(salt, fid))
    return cls(**kwargs)


def norm(v, ttype, args):
    """A plain, comparable form (sets sorted, records as dicts)."""
    if v is None:
        return None
    if ttype == TType.STRUCT:
        return {name: norm(getattr(v, name), t, a) for _, t, name, a, _ in fields_of(args[0])}
    if ttype == TType.LIST:
        return [norm(e, args[0], args[1]) for e in v]
    if ttype == TType.SET:
        return sorted(norm(e, args[0], args[1]) for e in v)
    if ttype == TType.MAP:
        return sorted((norm(k, args[0], args[1]), norm(x, args[2], args[3])) for k, x in v.items())
    return v


def encode(obj):
    buf = TTransport.TMemoryBuffer()
    obj.write(TBinaryProtocol.TBinaryProtocol(buf))
    return buf.getvalue()


def decode(cls, data):
    buf = TTransport.TMemoryBuffer(data)
    prot = TBinaryProtocol.TBinaryProtocol(buf)
    if issubclass(cls, TException):
        obj = cls.read(prot)
    else:
        obj = cls()
        obj.read(prot)
    if buf.cstringio_buf.read(1):
        raise ValueError('bytes left over')
    return obj


def cases():
    """(file name, class, filled object) for every record and call record."""
    out = []
    records = [c for c in vars(ttypes).values()
               if isinstance(c, type) and c.__module__ == ttypes.__name__ and hasattr(c, 'thrift_spec')]
    for cls in records:
        out.append(('rec.%s.bin' % cls.__name__, cls, fill(cls, 1)))
    for svc_name, svc in (('UserStore', UserStore), ('NoteStore', NoteStore)):
        calls = [m for m in vars(svc.Iface) if not m.startswith('_')]
        for call in calls:
            args = getattr(svc, call + '_args')
            out.append(('call.%s.%s.args.bin' % (svc_name, call), args, fill(args, 1)))
            result = getattr(svc, call + '_result')
            for _, _, name, _, _ in fields_of(result):
                out.append(('call.%s.%s.%s.bin' % (svc_name, call, name), result, fill(result, 1, only=name)))
    return out


def client_cases():
    """(request file, service module, call, args class) for every call, and
    (reply file, message bytes) for every reply outcome the client reads."""
    requests, replies = [], []
    for svc_name, svc in (('UserStore', UserStore), ('NoteStore', NoteStore)):
        for call in [m for m in vars(svc.Iface) if not m.startswith('_')]:
            requests.append(('client.%s.%s.request.bin' % (svc_name, call), call,
                             getattr(svc, call + '_args')))
            result = getattr(svc, call + '_result')
            for _, _, name, _, _ in fields_of(result):
                buf = TTransport.TMemoryBuffer()
                prot = TBinaryProtocol.TBinaryProtocol(buf)
                # Any sequence id: a reply is matched by its name alone.
                prot.writeMessageBegin(call, TMessageType.REPLY, 41)
                fill(result, 1, only=name).write(prot)
                prot.writeMessageEnd()
                replies.append(('client.%s.%s.%s.bin' % (svc_name, call, name), buf.getvalue()))
    return requests, replies


def check_request(path, call, args_cls):
    """The client's request: the call's name, T_CALL, sequence id 0, and every
    argument as the fill gives it."""
    with open(path, 'rb') as f:
        data = f.read()
    buf = TTransport.TMemoryBuffer(data)
    prot = TBinaryProtocol.TBinaryProtocol(buf, strictRead=True)
    name, mtype, seqid = prot.readMessageBegin()
    if (name, mtype, seqid) != (call, TMessageType.CALL, 0):
        print('request head differs: %s %r' % (path, (name, mtype, seqid)))
        return False
    got = args_cls()
    got.read(prot)
    prot.readMessageEnd()
    if buf.cstringio_buf.read(1):
        print('bytes left over: %s' % path)
        return False
    shape = [args_cls, args_cls.thrift_spec]
    if norm(got, TType.STRUCT, shape) != norm(fill(args_cls, 1), TType.STRUCT, shape):
        print('request decoded differently: %s' % path)
        return False
    return True


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        cpp_dir = os.path.join(work, 'cpp')
        py_dir = os.path.join(work, 'py')
        os.mkdir(cpp_dir)
        os.mkdir(py_dir)
        subprocess.run([tool, 'dump', cpp_dir], check=True)
        all_cases = cases()
        requests, replies = client_cases()
        expected = {name for name, _, _ in all_cases} | {name for name, _, _ in requests}
        dumped = set(os.listdir(cpp_dir))
        for name in sorted(expected ^ dumped):
            print('only on one side: %s' % name)
            failures += 1
        for name, cls, obj in all_cases:
            mine = encode(obj)
            with open(os.path.join(py_dir, name), 'wb') as f:
                f.write(mine)
            path = os.path.join(cpp_dir, name)
            if not os.path.exists(path):
                continue
            with open(path, 'rb') as f:
                theirs = f.read()
            if mine != theirs:
                print('bytes differ: %s\n  python %s\n  c++    %s' % (name, mine.hex(), theirs.hex()))
                failures += 1
                continue
            shape = [cls, cls.thrift_spec]
            if norm(decode(cls, theirs), TType.STRUCT, shape) != norm(obj, TType.STRUCT, shape):
                print('decoded differently: %s' % name)
                failures += 1
        for name, call, args_cls in requests:
            path = os.path.join(cpp_dir, name)
            if not os.path.exists(path):
                print('no client request: %s' % name)
                failures += 1
            elif not check_request(path, call, args_cls):
                failures += 1
        for name, data in replies:
            with open(os.path.join(py_dir, name), 'wb') as f:
                f.write(data)
        print('compared %d files, %d failures' % (len(all_cases) + len(requests), failures))
        if subprocess.run([tool, 'check', py_dir]).returncode != 0:
            failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

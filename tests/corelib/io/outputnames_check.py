#!/usr/bin/env python3
"""Every program that writes a named output treats the name alike.

A name that reaches a file of somebody else's (a symbolic link, a FIFO,
/dev/stdout or /dev/fd/N standing for the caller's redirection) is written
through, never replaced behind the caller's back; a failed run removes only
an output the run created itself.

Usage: outputnames_check.py NAME=PROGRAM... (cobble, reflgen, respack,
formgen, tscollect, tscompile, tsconvert)."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

FORM = b'<?xml version="1.0"?>\n<ui version="4.0"><class>Form</class>' \
       b'<widget class="ZvWidget" name="Form"/></ui>\n'
HEADER = b'#include <VelaCore/zvobject.h>\nclass Greeter : public ZvObject\n{\n    ZV_OBJECT\n' \
         b'public:\n    void greet();\n};\n'
COLLECTION = b'<!DOCTYPE RESPACK>\n<RESPACK version="1.0"><zvresource prefix="/p">' \
             b'<file>a.txt</file></zvresource></RESPACK>\n'
CATALOG = b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="de">\n' \
          b'<context>\n    <name>C</name>\n    <message>\n        <source>Hello</source>\n' \
          b'        <translation>Hallo</translation>\n    </message>\n</context>\n</TS>\n'
SOURCE = b'void f() { ZvCoreApplication::translate("C", "Hello"); }\n'
PROJECT = b'TEMPLATE = aux\n'


class Program:
    """How one program is run: its inputs, a run that succeeds and one
    that fails on bad input, each writing to the output name given."""

    def __init__(self, name, path, files, good, bad, reads_output=False):
        self.name = name
        self.path = path
        self.files = files
        self.good = good
        self.bad = bad
        # tscollect reads the catalog it updates: a FIFO or the shell's
        # standard output is no catalog to update.
        self.reads_output = reads_output


def programs(paths):
    table = [
        Program('formgen', paths['formgen'], {'good.ui': FORM, 'bad.ui': b'<ui><bad>\n'},
                lambda out: ['-o', out, 'good.ui'], lambda out: ['-o', out, 'bad.ui']),
        Program('reflgen', paths['reflgen'], {'good.h': HEADER, 'bad.h': b'class A : public ZvObject\n{\n ZV_OBJECT\n'},
                lambda out: ['-o', out, 'good.h'], lambda out: ['-o', out, 'bad.h']),
        Program('respack', paths['respack'],
                {'good.zvrc': COLLECTION, 'bad.zvrc': b'<RESPACK><zvresource>\n', 'a.txt': b'a\n'},
                lambda out: ['-o', out, 'good.zvrc'], lambda out: ['-o', out, 'bad.zvrc']),
        Program('tscompile', paths['tscompile'], {'good.ts': CATALOG, 'bad.ts': b'<TS><context>\n'},
                lambda out: ['-silent', 'good.ts', '-zvm', out], lambda out: ['-silent', 'bad.ts', '-zvm', out]),
        Program('tsconvert', paths['tsconvert'], {'good.ts': CATALOG, 'bad.ts': b'<TS><context>\n'},
                lambda out: ['good.ts', '-of', 'po', '-o', out], lambda out: ['bad.ts', '-of', 'po', '-o', out]),
        Program('tscollect', paths['tscollect'], {'src.cpp': SOURCE, 'good.ts': CATALOG, 'bad.ts': b'<TS><context>\n'},
                lambda out: ['-silent', 'src.cpp', '-ts', out], lambda out: ['-silent', 'src.cpp', '-ts', out],
                reads_output=True),
        Program('cobble', paths['cobble'], {'good.pro': PROJECT, 'bad.pro': b'error(broken)\n'},
                lambda out: ['-o', out, 'good.pro'], lambda out: ['-o', out, 'bad.pro']),
    ]
    return [p for p in table if p.name in paths]


failures = []


def check(condition, program, case, what):
    if not condition:
        failures.append('%s, %s: %s' % (program.name, case, what))


def run(program, args, cwd, timeout=60, **kw):
    return subprocess.run([program.path] + args, cwd=cwd, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=timeout, **kw)


def run_on_descriptor_7(program, work, path, flags):
    """The good run with -o /dev/fd/7, descriptor 7 being path opened with flags."""
    fd = os.open(path, flags)
    os.dup2(fd, 7)
    os.close(fd)
    try:
        return run(program, program.good('/dev/fd/7'), work, stdout=subprocess.DEVNULL, pass_fds=(7,))
    finally:
        os.close(7)


def fresh(program, base):
    work = tempfile.mkdtemp(prefix=program.name + '.', dir=base)
    for name, data in program.files.items():
        with open(os.path.join(work, name), 'wb') as f:
            f.write(data)
    return work


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def reference(program, work, name):
    """What the good run writes to a plain new file in work, as it would
    read had the output been called name (some outputs name themselves).
    A descriptor name's reference is what the run writes to a pipe there."""
    if name == '/dev/stdout':
        result = run(program, program.good(name), work, stdout=subprocess.PIPE)
        return result.stdout if result.returncode == 0 else None
    if name.startswith('/dev/fd/'):
        number = int(name[len('/dev/fd/'):])
        read_end, write_end = os.pipe()
        os.dup2(write_end, number)
        os.close(write_end)
        chunks = []
        drain = threading.Thread(target=lambda: chunks.append(os.read(read_end, 1 << 24)), daemon=True)
        drain.start()
        try:
            result = run(program, program.good(name), work, stdout=subprocess.DEVNULL, pass_fds=(number,))
        finally:
            os.close(number)
        drain.join(10)
        data = b''
        while chunks and chunks[-1]:
            data += chunks.pop()
            chunks.append(os.read(read_end, 1 << 24))
        os.close(read_end)
        return data if result.returncode == 0 else None
    out = 'plain.ts' if program.reads_output else 'plain.out'
    result = run(program, program.good(out), work, stdout=subprocess.DEVNULL)
    if result.returncode != 0:
        failures.append('%s: the good run fails (%d): %s' % (program.name, result.returncode, result.stderr.decode()))
        return None
    data = read(os.path.join(work, out))
    os.unlink(os.path.join(work, out))
    return data.replace(out.encode(), name.encode())


def matches(got, expected, work, name):
    """got is the output expected, but for the lines that name the output or
    its directory (a header guard, a makefile's own name and project)."""
    if got is None or expected is None:
        return False
    base = os.path.basename(name)
    guard = ''.join(c if c.isalnum() else '_' for c in base).upper()
    # (/proc/PID/fd: the directory a descriptor name resolves to.)
    forms = [f.encode() for f in (name, base, guard, work, '/proc/') if f]
    got_lines = got.split(b'\n')
    expected_lines = expected.split(b'\n')
    if len(got_lines) != len(expected_lines):
        return False
    return all(g == e or any(f in g for f in forms) for g, e in zip(got_lines, expected_lines))


def catalog_name(program, name):
    # tscollect picks the catalog's format by its extension.
    return name + '.ts' if program.reads_output else name


def check_program(program, base):
    if reference(program, fresh(program, base), 'plain') is None:
        return
    suffix = '.ts' if program.reads_output else ''
    bad_input_of_link = b'precious, no catalog\n' if program.reads_output else b'precious\n'

    # A failed run through a link to a file: neither the link nor the file goes.
    work = fresh(program, base)
    with open(os.path.join(work, 'p.txt'), 'wb') as f:
        f.write(bad_input_of_link)
    link = catalog_name(program, 'link')
    os.symlink('p.txt', os.path.join(work, link))
    result = run(program, program.bad(link), work, stdout=subprocess.DEVNULL)
    check(result.returncode != 0, program, 'failed run through a link', 'status 0')
    check(os.path.islink(os.path.join(work, link)), program, 'failed run through a link', 'the link is gone')
    check(os.path.exists(os.path.join(work, 'p.txt')) and read(os.path.join(work, 'p.txt')) == bad_input_of_link,
          program, 'failed run through a link', 'the file it names was removed or changed')

    # A good run through a link to a file: the file is replaced, the link stays.
    work = fresh(program, base)
    target = catalog_name(program, 'target')
    with open(os.path.join(work, target), 'wb') as f:
        f.write(CATALOG if program.reads_output else b'old\n')
    os.symlink(target, os.path.join(work, link))
    expected = reference(program, work, link)
    result = run(program, program.good(link), work, stdout=subprocess.DEVNULL)
    check(result.returncode == 0, program, 'run through a link', 'status %d' % result.returncode)
    check(os.path.islink(os.path.join(work, link)), program, 'run through a link', 'the link was replaced')
    if not program.reads_output:
        check(matches(read(os.path.join(work, target)), expected, work, link), program, 'run through a link',
              'the file it names does not hold the output')

    # A failed run that made its output removes it; one that found a file
    # there leaves that file as it was.
    work = fresh(program, base)
    new = catalog_name(program, 'new')
    if not program.reads_output:
        result = run(program, program.bad(new), work, stdout=subprocess.DEVNULL)
        check(result.returncode != 0, program, 'failed run to a new name', 'status 0')
        check(not os.path.lexists(os.path.join(work, new)), program, 'failed run to a new name',
              'the output it made is left behind')
        old = os.path.join(work, 'old.out')
        with open(old, 'wb') as f:
            f.write(b'old output\n')
        result = run(program, program.bad('old.out'), work, stdout=subprocess.DEVNULL)
        check(result.returncode != 0, program, 'failed run over a file', 'status 0')
        check(os.path.exists(old) and read(old) == b'old output\n', program, 'failed run over a file',
              'the file that was there was removed or changed')

    if program.reads_output:
        return

    # Standard output named as the output, redirected with > and >>: what
    # the shell wrote before and after stays.
    for mode, flags in (('>', os.O_WRONLY | os.O_CREAT | os.O_TRUNC), ('>>', os.O_WRONLY | os.O_CREAT | os.O_APPEND)):
        for good in (True, False):
            case = '%s run to /dev/stdout %s' % ('good' if good else 'failed', mode)
            work = fresh(program, base)
            shell_file = os.path.join(work, 'all.h')
            with open(shell_file, 'wb') as f:
                f.write(b'keep\n')
            fd = os.open(shell_file, flags)
            os.write(fd, b'// head\n')
            expected = reference(program, work, '/dev/stdout')
            args = program.good('/dev/stdout') if good else program.bad('/dev/stdout')
            result = run(program, args, work, stdout=fd)
            os.write(fd, b'// foot\n')
            os.close(fd)
            before = b'keep\n' if mode == '>>' else b''
            check((result.returncode == 0) == good, program, case, 'status %d' % result.returncode)
            check(os.path.exists(shell_file), program, case, "the shell's file was removed")
            if os.path.exists(shell_file):
                got = read(shell_file)
                framed = got.startswith(before + b'// head\n') and got.endswith(b'// foot\n')
                inner = got[len(before + b'// head\n'):-len(b'// foot\n')] if framed else None
                check(framed and (matches(inner, expected, work, '/dev/stdout') if good else inner == b''),
                      program, case, 'the file holds %r' % got[:300])

    # /dev/fd/N for a descriptor opened to append.
    work = fresh(program, base)
    shell_file = os.path.join(work, 'fd.out')
    with open(shell_file, 'wb') as f:
        f.write(b'first\n')
    expected = reference(program, work, '/dev/fd/7')
    result = run_on_descriptor_7(program, work, shell_file, os.O_WRONLY | os.O_APPEND)
    check(result.returncode == 0, program, '/dev/fd/7', 'status %d' % result.returncode)
    got = read(shell_file)
    check(got.startswith(b'first\n') and matches(got[len(b'first\n'):], expected, work, '/dev/fd/7'), program,
          '/dev/fd/7', 'the file holds %r' % got[:300])

    # A write that fails through a descriptor (a full device): reported,
    # and nothing removed.
    work = fresh(program, base)
    result = run_on_descriptor_7(program, work, '/dev/full', os.O_WRONLY)
    check(result.returncode != 0, program, 'full device', 'a failed write reported as success')

    # A FIFO: its reader gets the whole output, and a failed run leaves it.
    for good in (True, False):
        case = '%s run to a FIFO' % ('good' if good else 'failed')
        work = fresh(program, base)
        fifo = os.path.join(work, 'fifo')
        expected = reference(program, work, 'fifo')
        os.mkfifo(fifo)
        got = []

        def reader():
            with open(fifo, 'rb') as f:
                got.append(f.read())
            # A second open: a probe that closed early would have handed the
            # first reader an end of file; this one takes what came after.
            if good and not matches(got[0], expected, work, 'fifo'):
                with open(fifo, 'rb') as f:
                    got.append(f.read())

        thread = threading.Thread(target=reader, daemon=True)
        thread.start()
        args = program.good('fifo') if good else program.bad('fifo')
        try:
            result = run(program, args, work, stdout=subprocess.DEVNULL, timeout=20)
        except subprocess.TimeoutExpired:
            check(False, program, case, 'the run hangs')
            # Free the reader (and the program, killed by run).
            with open(fifo, 'wb'):
                pass
            continue
        if not good and thread.is_alive():
            # No output: the reader is let go by a writer of no bytes.
            with open(fifo, 'wb'):
                pass
        thread.join(10)
        check((result.returncode == 0) == good, program, case, 'status %d' % result.returncode)
        check(os.path.exists(fifo), program, case, 'the FIFO was removed')
        if good:
            check(len(got) == 1 and matches(got[0], expected, work, 'fifo'), program, case,
                  'the reader got %r' % (got[:2],))


def main():
    paths = {}
    for argument in sys.argv[1:]:
        name, _, path = argument.partition('=')
        paths[name] = path
    base = tempfile.mkdtemp(prefix='outputnames.')
    try:
        for program in programs(paths):
            check_program(program, base)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

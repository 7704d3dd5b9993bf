#!/usr/bin/env python3
"""The parser's accept-or-reject decision against `node --check`.

Usage: nodecheck.py ZVMLPARSE NODE WORKDIR [FILE_LIST]

Scripts come from a generator over the script grammar (fixed seed), each
also in a broken form, and from the machine's JavaScript files (one path a
line in FILE_LIST). A disagreement passes only when the file uses something
the grammar lacks, found by one of the patterns below; any other one fails.
"""
import os
import random
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# What the grammar lacks, each with a pattern that finds it in a file.
LACKING = [
    ('optional chaining', r'\?\.[^\d]'),
    ('logical assignment', r'(\|\||&&|\?\?)='),
    ('class fields', r'^\s*static\s+#?[A-Za-z_$][\w$]*\s*[=;]|\bclass\b[^{;]*\{\s*#?[A-Za-z_$][\w$]*\s*[=;]'),
    ('numeric separators', r'\d_\d'),
    ('BigInt', r'\b\d+n\b'),
    ('#private', r'#[A-Za-z_$]'),
    ('top-level await', r'^\s*(\w+\s*=\s*)?await\b'),
    ('top-level return', r'^return\b|^\s*return\b'),
    ('module syntax', r'^\s*(import|export)\b|\bimport\s*\(|\bimport\.meta\b'),
    ('hashbang line', r'\A#!'),
    # Also lacking, beyond the list above: async functions, object spread and
    # rest, catch without a binding, the s regular-expression flag.
    ('async functions', r'\basync\b'),
    ('object spread or rest', r'\{\s*\.\.\.|,\s*\.\.\.[\w$]+\s*\}'),
    ('catch without binding', r'\bcatch\s*\{'),
    ('dotAll flag', r'/[gimuy]*s[gimuy]*\b'),
]


def lacking(text):
    found = []
    for name, pattern in LACKING:
        if re.search(pattern, text, re.M):
            found.append(name)
    return found


class Generator:
    """Random scripts over the statement and expression forms the grammar
    has; every one is valid JavaScript."""

    def __init__(self, seed):
        self.r = random.Random(seed)
        # (static is no name in the strict code of classes)
        self.declared = 0
        self.names = ['a', 'b', 'c', 'x', 'y', 'value', 'item', 'list', 'get', 'set', 'of', 'from']

    def name(self):
        return self.r.choice(self.names)

    def primary(self, d):
        c = self.r.randrange(14 if d < 3 else 6)
        if c == 0:
            return self.name()
        if c == 1:
            return str(self.r.randrange(1000))
        if c == 2:
            return self.r.choice(['"s"', "'t'", 'null', 'true', 'false', 'this', '1.5e3', '0x1f'])
        if c == 3:
            return '`a${%s}b`' % self.expr(d + 1)
        if c == 4:
            return '/a[b]+c/g'
        if c == 5:
            return '(%s)' % self.expr(d + 1)
        if c == 6:
            return '[%s]' % ', '.join(self.assign(d + 1) for _ in range(self.r.randrange(3)))
        if c == 7:
            return '{%s}' % ', '.join('%s: %s' % (self.r.choice(['p', '"q"', '1', 'default', 'if']), self.assign(d + 1))
                                      for _ in range(self.r.randrange(3)))
        if c == 8:
            return 'function %s(%s) { %s }' % (self.name(), self.params(), self.stmts(d + 1, 2, True))
        if c == 9:
            return '(%s) => %s' % (self.params(), self.assign(d + 1))
        if c == 10:
            # Parenthesised: after a block body a line end is needed before more.
            return '(%s => { %s })' % (self.name(), self.stmts(d + 1, 2, True))
        if c == 11:
            return 'new %s(%s)' % (self.name(), self.args(d))
        if c == 12:
            return 'class extends %s { m() { return 1 } static n() {} get g() { return 2 } }' % self.name()
        return 'function* () { yield %s }' % self.assign(d + 1)

    def params(self):
        names = self.r.sample(['p', 'q', 'r'], self.r.randrange(3))
        out = []
        for n in names:
            out.append(n + (' = 1' if self.r.random() < 0.2 else ''))
        if self.r.random() < 0.15:
            out.append('...rest')
        return ', '.join(out)

    def args(self, d):
        return ', '.join(self.assign(d + 1) for _ in range(self.r.randrange(3)))

    def member(self, d):
        e = self.primary(d)
        for _ in range(self.r.randrange(3)):
            c = self.r.randrange(4)
            if c == 0:
                e += '.' + self.r.choice(['m', 'default', 'class', 'length'])
            elif c == 1:
                e += '[%s]' % self.expr(d + 1)
            elif c == 2:
                e += '(%s)' % self.args(d)
            else:
                e += '`t`'
        return e

    def unary(self, d):
        e = self.member(d)
        c = self.r.randrange(8)
        if c == 0:
            return self.r.choice(['!', '-', '+', '~', 'typeof ', 'void ', 'delete ']) + e
        if c == 1:
            return self.r.choice(['++', '--']) + self.name()
        if c == 2:
            return self.name() + self.r.choice(['++', '--'])
        return e

    def binary(self, d):
        e = self.unary(d)
        for _ in range(self.r.randrange(3 if d < 3 else 1)):
            op = self.r.choice(['+', '-', '*', '/', '%', '**', '<<', '>>', '>>>', '<', '>', '<=', '>=', '==', '!=',
                                '===', '!==', '&', '|', '^', '&&', '||', 'instanceof', 'in'])
            rhs = self.unary(d)
            if op == '**':
                e = '(%s)' % e
            e = '%s %s %s' % (e, op, rhs)
        if self.r.random() < 0.1:
            e = '(%s) ?? %s' % (e, self.unary(d))
        return e

    def assign(self, d):
        c = self.r.randrange(6)
        if c == 0:
            return '%s %s %s' % (self.name(), self.r.choice(['=', '+=', '-=', '*=', '**=', '<<=', '|=']),
                                 self.assign(d + 1))
        if c == 1 and d < 4:
            return '%s ? %s : %s' % (self.binary(d), self.assign(d + 1), self.assign(d + 1))
        return self.binary(d)

    def expr(self, d):
        if d > 5:
            return self.name()
        e = self.assign(d)
        if self.r.random() < 0.1:
            e += ', ' + self.assign(d)
        return e

    def stmt(self, d, inFunction, nested=False):
        if d > 4:
            return self.name() + ';'
        c = self.r.randrange(16)
        e = lambda: self.expr(d + 1)
        if c == 0:
            return 'var %s = %s;' % (self.r.choice(['v', 'w']), e())
        if c == 1:
            # A fresh name: a lexical name may be declared once in a scope.
            self.declared += 1
            return '%s u%d = %s;' % (self.r.choice(['let', 'const']), self.declared, e())
        if c == 2:
            return 'if (%s) %s else %s' % (e(), self.stmt(d + 1, inFunction, True), self.stmt(d + 1, inFunction, True))
        if c == 3:
            return 'for (var i = 0; i < %s; i++) %s' % (e(), self.stmt(d + 1, inFunction, True))
        if c == 4:
            return 'for (const k of %s) { %s }' % (self.assign(d + 1), self.stmts(d + 1, 2, inFunction))
        if c == 5:
            return 'while (%s) { break; }' % e()
        if c == 6:
            return 'do { continue; } while (%s)' % e()
        if c == 7:
            return 'switch (%s) { case 1: %s default: break; }' % (e(), self.stmt(d + 1, inFunction))
        if c == 8:
            return 'try { %s } catch (err) { } finally { }' % self.stmts(d + 1, 2, inFunction)
        # Declarations stand only in statement lists.
        if c == 9 and not nested:
            return 'function %s(%s) { %s }' % (self.name(), self.params(), self.stmts(d + 1, 3, True))
        if c == 10 and inFunction:
            return 'return %s;' % e()
        if c == 11:
            return 'label: for (;;) { break label; }'
        if c == 12 and not nested:
            return 'class %s { constructor() { this.x = 1 } m(a) { return a } }' % self.name().upper()
        if c == 13:
            return 'throw %s;' % e()
        if c == 14:
            return '{ %s }' % self.stmts(d + 1, 2, inFunction)
        return e() + (';' if self.r.random() < 0.7 else '\n')

    def stmts(self, d, count, inFunction):
        return '\n'.join(self.stmt(d, inFunction) for _ in range(self.r.randrange(count + 1)))

    def script(self):
        return self.stmts(0, 8, False) + '\n'

    def broken(self, text):
        # Drop or double one closing or separating token.
        spots = [m.start() for m in re.finditer(r'[)\]}:,]', text)]
        if not spots:
            return text + ' )'
        at = self.r.choice(spots)
        return text[:at] + text[at + 1:] if self.r.random() < 0.5 else text[:at] + text[at] * 2 + text[at + 1:]


def main():
    zvmlparse, node, work = sys.argv[1:4]
    files = []
    gen_dir = os.path.join(work, 'generated')
    os.makedirs(gen_dir, exist_ok=True)
    g = Generator(5158)
    for i in range(300):
        text = g.script()
        for suffix, body in (('', text), ('-broken', g.broken(text))):
            path = os.path.join(gen_dir, '%03d%s.js' % (i, suffix))
            with open(path, 'w') as f:
                f.write(body)
            files.append(path)
    if len(sys.argv) > 4:
        with open(sys.argv[4]) as f:
            files += [line.strip() for line in f if line.strip()]

    def judge(path):
        ours = subprocess.run([zvmlparse, path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        theirs = subprocess.run([node, '--check', path], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode == 0
        return path, ours, theirs

    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(judge, files))
    agree = 0
    explained = {}
    failures = []
    for path, ours, theirs in results:
        if ours == theirs:
            agree += 1
            continue
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            text = ''
        why = lacking(text) if theirs else []
        if why:
            explained[why[0]] = explained.get(why[0], 0) + 1
        else:
            failures.append('%s: ours %s, node %s' % (path, 'accepts' if ours else 'rejects',
                                                      'accepts' if theirs else 'rejects'))
    print('%d files, %d agree; explained by what the grammar lacks: %s' % (len(results), agree, explained))
    for line in failures:
        print('FAIL ' + line)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

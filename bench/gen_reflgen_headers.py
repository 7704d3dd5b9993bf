#!/usr/bin/env python3
"""Writes guarded C++ headers for the reflgen benchmark: macros (object-like,
function-like, pasting, stringifying, variadic), #if/#elif chains over them,
and includes of earlier headers, plus all.h that includes every header.

Usage: gen_reflgen_headers.py DIR [COUNT [BYTES_PER_HEADER]]
(defaults: 2000 headers of about 25,000 bytes, about 50 MB in all)."""
import os
import sys


def header(n, size):
    lines = ['#ifndef GEN_H%d_H' % n, '#define GEN_H%d_H' % n]
    # The previous header of the same ten, and one far back: a run over one
    # header reads a few dozen.
    deps = set()
    if n % 10:
        deps.add(n - 1)
    if n >= 16:
        deps.add(n // 16)
    for dep in sorted(deps):
        lines.append('#include "h%d.h"' % dep)
    lines += [
        '#define GEN_%d_VALUE (%d * 3 + 1)' % (n, n),
        '#define GEN_%d_CAT(a, b) a##b' % n,
        '#define GEN_%d_STR(x) #x' % n,
        '#define GEN_%d_CALL(f, ...) f(__VA_ARGS__)' % n,
        '#if GEN_%d_VALUE %% 2 == 0' % n,
        '#  define GEN_%d_KIND 2' % n,
        '#elif defined(GEN_%s_VALUE) && GEN_%s_VALUE > 10' % ((n - 1 if n else 'NONE',) * 2),
        '#  define GEN_%d_KIND 1' % n,
        '#else',
        '#  define GEN_%d_KIND 0' % n,
        '#endif',
        '',
        '/* Header %d of the generated set. */' % n,
        'namespace gen_%d {' % n,
        'long add(long a, long b, int c);',
    ]
    k = 0
    body = []
    total = sum(len(l) + 1 for l in lines)
    while total < size:
        block = [
            '// item %d' % k,
            'struct Item%d_%d' % (n, k),
            '{',
            '    int GEN_%d_CAT(field, %d) = GEN_%d_VALUE + %d;' % (n, k, n, k),
            '    const char *name = GEN_%d_STR(item %d) " of " GEN_%d_STR(gen_%d);' % (n, k, n, n),
            '    long sum(long a, long b) const { return GEN_%d_CALL(add, a, b, %d); }' % (n, k),
            '#if GEN_%d_KIND == 2 || (%d & 1)' % (n, k),
            '    unsigned long wide = 0x%XUL;' % (n * 131 + k),
            '#elif GEN_%d_KIND == 1' % n,
            '    double ratio = %d.5e-1;' % k,
            '#else',
            "    char tag = 'x';",
            '#endif',
            '};',
        ]
        body += block
        total += sum(len(l) + 1 for l in block)
        k += 1
    lines += body
    lines += ['} // namespace gen_%d' % n, '#endif // GEN_H%d_H' % n, '']
    return '\n'.join(lines)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 25000
    os.makedirs(out, exist_ok=True)
    for n in range(count):
        with open(os.path.join(out, 'h%d.h' % n), 'w', newline='\n') as f:
            f.write(header(n, size))
    with open(os.path.join(out, 'all.h'), 'w', newline='\n') as f:
        f.write(''.join('#include "h%d.h"\n' % n for n in range(count)))


if __name__ == '__main__':
    main()

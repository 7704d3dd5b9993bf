#!/usr/bin/env python3
"""Writes guarded C++ headers for the reflgen benchmark: macros (object-like,
function-like, pasting, stringifying, variadic), #if/#elif chains over them,
and includes of earlier headers, plus all.h that includes every header.

Usage: gen_reflgen_headers.py DIR [COUNT [BYTES_PER_HEADER]]
(defaults: 2000 headers of about 25,000 bytes, about 50 MB in all).

With --annotated as the first argument it writes COUNT headers (default
1000) of annotated classes instead: signals, slots, properties, enums and
marked nested namespaces, each header including prelude.h, which defines
the markers and base types that a compiler needs (and reflgen does not
read, as it defines ZV_REFLGEN_RUN)."""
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


PRELUDE = r"""#ifndef GEN_PRELUDE_H
#define GEN_PRELUDE_H
#ifndef ZV_REFLGEN_RUN
#define ZV_OBJECT
#define ZV_GADGET
#define ZV_NAMESPACE
#define ZV_PROPERTY(...)
#define ZV_ENUM(x)
#define ZV_ENUM_NS(x)
#define ZV_FLAG(x)
#define ZV_DECLARE_FLAGS(flags, e) typedef int flags;
#define ZV_CLASSINFO(name, value)
#define ZV_INVOKABLE
#define ZV_REVISION(n)
#define ZV_SIGNALS public
#define ZV_SLOTS
#endif
class ZvString
{
public:
    ZvString();
    ZvString(const char *);
};
class ZvObject
{
public:
    explicit ZvObject(ZvObject *parent = nullptr);
    virtual ~ZvObject();
};
#endif
"""


def annotated(n):
    lines = ['#ifndef GEN_A%d_H' % n, '#define GEN_A%d_H' % n, '#include "prelude.h"', '']
    lines += [
        'namespace gen%d {' % (n % 13),
        'namespace unit%d {' % n,
        'ZV_NAMESPACE',
        'enum class Phase { Idle, Running, Done };',
        'ZV_ENUM_NS(Phase)',
        '',
    ]
    for k in range(6):
        name = 'Model%d_%d' % (n, k)
        lines += [
            '// model %d of header %d' % (k, n),
            'class %s : public ZvObject' % name,
            '{',
            '    ZV_OBJECT',
            '    ZV_CLASSINFO("header", "%d")' % n,
            '    ZV_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)',
            '    ZV_PROPERTY(ZvString title READ title WRITE setTitle NOTIFY titleChanged)',
            '    ZV_PROPERTY(double ratio READ ratio CONSTANT)',
            '    ZV_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged REVISION 2)',
            'public:',
            '    enum Mode { Plain, Bold = 4, Italic, Underlined };',
            '    ZV_ENUM(Mode)',
            '    enum Option { NoOption = 0, Fast = 1, Safe = 2, Quiet = 4 };',
            '    ZV_DECLARE_FLAGS(Options, Option)',
            '    ZV_FLAG(Option)',
            '',
            '    ZV_INVOKABLE explicit %s(ZvObject *parent = nullptr);' % name,
            '    ~%s() override;' % name,
            '    int count() const { return m_count; }',
            '    ZvString title() const;',
            '    double ratio() const { return m_count * 0.5; }',
            '    Mode mode() const { return m_mode; }',
            '    ZV_INVOKABLE bool process(const ZvString &input, int steps = %d, bool strict = false);' % (k + 1),
            '    ZV_INVOKABLE ZV_REVISION(1) void clear();',
            '',
            'public ZV_SLOTS:',
            '    void setCount(int count);',
            '    void setTitle(const ZvString &title);',
            '    void setMode(Mode mode);',
            '    void reset(bool notify = true) { m_count = notify ? 0 : m_count; }',
            '',
            'ZV_SIGNALS:',
            '    void countChanged(int count);',
            '    void titleChanged(const ZvString &title);',
            '    void modeChanged(Mode mode);',
            '    void finished(int code, const ZvString &message = ZvString());',
            '',
            'private:',
            '    int m_count = %d;' % k,
            '    Mode m_mode = Plain;',
            '};',
            '',
        ]
    lines += [
        'struct Point%d' % n,
        '{',
        '    ZV_GADGET',
        '    ZV_PROPERTY(int x MEMBER x)',
        '    ZV_PROPERTY(int y MEMBER y)',
        '    int x = 0;',
        '    int y = 0;',
        '};',
        '} // namespace unit%d' % n,
        '} // namespace gen%d' % (n % 13),
        '#endif',
        '',
    ]
    return '\n'.join(lines)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == '--annotated':
        out = sys.argv[2]
        count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, 'prelude.h'), 'w', newline='\n') as f:
            f.write(PRELUDE)
        for n in range(count):
            with open(os.path.join(out, 'a%d.h' % n), 'w', newline='\n') as f:
                f.write(annotated(n))
        return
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

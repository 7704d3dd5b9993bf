#!/usr/bin/env python3
"""Writes annotated C++ headers for the reflgen benchmark: each a marked
object class and a gadget with class infos, enumerations and their
declarations, signals, slots and properties, over the stand-in framework
header <VelaCore/zvobject.h>; and tenthousand.h, one class with COUNT class
infos (10,000 strings and more).

Usage: gen_reflgen_annotated.py DIR [COUNT [CLASSES_PER_HEADER]]
(defaults: 1000 headers of 4 classes each)."""
import os
import sys


# For the compiler: the markers reflgen reads, as nothing (reflgen itself
# defines ZV_REFLGEN_RUN and sees them unexpanded).
MARKERS = '''#ifndef ANN_MARKERS_H
#define ANN_MARKERS_H
#include <VelaCore/zvobject.h>
#ifndef ZV_REFLGEN_RUN
#define ZV_CLASSINFO(name, value)
#define ZV_PROPERTY(...)
#define ZV_ENUM(x)
#define ZV_FLAG(x)
#define ZV_DECLARE_FLAGS(flags, e) typedef int flags;
#endif
#endif
'''


def header(n, classes):
    lines = ['#ifndef ANN_H%d_H' % n, '#define ANN_H%d_H' % n, '#include "markers.h"', '',
             'namespace ann_%d {' % n, '']
    for c in range(classes):
        name = 'Widget%d_%d' % (n, c)
        lines += [
            'class %s : public ZvObject' % name,
            '{',
            '    ZV_OBJECT',
            '    ZV_CLASSINFO("author", "generated %d/%d")' % (n, c),
            '    ZV_CLASSINFO("version", "%d.%d")' % (n, c),
            '    ZV_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)',
            '    ZV_PROPERTY(Mode mode READ mode WRITE setMode)',
            'public:',
            '    enum Mode { Off, On, Auto%d };' % c,
            '    ZV_ENUM(Mode)',
            '    enum Option { First = 1, Second = 2 };',
            '    ZV_DECLARE_FLAGS(Options, Option)',
            '    ZV_FLAG(Options)',
            '    int value() const { return m_value; }',
            '    Mode mode() const { return m_mode; }',
            '    void setMode(Mode m) { m_mode = m; }',
            'public slots:',
            '    void setValue(int v) { m_value = v; }',
            'signals:',
            '    void valueChanged(int value);',
            'private:',
            '    int m_value = 0;',
            '    Mode m_mode = Off;',
            '};',
            '',
            'struct Point%d_%d' % (n, c),
            '{',
            '    ZV_GADGET',
            '    ZV_CLASSINFO("kind", "point")',
            'public:',
            '    int x = 0;',
            '};',
            '',
        ]
    lines += ['} // namespace ann_%d' % n, '#endif', '']
    return '\n'.join(lines)


def strings_header(count):
    lines = ['#include "markers.h"', 'class Strings : public ZvObject', '{', '    ZV_OBJECT']
    for i in range(count):
        lines.append('    ZV_CLASSINFO("key%05d", "value %05d of the table")' % (i, i))
    lines += ['};', '']
    return '\n'.join(lines)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    classes = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    os.makedirs(out, exist_ok=True)
    for n in range(count):
        with open(os.path.join(out, 'a%d.h' % n), 'w', newline='\n') as f:
            f.write(header(n, classes))
    with open(os.path.join(out, 'tenthousand.h'), 'w', newline='\n') as f:
        f.write(strings_header(5000))
    with open(os.path.join(out, 'markers.h'), 'w', newline='\n') as f:
        f.write(MARKERS)


if __name__ == '__main__':
    main()

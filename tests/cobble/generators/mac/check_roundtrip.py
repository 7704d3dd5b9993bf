#!/usr/bin/env python3
"""Reads a property list of name = value entries and compares each with the
UTF-16 texts the writer was given (one line each: name and value in hex).

Usage: check_roundtrip.py PLIST EXPECTED. Exit 77 without the reader.
"""
import sys

try:
    import openstep_plist
except ImportError:
    sys.exit(77)


def text(hexed):
    return bytes.fromhex(hexed).decode('utf-16-le', 'surrogatepass') if hexed != '-' else ''


def main(plist, expected):
    with open(plist, encoding='utf-8') as f:
        data = openstep_plist.loads(f.read())
    wanted = {}
    with open(expected) as f:
        for line in f:
            name, value = line.split()
            wanted[text(name)] = text(value)
    if len(data) != len(wanted):
        print(f'{len(data)} entries read, {len(wanted)} written', file=sys.stderr)
        return 1
    for name, value in wanted.items():
        if data.get(name) != value:
            print(f'{name!r}: read {data.get(name)!r}, written {value!r}', file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))

#!/usr/bin/env python3
"""Writes generated JSON documents and the variables parseJson() is to make
of them, for the cobble library tests.

usage: jsonvariables.py OUTDIR COUNT

For each i: OUTDIR/doc<i>.json and OUTDIR/doc<i>.vars, the latter holding one
record per variable, "name" then each value, fields ended by \\x01 and
records by \\x00 (UTF-8). The prefix is "P"."""
import json
import random
import sys

# No U+0000 or U+0001 (the record marks) and nothing above the BMP, where
# code point and UTF-16 orders differ.
ALPHABET = ("abcxyz_ABC019 .-\"\\/\t\n\r\x02\x1f\x7f" "\u00e9\u00fc\u0100\u20ac\u4e2d\ufffd")


def text(rng, longest=8):
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, longest)))


def number(rng):
    kind = rng.randint(0, 3)
    if kind == 0:
        return rng.randint(-10**12, 10**12) or 1
    if kind == 1:
        return rng.randint(-1000, 1000) or 7
    if kind == 2:
        return rng.uniform(-1e6, 1e6) or 0.5
    return rng.choice([1e-9, 2.5e-7, 123456.5, 1234567.0, 1e21, -3.25e-5, 0.1])


def value(rng, depth):
    kind = rng.randint(0, 6 if depth < 4 else 4)
    if kind == 0:
        return rng.choice([True, False])
    if kind == 1:
        return None
    if kind == 2:
        return number(rng)
    if kind in (3, 4):
        return text(rng)
    if kind == 5:
        return [value(rng, depth + 1) for _ in range(rng.randint(0, 4))]
    obj = {}
    for _ in range(rng.randint(0, 4)):
        key = rng.choice(["_KEYS_", "0", "a.b", text(rng, 4) or "k"])
        obj[key] = value(rng, depth + 1)
    return obj


def utf16(key):
    return key.encode("utf-16-be")


def store(v, name, out):
    if v is True or v is False:
        out[name] = ["true" if v else "false"]
    elif v is None:
        pass
    elif isinstance(v, (int, float)):
        out[name] = ["%g" % v]
    elif isinstance(v, str):
        out[name] = [v]
    elif isinstance(v, list):
        keys = []
        for i, element in enumerate(v):
            keys.append(str(i))
            store(element, name + "." + str(i), out)
        out[name + "._KEYS_"] = keys
    else:
        keys = sorted(v.keys(), key=utf16)
        for key in keys:
            store(v[key], name + "." + key, out)
        out[name + "._KEYS_"] = keys


def main():
    outdir, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(20261227)
    for i in range(count):
        root = rng.choice([list, dict])
        doc = value(rng, 0)
        while not isinstance(doc, root):
            doc = value(rng, 0)
        out = {}
        store(doc, "P", out)
        with open("%s/doc%d.json" % (outdir, i), "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, ensure_ascii=rng.choice([True, False]), indent=rng.choice([None, 1, "\t"])))
        with open("%s/doc%d.vars" % (outdir, i), "wb") as f:
            for name in sorted(out):
                record = name + "\x01" + "".join(v + "\x01" for v in out[name]) + "\x00"
                f.write(record.encode("utf-8"))


main()

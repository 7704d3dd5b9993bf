#!/usr/bin/env python3
"""Generates canonical form documents from the records' transcription and checks
that the round-trip tool gives each back unchanged.

Usage: canonical_forms.py RECORDS_TXT FORMROUNDTRIP WORKDIR [COUNT] [SEED]

A canonical document holds members in declared order, attributes in declared
order and numbers in the writer's formats, so writing what was read must give
the same document: canonicalize(W(R(D))) == canonicalize(D). Texts carry markup
characters and non-ASCII letters. Exits 0 when every document comes back.
"""
import os
import random
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr


def parse(path):
    records, current = {}, None
    for raw in open(path, encoding="utf-8"):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "record":
            current = {"tag": words[2], "text": False, "after": False, "attrs": [], "elems": [], "kinds": []}
            records[words[1]] = current
        elif words[0] == "text":
            current["text"] = True
        elif words[0] == "textafter":
            current["after"] = True
        elif words[0] == "attr":
            current["attrs"].append((words[1], words[2]))
        elif words[0] == "elem":
            current["elems"].append((words[1], words[2], words[3]))
        elif words[0] == "kind":
            current["kinds"].append((words[4] if len(words) > 4 else words[2], words[3]))
    return records


WORDS = ["a", "t\tab\nline", "b&c", "<tag>", "x>y", "\u00e9t\u00e9", "\u4e2d\u6587", "q\"uote", "it's", "1 < 2", "\U0001F600"]


def text(rng):
    return "".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))


def value(rng, kind):
    if kind in ("string", "text"):
        return text(rng)
    if kind == "int":
        return str(rng.choice([0, 1, -5, 2147483647, -2147483648, rng.randint(-1000, 1000)]))
    if kind == "uint":
        return str(rng.choice([0, 4294967295, rng.randint(0, 100000)]))
    if kind == "longlong":
        return str(rng.choice([-9223372036854775808, 9223372036854775807, rng.randint(-10**12, 10**12)]))
    if kind == "ulonglong":
        return str(rng.choice([0, 18446744073709551615, rng.randint(0, 10**15)]))
    if kind == "double":
        return "%.15f" % rng.choice([0.0, 0.5, -3.75, 1234.0625, rng.randint(-100, 100) / 8])
    if kind == "float":
        return "%.8f" % rng.choice([0.0, 0.5, -2.25, rng.randint(-100, 100) / 4])
    if kind == "bool":
        return rng.choice(["true", "false"])
    raise ValueError(kind)


def element(rng, records, cls, name, depth):
    record = records[cls]
    out = ["<" + name]
    for attr, kind in record["attrs"]:
        if rng.random() < 0.6:
            out.append(" %s=%s" % (attr, quoteattr(value(rng, kind), {"\n": "&#10;", "\t": "&#9;", "\r": "&#13;"})))
    body = []
    if record["text"] and not record["after"] and rng.random() < 0.7:
        body.append(escape(text(rng)))
    for child, kind, count in record["elems"]:
        times = (rng.randint(0, 2) if count == "list" else int(rng.random() < 0.6))
        for _ in range(times):
            if kind.startswith("Dom"):
                if depth < 6:
                    body.append(element(rng, records, kind, child, depth + 1))
            else:
                body.append("<%s>%s</%s>" % (child, escape(value(rng, kind)), child))
    if record["kinds"] and rng.random() < 0.9:
        written, kind = rng.choice(record["kinds"])
        if kind.startswith("Dom"):
            if depth < 6:
                body.append(element(rng, records, kind, written, depth + 1))
        else:
            body.append("<%s>%s</%s>" % (written, escape(value(rng, kind)), written))
    if record["text"] and record["after"] and rng.random() < 0.7:
        body.append(escape(text(rng)))
    content = "".join(body)
    out.append("/>" if not content else ">" + content + "</" + name + ">")
    return "".join(out)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    records = parse(sys.argv[1])
    tool, work = sys.argv[2], sys.argv[3]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 200
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    os.makedirs(work, exist_ok=True)
    failures = 0
    for i in range(count):
        document = '<?xml version="1.0" encoding="UTF-8"?>\n' + element(rng, records, "DomUi", "ui", 0) + "\n"
        path = os.path.join(work, "form%03d.xml" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(document)
        run = subprocess.run([tool, path], capture_output=True)
        if run.returncode != 0:
            print("%s: the tool failed: %s" % (path, run.stderr.decode(errors="replace")))
            failures += 1
            continue
        if ET.canonicalize(run.stdout.decode("utf-8")) != ET.canonicalize(document):
            print("%s: written back differently" % path)
            failures += 1
    print("%d documents, %d differ" % (count, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

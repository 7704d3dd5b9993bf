#!/usr/bin/env python3
"""Writes a TS catalog of N messages (default 50000) for the catalog-format
benchmark: 500 contexts, locations, comments, plural and unfinished
messages, some escaped characters."""
import random
import sys


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    rnd = random.Random(5)
    words = ["open", "file", "save", "the", "document", "&", "<b>", "settings", "window", "close", "\u00e9t\u00e9"]
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", '<TS version="2.1" language="de_DE">']
    per = count // 500
    for c in range(500):
        lines.append("<context>")
        lines.append("    <name>Context%d</name>" % c)
        for m in range(per):
            raw = " ".join(rnd.choice(words) for _ in range(rnd.randint(1, 8)))
            text, upper = escape(raw), escape(raw.upper())
            plural = m % 17 == 0
            lines.append('    <message%s>' % (' numerus="yes"' if plural else ""))
            lines.append('        <location filename="src/file%d.cpp" line="%d"/>' % (c, m * 3 + 1))
            lines.append("        <source>%s %d</source>" % (text, m))
            if m % 5 == 0:
                lines.append("        <comment>comment %d</comment>" % m)
            kind = ' type="unfinished"' if m % 7 == 0 else ""
            if plural:
                lines.append("        <translation%s>" % kind)
                lines.append("            <numerusform>%s eins</numerusform>" % text)
                lines.append("            <numerusform>%s viele</numerusform>" % text)
                lines.append("        </translation>")
            else:
                lines.append("        <translation%s>%s</translation>" % (kind, upper))
            lines.append("    </message>")
        lines.append("</context>")
    lines.append("</TS>")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

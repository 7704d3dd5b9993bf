#!/usr/bin/env python3
"""Reads the file items of MSBuild project files as MSBuild's evaluator
does and prints each item's identity on a line of its own.

usage: msbuilditems.py PROJECT...

An Include is a list: split at each ";", every part unescaped (%XX is the
character of that code). A part that would be expanded ("$(", "@(", "%(")
or matched as a wildcard ("*", "?") names no file as written: it is
printed with a "?" in front and the exit status is 1.
"""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/developer/msbuild/2003}"
ITEMS = ("ClCompile", "ClInclude", "CustomBuild", "ResourceCompile", "None")


def main():
    status = 0
    for path in sys.argv[1:]:
        for element in ET.parse(path).iter():
            if element.tag[len(NS):] not in ITEMS or element.get("Include") is None:
                continue
            for part in element.get("Include").split(";"):
                if not part:
                    continue
                expanded = re.search(r"[$@%]\(|[*?]", part) is not None
                name = re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), part)
                print(("?" if expanded else "") + name)
                status = status or int(expanded)
    return status


if __name__ == "__main__":
    sys.exit(main())

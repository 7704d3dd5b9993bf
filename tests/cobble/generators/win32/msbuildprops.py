#!/usr/bin/env python3
"""Reads properties and item definitions of an MSBuild project as MSBuild's
evaluator does and prints, for each name asked for, the name and its
entries, one line each.

usage: msbuildprops.py PROJECT NAME...

The text of the first element of that name is a list: split at each ";",
the inherited entry ("%(NAME)") dropped, every part unescaped (%XX is the
character of that code). A part that would be expanded ("$(", "@(", "%(")
keeps a "?" in front and the exit status is 1; the generator's own
references ("$(OutDir)" and the like) are meant to be expanded.
"""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/developer/msbuild/2003}"
OWN = ("$(OutDir)", "$(IntDir)", "$(ProjectDir)", "$(InputName)", "$(NOINHERIT)")


def main():
    root = ET.parse(sys.argv[1]).getroot()
    status = 0
    for name in sys.argv[2:]:
        element = root.find(".//" + NS + name)
        if element is None:
            print("%s missing" % name)
            status = 1
            continue
        for part in (element.text or "").split(";"):
            if not part or part == "%%(%s)" % name:
                continue
            rest = part
            for own in OWN:
                rest = rest.replace(own, "")
            expanded = re.search(r"[$@%]\(", rest) is not None
            text = re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), part)
            print("%s %s%s" % (name, "?" if expanded else "", text))
            status = status or int(expanded)
    return status


if __name__ == "__main__":
    sys.exit(main())

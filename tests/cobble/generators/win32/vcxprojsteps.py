#!/usr/bin/env python3
# Reads the custom build steps of an MSBuild project and of the older
# project format written for the same project: per file and configuration,
# the command text split into lines, less the error checks each format puts
# between commands, is the same in both. Prints "ok" and the number of
# steps, or the first difference.
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/developer/msbuild/2003}"
CHECKS = ("if errorlevel 1 goto VCEnd", "if errorlevel 1 goto VCReportError")


def lines(text):
    return [line for line in (text or "").split("\r\n") if line.strip() not in CHECKS]


def key(path):
    return path.replace("\\", "/")


def main():
    steps = {}
    for item in ET.parse(sys.argv[1]).getroot().iter(NS + "CustomBuild"):
        for command in item.findall(NS + "Command"):
            configuration = command.get("Condition", "").split("=='")[-1].rstrip("'")
            steps[(key(item.get("Include")), configuration)] = lines(command.text)
    older = {}
    for f in ET.parse(sys.argv[2]).getroot().iter("File"):
        for fc in f.findall("FileConfiguration"):
            for tool in fc.findall("Tool"):
                if tool.get("Name") == "VCCustomBuildTool" and tool.get("CommandLine"):
                    older.setdefault((key(f.get("RelativePath")), fc.get("Name")), []).append(
                        lines(tool.get("CommandLine")))
    if not steps:
        print("no steps")
        return 1
    if set(steps) != set(older):
        print("steps differ: %s vs %s" % (sorted(steps), sorted(older)))
        return 1
    for k, want in older.items():
        for w in want:
            if w != steps[k]:
                print("%s: %r vs %r" % (k, steps[k], w))
                return 1
    print("ok %d" % len(steps))
    return 0


sys.exit(main())

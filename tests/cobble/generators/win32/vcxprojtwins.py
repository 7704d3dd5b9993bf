#!/usr/bin/env python3
# Reads an MSBuild project and its filters companion: every file item of the
# project has its twin (element, Include) in the companion, each twin names
# a filter that is declared there (or, for a root resource script, none),
# and every per-configuration setting names a declared configuration.
# Prints "ok" and the number of items, or the first fault.
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/developer/msbuild/2003}"
ITEMS = ("ClCompile", "ClInclude", "ResourceCompile", "CustomBuild", "None")


def items(root):
    found = []
    for group in root.findall(NS + "ItemGroup"):
        if group.get("Label"):
            continue
        for item in group:
            tag = item.tag[len(NS):]
            if tag in ITEMS and item.get("Include") is not None:
                found.append((tag, item.get("Include"), item))
    return found


def main():
    project = ET.parse(sys.argv[1]).getroot()
    companion = ET.parse(sys.argv[2]).getroot()
    configurations = set()
    for group in project.findall(NS + "ItemGroup"):
        if group.get("Label") == "ProjectConfigurations":
            for pc in group:
                configurations.add(pc.get("Include"))
    declared = set()
    for f in companion.iter(NS + "Filter"):
        if f.get("Include") is not None:
            declared.add(f.get("Include"))
    twins = {}
    for tag, include, item in items(companion):
        twins[(tag, include)] = item.findtext(NS + "Filter")
    count = 0
    for tag, include, item in items(project):
        if include.startswith("@("):
            continue
        count += 1
        if (tag, include) not in twins:
            print("no twin for %s %s" % (tag, include))
            return 1
        name = twins[(tag, include)]
        if name is None:
            if not (tag in ("ResourceCompile", "None")):
                print("no filter for %s %s" % (tag, include))
                return 1
        elif name not in declared:
            print("undeclared filter %s" % name)
            return 1
        for setting in item:
            condition = setting.get("Condition", "")
            chosen = condition.split("=='")[-1].rstrip("'")
            if condition and chosen not in configurations:
                print("unknown configuration in %s" % condition)
                return 1
    print("ok %d" % count)
    return 0


sys.exit(main())

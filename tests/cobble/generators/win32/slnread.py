#!/usr/bin/env python3
"""Reads a solution file and prints what it holds as JSON, or the faults
of its form on standard error (exit status 1).

usage: slnread.py SOLUTION [ROOT]

Form: UTF-8 without a byte-order mark, lines ended by a line feed alone,
no line feed after the last line; a header line starting "Microsoft Visual
Studio Solution File, Format Version " and optionally a "# " line; then
Project ... EndProject pairs, each with at most one dependency section
whose lines read "UUID = UUID"; then Global ... EndGlobal with its
sections. Every dependency must be a project of the file, and every
project's configuration lines must name its identifier.

Cross-check with the project files that exist (paths relative to the
solution's directory, "\\" separating): each project file carries the
solution's identifier of it; every solution configuration is mapped for
every project ("ActiveCfg"), to a configuration the project file defines;
a "Build.0" line only where that configuration is the solution's own.

Printed: {"header": [lines], "projects": [{"name", "file", "guid", "depends":
[names]}], "platforms": [lines], "configurations": {name: [lines without the
identifier]}, "sections": [names of the global sections]}. "guid" is
"path" when the identifier is the one derived from the project file's path,
else the identifier itself. ROOT, when given, is replaced by "@ROOT@".
"""
import hashlib
import json
import os
import re
import sys
import uuid
import xml.etree.ElementTree as ET

PROJECT_TYPE = "{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}"
PROJECT_LINE = re.compile(r'^Project\("(\{[^"]*\})"\) = "([^"]*)", "([^"]*)", "([^"]*)"$')


def path_guid(path, solution):
    if not os.path.isabs(path.replace("\\", "/")):
        path = os.path.join(os.path.dirname(os.path.abspath(solution)), path.replace("\\", "/"))
    digest = hashlib.sha1(path.replace("/", "\\").encode("utf-8")).digest()
    return "{" + str(uuid.UUID(bytes_le=digest[:16], version=3)).upper() + "}"


def project_file_facts(path):
    """(identifier, configuration names) the project file declares."""
    root = ET.parse(path).getroot()
    if root.tag == "VisualStudioProject":
        names = [c.get("Name") for c in root.iter("Configuration")]
        return root.get("ProjectGUID"), names
    ns = "{http://schemas.microsoft.com/developer/msbuild/2003}"
    names = [c.get("Include") for c in root.iter(ns + "ProjectConfiguration")]
    guids = [g.text or "" for g in root.iter(ns + "ProjectGuid")]
    return (guids[0] if guids else None), names


def cross_check(solution, projects, platforms, configurations, faults):
    base = os.path.dirname(os.path.abspath(solution))
    wanted = [line.split(" = ")[0] for line in platforms]
    for project in projects:
        file = project["file"].replace("\\", "/")
        path = file if os.path.isabs(file) else os.path.join(base, file)
        if not os.path.exists(path):
            continue
        guid, names = project_file_facts(path)
        if guid != project["id"]:
            faults.append("%s: the project file has %r, the solution %s" % (project["name"], guid, project["id"]))
        active = {}
        for line in configurations[project["name"]]:
            key, _, target = line.partition(" = ")
            config, _, kind = key.rpartition(".")
            if kind == "0":
                config, _, kind = config.rpartition(".")
            if target not in names:
                faults.append("%s: %s maps to %s, which the project does not define" % (project["name"], key, target))
            if kind == "ActiveCfg":
                active[config] = target
            elif kind in ("Build", "Deploy") and active.get(config) != config:
                faults.append("%s: %s builds %s" % (project["name"], key, target))
        for config in wanted:
            if config not in active:
                faults.append("%s: solution configuration %s is not mapped" % (project["name"], config))


def main():
    raw = open(sys.argv[1], "rb").read()
    root = sys.argv[2] if len(sys.argv) > 2 else None
    faults = []
    if raw.startswith(b"\xef\xbb\xbf"):
        faults.append("byte-order mark")
    if b"\r" in raw:
        faults.append("carriage return")
    if raw.endswith(b"\n"):
        faults.append("line feed at the end")
    lines = raw.decode("utf-8").split("\n")
    header = [lines.pop(0)]
    if not header[0].startswith("Microsoft Visual Studio Solution File, Format Version "):
        faults.append("header %r" % header[0])
    if lines and lines[0].startswith("# "):
        header.append(lines.pop(0))
    projects = []
    by_guid = {}
    while lines and lines[0].startswith("Project("):
        m = PROJECT_LINE.match(lines.pop(0))
        if not m:
            faults.append("project line")
            break
        kind, name, path, guid = m.groups()
        if kind != PROJECT_TYPE:
            faults.append("project type %s" % kind)
        project = {"name": name, "file": path, "guid": "path" if guid == path_guid(path, sys.argv[1]) else guid,
                   "depends": [], "id": guid}
        if lines and lines[0] == "\tProjectSection(ProjectDependencies) = postProject":
            lines.pop(0)
            while lines and lines[0] != "\tEndProjectSection":
                dep = lines.pop(0)
                parts = dep.strip().split(" = ")
                if not dep.startswith("\t\t") or len(parts) != 2 or parts[0] != parts[1]:
                    faults.append("dependency line %r" % dep)
                project["depends"].append(parts[0])
            if not lines:
                faults.append("unended dependency section")
                break
            lines.pop(0)
        if not lines or lines.pop(0) != "EndProject":
            faults.append("unended project %s" % name)
            break
        projects.append(project)
        by_guid[guid] = project
    if not lines or lines.pop(0) != "Global":
        faults.append("no Global")
    sections = []
    platforms = []
    configurations = {p["name"]: [] for p in projects}
    while lines and lines[0].startswith("\tGlobalSection("):
        section = lines.pop(0)
        sections.append(section.strip())
        while lines and lines[0] != "\tEndGlobalSection":
            line = lines.pop(0).strip()
            if "SolutionConfigurationPlatforms" in section:
                platforms.append(line)
            elif "ProjectConfigurationPlatforms" in section:
                guid, _, rest = line.partition(".")
                if guid not in by_guid:
                    faults.append("configuration of no project: %r" % line)
                    continue
                configurations[by_guid[guid]["name"]].append(rest)
        if not lines:
            faults.append("unended section")
            break
        lines.pop(0)
    if lines != ["EndGlobal"]:
        faults.append("after the sections: %r" % lines)
    cross_check(sys.argv[1], projects, platforms, configurations, faults)
    for project in projects:
        names = []
        for dep in project["depends"]:
            if dep not in by_guid:
                faults.append("%s depends on no project of the file: %s" % (project["name"], dep))
            else:
                names.append(by_guid[dep]["name"])
        project["depends"] = names
        del project["id"]
        if root:
            project["file"] = project["file"].replace(root, "@ROOT@")
        if not configurations[project["name"]]:
            faults.append("no configuration lines for %s" % project["name"])
    for fault in faults:
        print(fault, file=sys.stderr)
    print(json.dumps({"header": header, "projects": projects, "platforms": platforms,
                      "configurations": configurations, "sections": sections}, sort_keys=True))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

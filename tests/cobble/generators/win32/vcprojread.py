#!/usr/bin/env python3
"""Reads a project file of the older XML format back into settings and
compares them with a JSON dump of the model that wrote it.

usage: vcprojread.py PROJECT DUMP
       vcprojread.py --files PROJECT EXPECTED


The dump maps each configuration name to {element: {attribute: value}},
where an element is "Configuration" or a tool's Name. A value of null means
the attribute must be absent; lists are arrays, yes/no settings booleans,
commands arrays of lines, everything else text. Only the attributes the
dump names are compared. Exit status 0 when all agree, 1 otherwise.

With --files the "Files" element is read instead: EXPECTED is a list, in
document order, of {"filters": [names of the enclosing Filter elements,
outermost first], "path": RelativePath, "configs": {configuration name:
{"ExcludedFromBuild": bool or absent, tool name: {attribute: value}}}},
and the whole list must agree.
"""
import json
import sys
import xml.etree.ElementTree as ET

# Attributes holding lists, with the text that joins their entries.
LISTS = {
    "VCCLCompilerTool": {
        "AdditionalIncludeDirectories": ",", "AdditionalOptions": " ", "AdditionalUsingDirectories": ",",
        "DisableSpecificWarnings": ",", "ForcedIncludeFiles": ",", "ForcedUsingFiles": ",",
        "PreprocessorDefinitions": ",", "UndefinePreprocessorDefinitions": ",",
    },
    "VCLinkerTool": {
        "AdditionalDependencies": " ", "AdditionalLibraryDirectories": ",", "AdditionalOptions": " ",
        "AddModuleNamesToAssembly": ",", "DelayLoadDLLs": ",", "ForceSymbolReferences": ",",
        "IgnoreDefaultLibraryNames": ",",
    },
    "VCLibrarianTool": {
        "AdditionalDependencies": ",", "AdditionalLibraryDirectories": ",", "AdditionalOptions": " ",
        "ExportNamedFunctions": ",", "ForceSymbolReferences": ",", "IgnoreDefaultLibraryNames": ",",
    },
    "VCResourceCompilerTool": {
        "AdditionalIncludeDirectories": ",", "AdditionalOptions": " ", "FullIncludePath": ",",
        "PreprocessorDefinitions": ",",
    },
    "VCMIDLTool": {
        "AdditionalIncludeDirectories": ",", "AdditionalOptions": " ", "CPreprocessOptions": ",",
        "FullIncludePath": ",", "PreprocessorDefinitions": ",", "UndefinePreprocessorDefinitions": ",",
    },
}
COMMAND_SEPARATOR = "\r\nif errorlevel 1 goto VCReportError\r\n"
EVENTS = ("VCPostBuildEventTool", "VCPreBuildEventTool", "VCPreLinkEventTool", "VCCustomBuildTool")


def value_of(element, name, text):
    if name in LISTS.get(element, {}):
        return text.split(LISTS[element][name])
    if element in EVENTS and name == "CommandLine":
        return text.split(COMMAND_SEPARATOR)
    if text in ("true", "false"):
        return text == "true"
    return text


def read(path):
    root = ET.parse(path).getroot()
    configs = {}
    for config in root.iter("Configuration"):
        name = config.get("Name")
        settings = {"Configuration": {k: value_of("Configuration", k, v) for k, v in config.attrib.items()}}
        for tool in config.iter("Tool"):
            element = tool.get("Name")
            settings[element] = {k: value_of(element, k, v) for k, v in tool.attrib.items() if k != "Name"}
        configs[name] = settings
    return configs


def read_files(path):
    root = ET.parse(path).getroot()
    files_element = root.find("Files")
    found = []
    # Elements with the names of the filters around them, walked without
    # recursion.
    pending = [(child, []) for child in reversed(list(files_element))] if files_element is not None else []
    while pending:
        element, filters = pending.pop()
        if element.tag == "Filter":
            inner = filters + [element.get("Name")]
            pending.extend((child, inner) for child in reversed(list(element)))
        elif element.tag == "File":
            configs = {}
            for config in element.findall("FileConfiguration"):
                settings = {}
                if "ExcludedFromBuild" in config.attrib:
                    settings["ExcludedFromBuild"] = config.get("ExcludedFromBuild") == "true"
                for tool in config.findall("Tool"):
                    name = tool.get("Name")
                    settings[name] = {k: value_of(name, k, v) for k, v in tool.attrib.items() if k != "Name"}
                configs[config.get("Name")] = settings
            found.append({"filters": filters, "path": element.get("RelativePath"), "configs": configs})
    return found


def main_files():
    read_back = read_files(sys.argv[2])
    with open(sys.argv[3], encoding="utf-8") as f:
        expected = json.load(f)
    if read_back == expected:
        return 0
    for i in range(max(len(read_back), len(expected))):
        got = read_back[i] if i < len(read_back) else None
        want = expected[i] if i < len(expected) else None
        if got != want:
            print("file %d: read %s, expected %s" % (i, json.dumps(got), json.dumps(want)))
    return 1


def main():
    if sys.argv[1] == "--files":
        return main_files()
    read_back = read(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        dump = json.load(f)
    faults = []
    if sorted(read_back) != sorted(dump):
        faults.append("configurations %s, dump %s" % (sorted(read_back), sorted(dump)))
    for config, elements in dump.items():
        for element, attributes in elements.items():
            got = read_back.get(config, {}).get(element)
            if got is None:
                faults.append("%s: no element %s" % (config, element))
                continue
            for name, want in attributes.items():
                if got.get(name) != want:
                    faults.append("%s %s %s: read %r, model %r" % (config, element, name, got.get(name), want))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

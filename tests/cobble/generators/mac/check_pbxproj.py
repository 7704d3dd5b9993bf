#!/usr/bin/env python3
"""Reads written project.pbxproj files back with an independent reader and
checks the object graph.

Usage: check_pbxproj.py FILE [FILE...]
       check_pbxproj.py --unmunged FILE [FILE...]   (keys are the readable texts)
       check_pbxproj.py --readable READABLE MUNGED

Exit status 0 when every file is sound, 1 on the first fault, 77 when the
reader module is not installed (the test is then skipped).
"""
import hashlib
import re
import sys

try:
    import openstep_plist
except ImportError:
    sys.exit(77)

KEY = re.compile(r'^[0-9A-F]{24}$')
# Properties that name other objects, and the classes they may name.
REFERENCES = {
    'fileRef': {'PBXFileReference'},
    'children': {'PBXFileReference', 'PBXGroup'},
    'buildPhases': {'PBXShellScriptBuildPhase', 'PBXSourcesBuildPhase', 'PBXFrameworksBuildPhase',
                    'PBXCopyFilesBuildPhase', 'PBXResourcesBuildPhase', 'PBXHeadersBuildPhase'},
    'dependencies': {'PBXTargetDependency'},
    'target': {'PBXNativeTarget', 'PBXAggregateTarget'},
    'productReference': {'PBXFileReference'},
    'buildConfigurationList': {'XCConfigurationList'},
    'buildConfigurations': {'XCBuildConfiguration'},
    'files': {'PBXBuildFile'},
    'mainGroup': {'PBXGroup'},
    'productRefGroup': {'PBXGroup'},
    'targets': {'PBXNativeTarget', 'PBXAggregateTarget'},
    'TestTargetID': {'PBXNativeTarget'},
    'containerPortal': {'PBXFileReference'},
    'remoteRef': {'PBXContainerItemProxy'},
    'ProductGroup': {'PBXGroup'},
    'ProjectRef': {'PBXFileReference'},
}


def fail(name, message):
    print(f'{name}: {message}', file=sys.stderr)
    sys.exit(1)


def load(name):
    with open(name, encoding='utf-8') as f:
        text = f.read()
    if not text.startswith('// !$*UTF8*$!\n{\n'):
        fail(name, 'missing file head')
    try:
        return text, openstep_plist.loads(text)
    except Exception as e:  # the reader reports any syntax fault this way
        fail(name, f'unreadable: {e}')


def referenced(name, objects, key, owner, prop, munged):
    if munged and not KEY.match(key):
        fail(name, f'{owner}.{prop}: {key!r} is not a key')
    if key not in objects:
        fail(name, f'{owner}.{prop}: {key} names no object')
    isa = objects[key].get('isa')
    if isa not in REFERENCES[prop]:
        fail(name, f'{owner}.{prop}: {key} is a {isa}')


def check(name, munged=True):
    text, data = load(name)
    objects = data.get('objects')
    if not isinstance(objects, dict):
        fail(name, 'no objects')
    # The reader keeps the last of two equal keys silently.
    headers = re.findall(r'^\t\t("(?:[^"\\]|\\.)*"|[^\s"]+) = \{$', text, re.M)
    if len(headers) != len(set(headers)) or len(headers) != len(objects):
        fail(name, 'an object is written twice')
    used = set()
    for key, obj in objects.items():
        if munged and not KEY.match(key):
            fail(name, f'object key {key!r}')
        if 'isa' not in obj:
            fail(name, f'{key} has no isa')
        for prop, value in obj.items():
            if prop not in REFERENCES:
                continue
            for ref in (value if isinstance(value, list) else [value]):
                referenced(name, objects, ref, key, prop, munged)
                used.add(ref)
        if obj['isa'] == 'PBXProject':
            for reference in obj.get('projectReferences', []):
                for prop, ref in reference.items():
                    referenced(name, objects, ref, key, prop, munged)
                    used.add(ref)
            for target, attributes in obj.get('attributes', {}).get('TargetAttributes', {}).items():
                referenced(name, objects, target, key, 'targets', munged)
                for prop, ref in attributes.items():
                    if prop in REFERENCES:
                        referenced(name, objects, ref, target, prop, munged)
    root = data.get('rootObject')
    if root not in objects or objects[root]['isa'] != 'PBXProject':
        fail(name, 'rootObject names no project')
    used.add(root)
    for key in sorted(set(objects) - used):
        print(f'{name}: orphan {key} ({objects[key]["isa"]})')
    return data


def munge(value):
    if isinstance(value, dict):
        return {munge(k): munge(v) for k, v in value.items()}
    if isinstance(value, list):
        return [munge(v) for v in value]
    return value


def main(argv):
    if len(argv) == 4 and argv[1] == '--readable':
        readable = check(argv[2], munged=False)
        munged = check(argv[3])
        def key_of(text):
            return hashlib.sha1(text.encode('utf-8')).hexdigest()[:24].upper()

        def refs(prop, value):
            if prop == 'projectReferences':
                return [{p: key_of(v) for p, v in r.items()} for r in value]
            if prop not in REFERENCES:
                return value
            return [key_of(v) for v in value] if isinstance(value, list) else key_of(value)

        def mapped_object(obj):
            out = {}
            for prop, value in obj.items():
                if prop == 'attributes':
                    value = dict(value)
                    value['TargetAttributes'] = {
                        key_of(t): {a: refs(a, v) for a, v in attrs.items()}
                        for t, attrs in value.get('TargetAttributes', {}).items()}
                out[prop] = refs(prop, value)
            return out

        mapped = dict(readable)
        mapped['objects'] = {key_of(k): mapped_object(v) for k, v in readable['objects'].items()}
        mapped['rootObject'] = key_of(readable['rootObject'])
        if mapped != munged:
            fail(argv[3], 'differs from the readable project with its keys hashed')
        return 0
    munged = len(argv) < 2 or argv[1] != '--unmunged'
    for name in argv[1 if munged else 2:]:
        check(name, munged)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

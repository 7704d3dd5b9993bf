#!/usr/bin/env python3
"""Small readers for the Xcode generator's tests.

pbx_tools.py script PBXPROJ NAME OUT     writes the shellScript of the phase
                                         called NAME to OUT
pbx_tools.py paths PBXPROJ NAME OUT      writes inputPaths and outputPaths of
                                         that phase, one per line, each line
                                         "in " or "out " and the path
pbx_tools.py plist FILE KEY=VALUE...     reads an XML property list with
                                         plistlib; each KEY must hold VALUE
pbx_tools.py refs PBXPROJ NAME...        every file reference with an absolute
                                         path names a file that exists, and
                                         each NAME is the last part of one

Exit status 0 when all holds, 1 otherwise, 77 without the pbxproj reader.
"""
import plistlib
import sys


def phase(path, name):
    try:
        import openstep_plist
    except ImportError:
        sys.exit(77)
    with open(path, encoding='utf-8') as f:
        objects = openstep_plist.loads(f.read())['objects']
    for obj in objects.values():
        if obj.get('isa') == 'PBXShellScriptBuildPhase' and obj.get('name') == name:
            return obj
    print(f'{path}: no phase {name!r}', file=sys.stderr)
    sys.exit(1)


def main(argv):
    if argv[1] == 'script':
        with open(argv[4], 'w', encoding='utf-8') as out:
            out.write(phase(argv[2], argv[3])['shellScript'])
        return 0
    if argv[1] == 'paths':
        obj = phase(argv[2], argv[3])
        with open(argv[4], 'w', encoding='utf-8') as out:
            for p in obj.get('inputPaths', []):
                out.write(f'in {p}\n')
            for p in obj.get('outputPaths', []):
                out.write(f'out {p}\n')
        return 0
    if argv[1] == 'refs':
        try:
            import openstep_plist
        except ImportError:
            sys.exit(77)
        import os
        with open(argv[2], encoding='utf-8') as f:
            objects = openstep_plist.loads(f.read())['objects']
        status = 0
        names = set()
        for obj in objects.values():
            if obj.get('isa') == 'PBXFileReference' and obj.get('sourceTree') == '<absolute>':
                names.add(os.path.basename(obj['path']))
                if not os.path.exists(obj['path']):
                    print(f'{argv[2]}: {obj["path"]!r} does not exist', file=sys.stderr)
                    status = 1
        for name in argv[3:]:
            if name not in names:
                print(f'{argv[2]}: no reference to {name!r} among {sorted(names)!r}', file=sys.stderr)
                status = 1
        return status
    if argv[1] == 'plist':
        with open(argv[2], 'rb') as f:
            data = plistlib.load(f)
        status = 0
        for pair in argv[3:]:
            key, value = pair.split('=', 1)
            if str(data.get(key)) != value:
                print(f'{argv[2]}: {key} is {data.get(key)!r}, not {value!r}', file=sys.stderr)
                status = 1
        return status
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))

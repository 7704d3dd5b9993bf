#!/usr/bin/env python3
"""Runs every shell block of the README, so that what it tells a user to type
keeps working.

Usage: check_readme.py README BINDIR EXAMPLES

The README's input files are blocks whose fence names them ("```cpp
file=greeter.h"): what a reader copies is what the commands run on. Each
block fenced as "```sh" runs on its own with bash -e in a fresh scratch
directory that holds a copy of EXAMPLES (as examples/) and every file block,
with BINDIR first on PATH. Blocks fenced as "```sh no-check" are not
run (the quick start, which installs packages); "```sh needs=A,B" runs only
where the programs A and B are found (names or paths), and is reported as
skipped otherwise. Exit status 0 when every block succeeds, 1 otherwise
(each failure names the block's line in the README and shows its output).
"""
import os
import shutil
import subprocess
import sys
import tempfile


def blocks(readme):
    """The (line, text, programs needed) of each block to run, and the
    (name, text) of each file block."""
    found = []
    files = []
    lines = open(readme, encoding='utf-8').read().split('\n')
    i = 0
    while i < len(lines):
        fence = lines[i].strip()
        if fence.startswith('```'):
            info = fence[3:].split()
            start = i + 1
            i += 1
            while i < len(lines) and lines[i].strip() != '```':
                i += 1
            named = [word[5:] for word in info[1:] if word.startswith('file=')]
            if named:
                files.append((named[0], '\n'.join(lines[start:i]) + '\n'))
            elif info[:1] == ['sh'] and 'no-check' not in info[1:]:
                needs = [n for word in info[1:] if word.startswith('needs=') for n in word[6:].split(',') if n]
                found.append((start, '\n'.join(lines[start:i]), needs))
        i += 1
    return found, files


def copy_sources(examples, target):
    """The example's files as the repository holds them (not what a build
    left there), or the whole directory outside a repository."""
    listed = subprocess.run(['git', 'ls-files', '-z', '.'], cwd=examples, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    names = [n for n in listed.stdout.decode('utf-8').split('\0') if n] if listed.returncode == 0 else []
    if not names:
        shutil.copytree(examples, target, symlinks=True)
        return
    for name in names:
        os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
        shutil.copy2(os.path.join(examples, name), os.path.join(target, name))


def main(argv):
    readme, bindir, examples = argv[1:4]
    env = dict(os.environ)
    env['PATH'] = os.path.abspath(bindir) + os.pathsep + env.get('PATH', '')
    env['MAKEFLAGS'] = ''
    failures = 0
    found, files = blocks(readme)
    if not found:
        print(f'{readme}: no shell blocks found', file=sys.stderr)
        return 1
    skipped = 0
    for line, text, needs in found:
        missing = [n for n in needs if not shutil.which(n)]
        if missing:
            skipped += 1
            print(f'{readme}:{line}: skipped, not installed: {" ".join(missing)}')
            continue
        with tempfile.TemporaryDirectory(prefix='readme.') as scratch:
            copy_sources(examples, os.path.join(scratch, 'examples'))
            for name, contents in files:
                path = os.path.join(scratch, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(contents)
            try:
                run = subprocess.run(['bash', '-e', '-c', text], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
                status, output = run.returncode, run.stdout.decode('utf-8', 'replace')
            except subprocess.TimeoutExpired as e:
                status, output = 'timeout', (e.stdout or b'').decode('utf-8', 'replace')
            if status != 0:
                failures += 1
                print(f'{readme}:{line}: the block ends with status {status}:\n{text}\n--- output ---\n{output}',
                      file=sys.stderr)
    print(f'{len(found)} blocks, {failures} failed, {skipped} skipped')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The machine's JavaScript files through tscollect with zvsTr spelled
"require" and through xgettext -krequire: for every file that parses here the
same (file, text) sets, and the same lines for calls on one line. Member
calls (x.require) and files that do not parse are counted, not compared.
Usage: zvml_require_diff.py TSCOLLECT WORKDIR FILE..."""
import os, re, subprocess, sys
import xml.etree.ElementTree as ET
from potread import pot_references

tscollect, work, files = sys.argv[1], sys.argv[2], sys.argv[3:]
os.makedirs(work, exist_ok=True)
listing = os.path.join(work, "files.lst")
with open(listing, "w") as f:
    f.write("\n".join(files) + "\n")
ts = os.path.join(work, "out.ts")
if os.path.exists(ts):
    os.remove(ts)
run = subprocess.run([tscollect, "-silent", "-locations", "absolute", "-tr-function-alias", "zvsTr=require",
                      "@" + listing, "-ts", ts], capture_output=True, text=True, errors="replace")
if run.returncode != 0:
    sys.exit("tscollect failed: " + run.stderr[-2000:])
failed = set(m.group(1) for m in re.finditer(r"^(.*?):\d+:\d+: error: ", run.stderr, re.M))

ours = {}
for message in ET.parse(ts).getroot().iter("message"):
    source = message.findtext("source") or ""
    for location in message.iter("location"):
        # File names are written relative to the catalog's directory.
        path = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(ts)), location.get("filename")))
        ours.setdefault(path, set()).add((source, int(location.get("line"))))

pot = os.path.join(work, "out.pot")
subprocess.run(["xgettext", "-L", "JavaScript", "--from-code=UTF-8", "--no-wrap", "-krequire", "-f", listing,
                "-o", pot], check=True, capture_output=True)


theirs = {}
for f, l, msgid, _ in pot_references(pot, errors="replace"):
    theirs.setdefault(f, set()).add((msgid, l))

compared = differing = 0
member_calls = 0
for path in files:
    if path in failed:
        continue
    compared += 1
    mine = ours.get(path, set())
    other = theirs.get(path, set())
    code = open(path, encoding="utf-8", errors="replace").read().split("\n")
    # xgettext also takes x.require(...) and other member spellings.
    def member(line):
        return 0 < line <= len(code) and re.search(r"\.\s*require\s*\(", code[line - 1])
    other_plain = set(e for e in other if not member(e[1]))
    member_calls += len(other) - len(other_plain)
    if {t for t, _ in mine} != {t for t, _ in other_plain}:
        differing += 1
        print("texts differ:", path, sorted({t for t, _ in mine} ^ {t for t, _ in other_plain})[:5])
        continue
    # Lines agree where the call and its text share one line.
    one_line = lambda entries: {e for e in entries if 0 < e[1] <= len(code) and "require" in code[e[1] - 1]}
    if one_line(mine) != one_line(other_plain):
        differing += 1
        print("lines differ:", path, sorted(one_line(mine) ^ one_line(other_plain))[:5])
print("files: %d, parsed and compared: %d, not parsed: %d, differing: %d, member calls left to xgettext: %d"
      % (len(files), compared, len(failed), differing, member_calls))
sys.exit(1 if differing else 0)

#!/usr/bin/env python3
"""Generated declarative documents and scripts (fixed seed) through tscollect
and xgettext's JavaScript reader: the (file, line, text or id, msgctxt) sets
must match, apart from the listed differences, which must be exactly those.
Usage: zvml_xgettext_diff.py TSCOLLECT WORKDIR"""
import os, random, re, subprocess, sys
import xml.etree.ElementTree as ET
from potread import pot_references

tscollect, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
r = random.Random(11)
words = "open save close file edit view help quit print copy paste find replace window tools about".split()
calls = set()             # what both must find
expected_missing = set()  # what xgettext finds and tscollect must not


def text():
    t = " ".join(r.choice(words) for _ in range(r.randint(1, 4)))
    if r.random() < 0.2:
        t += " %1"
    return t


def literal(t):
    """A spelling of t as a string argument and the text it stands for."""
    kind = r.random()
    if kind < 0.15 and len(t) > 3:
        cut = len(t) // 2
        return '"%s" + "%s"' % (t[:cut], t[cut:]), t
    if kind < 0.25:
        return "'%s'" % t, t
    if kind < 0.35:
        return '"%s \\"q\\""' % t, t + ' "q"'
    if kind < 0.4:
        return '"%s\\t\\u00e9"' % t, t + "\t\u00e9"
    return '"%s"' % t, t


def call_lines(name, add, indent, j):
    t = text()
    spelled, value = literal(t)
    kind = r.randint(0, 9)
    if kind == 0:
        add(indent + "var a%d = zvsTr(%s);" % (j, spelled), (value, None))
    elif kind == 1:
        c = text()
        add(indent + 'var a%d = zvsTr(%s, "%s");' % (j, spelled, c), (value, c))
    elif kind == 2:
        c = text()
        add(indent + 'var a%d = zvsTr(%s, "%s", n);' % (j, spelled, c), (value, c))
    elif kind == 3:
        add(indent + 'var a%d = zvsTranslate("T%d", %s);' % (j, j, spelled), (value, "T%d" % j))
    elif kind == 4:
        add(indent + 'var a%d = zvsTranslate("T%d", %s, "comment", n);' % (j, j, spelled), (value, "T%d" % j))
    elif kind == 5:
        add(indent + "var a%d = VELA_TR_NOOP(%s);" % (j, spelled), (value, None))
    elif kind == 6:
        add(indent + 'var a%d = VELA_TRANSLATE_NOOP("T%d", %s);' % (j, j, spelled), (value, "T%d" % j))
    elif kind == 7:
        ident = "id-%s-%d" % (name.replace(".", "-"), j)
        add(indent + '//% "' + t + '"')
        add(indent + 'var a%d = zvsTrId("%s");' % (j, ident), (ident, None))
    elif kind == 8:
        ident = "nid-%s-%d" % (name.replace(".", "-"), j)
        add(indent + '/*% "' + t + '" */')
        add(indent + 'var a%d = VELA_TRID_NOOP("%s", n);' % (j, ident), (ident, None))
    else:
        add(indent + "//: a note for translators")
        add(indent + "var a%d = zvsTr(%s);" % (j, spelled), (value, None))


def script(i):
    name = "s%d.js" % i
    lines = []
    def add(line, msg=None, missing=False):
        lines.append(line)
        if msg:
            (expected_missing if missing else calls).add((name, len(lines)) + msg)
    add("function run%d(n) {" % i)
    for j in range(20):
        call_lines(name, add, "    ", j)
    # Calls inside template substitutions are found as any other.
    add("    var t = `${zvsTr(\"templated %d\")}`;" % i, ("templated %d" % i, None))
    add("    return n;")
    add("}")
    return name, lines


def document(i):
    name = "D%d.zvml" % i
    lines = []
    def add(line, msg=None, missing=False):
        lines.append(line)
        if msg:
            (expected_missing if missing else calls).add((name, len(lines)) + msg)
    add("import Vela.Widgets 1.0")
    add("Item {")
    for j in range(10):
        t = text()
        spelled, value = literal(t)
        add("    property string p%d: zvsTr(%s)" % (j, spelled), (value, None))
    add("    function f(n) {")
    for j in range(10, 20):
        call_lines(name, add, "        ", j)
    add("        return n")
    add("    }")
    add("}")
    return name, lines


files = []
for i in range(20):
    for make in (script, document):
        name, lines = make(i)
        with open(os.path.join(work, name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        files.append(name)

ts = os.path.join(work, "out.ts")
if os.path.exists(ts):
    os.remove(ts)
run = subprocess.run([tscollect, "-silent", "-locations", "absolute"] + files + ["-ts", "out.ts"], cwd=work,
                     capture_output=True, text=True)
if run.returncode != 0 or run.stderr:
    sys.exit("tscollect failed or complained: %d %s" % (run.returncode, run.stderr))
ours = set()
for context in ET.parse(ts).getroot().iter("context"):
    cname = context.findtext("name") or ""
    for message in context.iter("message"):
        source = message.findtext("source") or ""
        comment = message.findtext("comment") or None
        ident = message.get("id")
        key = ident if ident else source
        ctx = None if ident else (cname if re.fullmatch(r"T\d+", cname) else comment)
        for location in message.iter("location"):
            ours.add((os.path.basename(location.get("filename")), int(location.get("line")), key, ctx))

keywords = ["-kzvsTr:1,1t", "-kzvsTr:1,2c,2t", "-kzvsTr:1,2c,3t", "-kzvsTranslate:1c,2", "-kzvsTrId",
            "-kVELA_TR_NOOP:1,1t", "-kVELA_TR_NOOP:1,2c,2t", "-kVELA_TR_NOOP:1,2c,3t", "-kVELA_TRANSLATE_NOOP:1c,2",
            "-kVELA_TRID_NOOP"]
subprocess.run(["xgettext", "-L", "JavaScript", "--from-code=UTF-8", "--no-wrap"] + keywords
               + ["-o", "out.pot"] + files, cwd=work, check=True)


theirs = set((os.path.basename(f), l, msgid, ctx)
             for f, l, msgid, ctx in pot_references(os.path.join(work, "out.pot")))

ok = True
missing = theirs - ours
extra = ours - theirs
if extra:
    ok = False
    print("found by tscollect only:", sorted(extra, key=str)[:20])
if missing != expected_missing:
    ok = False
    print("found by xgettext only, unlisted:", sorted(missing - expected_missing, key=str)[:20])
    print("listed but not missing:", sorted(expected_missing - missing, key=str)[:20])
if not calls <= ours:
    ok = False
    print("generated calls tscollect lost:", sorted(calls - ours, key=str)[:20])
print("calls: %d, both: %d, listed differences: %d" % (len(calls), len(ours & theirs), len(expected_missing)))
sys.exit(0 if ok else 1)

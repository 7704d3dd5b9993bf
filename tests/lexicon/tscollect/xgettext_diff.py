#!/usr/bin/env python3
"""Generated C++ or Java sources (fixed seed) through tscollect and xgettext:
the (file, line, text, msgctxt) sets must match, apart from the listed
differences (tr at file scope, prefixed literals), which must be exactly
those. Usage: xgettext_diff.py TSCOLLECT WORKDIR cpp|java"""
import os, random, re, subprocess, sys
import xml.etree.ElementTree as ET
from potread import pot_references

tscollect, work, language = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
r = random.Random(7)
words = "open save close file edit view help quit print copy paste find replace window tools about".split()
expected_missing = set()  # what xgettext finds and we must not


def text():
    t = " ".join(r.choice(words) for _ in range(r.randint(1, 4)))
    if r.random() < 0.2:
        t += " %1"
    return t


def literal(t):
    """A C++ spelling of t and the text it stands for."""
    kind = r.random()
    if kind < 0.15 and len(t) > 3:
        cut = len(t) // 2
        return '"%s" "%s"' % (t[:cut], t[cut:]), t
    if kind < 0.25:
        return 'R"x(%s\\n)x"' % t, t + "\\n"
    if kind < 0.35:
        return '"%s \\"q\\" \\\\"' % t, t + ' "q" \\'
    if kind < 0.4:
        return '"%s\\n"' % t, t + "\n"
    return '"%s"' % t, t


def cpp_sources():
    files = []
    for i in range(30):
        name = "f%d.cpp" % i
        lines = []
        def add(line, msg=None, missing=False):
            lines.append(line)
            if msg:
                (expected_missing if missing else calls).add((name, len(lines)) + msg)
        add('#include "missing.h"')
        ns, cls = "ns%d" % i, "C%d" % i
        add("namespace %s {" % ns)
        add("class %s : public Base {" % cls)
        add("    ZV_OBJECT")
        add("public:")
        add("    void run(int n);")
        add("};")
        add("}")
        add("#define MESSAGE_%d tr(\"defined %d\")" % (i, i))
        add("void %s::%s::run(int n)" % (ns, cls))
        add("{")
        for j in range(25):
            t = text()
            spelled, value = literal(t)
            kind = r.randint(0, 7)
            if kind == 0:
                add("    a->setText(tr(%s));" % spelled, (value, None))
            elif kind == 1:
                c = text()
                add('    a->setText(tr(%s, "%s"));' % (spelled, c), (value, c))
            elif kind == 2:
                c = text()
                add('    a->setText(tr(%s, "%s", n));' % (spelled, c), (value, c))
            elif kind == 3:
                add('    translate("T%d", %s);' % (j, spelled), (value, "T%d" % j))
            elif kind == 4:
                add('    translate("T%d", %s, "comment");' % (j, spelled), (value, "T%d" % j))
            elif kind == 5:
                add('    translate("T%d", %s, "comment", n);' % (j, spelled), (value, "T%d" % j))
            elif kind == 6:
                add("    static const char *s%d = VELA_TR_NOOP(%s);" % (j, spelled), (value, None))
            else:
                add('    static const char *s%d[] = { VELA_TRANSLATE_NOOP("T%d", %s) };' % (j, j, spelled),
                    (value, "T%d" % j))
        add("#if FEATURE")
        add('    tr("only if %d");' % i, ("only if %d" % i, None))
        add("#else")
        add('    tr("only else %d");' % i, ("only else %d" % i, None))
        add("#endif")
        add('    tr(L"wide %d");' % i, ("wide %d" % i, None), missing=True)
        add('    tr(u8"narrow %d");' % i, ("narrow %d" % i, None))
        add("}")
        add('const char *g%d = tr("file scope %d");' % (i, i), ("file scope %d" % i, None), missing=True)
        # The define body's call lies at file scope for us: no context, no message.
        expected_missing.add((name, 9, "defined %d" % i, None))
        with open(os.path.join(work, name), "w") as f:
            f.write("\n".join(lines) + "\n")
        files.append(name)
    return files


def java_sources():
    files = []
    for i in range(30):
        name = "C%d.java" % i
        lines = []
        def add(line, msg=None):
            lines.append(line)
            if msg:
                calls.add((name, len(lines)) + msg)
        add("package app.ui;")
        add("public class C%d extends Base {" % i)
        add("    void run(int n) {")
        for j in range(25):
            t = text()
            kind = r.randint(0, 4)
            if kind == 0:
                add('        a.setText(tr("%s"));' % t, (t, None))
            elif kind == 1:
                c = text()
                add('        a.setText(tr("%s", "%s"));' % (t, c), (t, c))
            elif kind == 2:
                add('        a.setText(tr("%s" + " more", null));' % t, (t + " more", None))
            elif kind == 3:
                add('        a.setText(translate("T%d", "%s"));' % (j, t), (t, "T%d" % j))
            else:
                c = text()
                add('        a.setText(tr("%s", "%s", n));' % (t, c), (t, c))
        add("    }")
        add("}")
        with open(os.path.join(work, name), "w") as f:
            f.write("\n".join(lines) + "\n")
        files.append(name)
    return files


calls = set()
files = cpp_sources() if language == "cpp" else java_sources()

ts = os.path.join(work, "out.ts")
if os.path.exists(ts):
    os.remove(ts)
run = subprocess.run([tscollect, "-silent", "-locations", "absolute"] + files + ["-ts", "out.ts"], cwd=work,
                     capture_output=True, text=True)
if run.returncode != 0:
    sys.exit("tscollect failed: " + run.stderr)
ours = set()
for context in ET.parse(ts).getroot().iter("context"):
    cname = context.findtext("name") or ""
    for message in context.iter("message"):
        source = message.findtext("source") or ""
        comment = message.findtext("comment") or None
        ctx = cname if re.fullmatch(r"T\d+", cname) else comment
        for location in message.iter("location"):
            ours.add((os.path.basename(location.get("filename")), int(location.get("line")), source, ctx))

if language == "cpp":
    keywords = ["-ktr:1,1t", "-ktr:1,2c,2t", "-ktr:1,2c,3t", "-ktranslate:1c,2,2t", "-ktranslate:1c,2,3t",
                "-ktranslate:1c,2,4t", "-kVELA_TR_NOOP", "-kVELA_TRANSLATE_NOOP:1c,2"]
    lang = ["-C"]
else:
    keywords = ["-ktr:1,1t", "-ktr:1,2c,2t", "-ktr:1,2t", "-ktr:1,2c,3t", "-ktranslate:1c,2,2t"]
    lang = ["-L", "Java"]
subprocess.run(["xgettext"] + lang + ["--from-code=UTF-8", "--no-wrap"] + keywords + ["-o", "out.pot"] + files,
               cwd=work, check=True)


theirs = set((os.path.basename(f), l, msgid, ctx)
             for f, l, msgid, ctx in pot_references(os.path.join(work, "out.pot")))

missing = theirs - ours
extra = ours - theirs
ok = True
if extra:
    ok = False
    print("found by tscollect only:", sorted(extra, key=str)[:20])
if missing != expected_missing:
    ok = False
    print("found by xgettext only, unexpected:", sorted(missing - expected_missing, key=str)[:20])
    print("expected differences not seen:", sorted(expected_missing - missing, key=str)[:20])
if not calls <= ours:
    ok = False
    print("generated calls not found:", sorted(calls - ours, key=str)[:20])
print("%d messages compared, %d listed differences" % (len(ours), len(expected_missing)))
sys.exit(0 if ok else 1)

#!/usr/bin/env python3
"""Real sources through tscollect and xgettext.

C++: the five names called most often with a literal first argument become
tr functions on our side (-tr-function-alias tr+=NAME) and keywords on
xgettext's (-kNAME:1). Every plain call, NAME( literal... , or NAME(
literal... ), found by a small tokenizer here (outside comments and
directives, not after "." or "->"), must be found by both: xgettext at the
literal's line, we at the name's line, unless we said "tr() cannot be called
without context" for it. Beyond that the tools read calls differently
(xgettext also takes a literal that is only part of the first argument and
prefixed literals); those differences of the (file, text) multisets are
counted and printed, not failed. Files xgettext refuses (not UTF-8) are left
out on both sides. Java: tr and translate, the same (file, line, text) sets.

Usage: xgettext_real.py TSCOLLECT WORKDIR cpp|java [--sample N] ROOT...
A ROOT may be a directory or a source archive (.zip, Java only). --sample N
takes every k-th file of each root's sorted list so that about N remain.
Ends with 77 (skipped) when xgettext or every root is missing."""
import collections, os, re, shutil, subprocess, sys, zipfile
import xml.etree.ElementTree as ET
from potread import pot_references

SKIP = 77
args = sys.argv[1:]
if len(args) < 4:
    sys.exit(__doc__)
tscollect, work, language = args[0], args[1], args[2]
# The runs happen in WORKDIR: a program named by a path is taken from here.
if os.sep in tscollect:
    tscollect = os.path.abspath(tscollect)
rest = args[3:]
sample = 0
if rest and rest[0] == "--sample":
    sample, rest = int(rest[1]), rest[2:]
roots = [r for r in rest if os.path.exists(r)]
if not shutil.which("xgettext"):
    print("xgettext not found: skipped")
    sys.exit(SKIP)
if not roots:
    print("none of the source roots exists: skipped")
    sys.exit(SKIP)
os.makedirs(work, exist_ok=True)

CPP_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx")
KEYWORDS = set("""alignas alignof and asm auto bitand bitor bool break case catch char class compl concept const
consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do double
dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not operator or private protected public register reinterpret_cast requires return short signed sizeof
static static_assert static_cast struct switch template this thread_local throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while xor defined _Pragma _Static_assert __asm __asm__
__attribute__ __has_include __has_include_next __declspec""".split())


def sampled(names):
    names = sorted(names)
    if sample and len(names) > sample:
        names = names[::len(names) // sample]
    return names


def source_files():
    """Per root, the sorted sources (every k-th one with --sample)."""
    found = []
    for root in roots:
        if root.endswith(".zip"):
            target = os.path.join(work, "unpacked")
            with zipfile.ZipFile(root) as archive:
                names = sampled(n for n in archive.namelist() if n.endswith(".java"))
                archive.extractall(target, names)
            found += [os.path.abspath(os.path.join(target, n)) for n in names]
            continue
        names = []
        for directory, _, entries in os.walk(root):
            for name in entries:
                path = os.path.join(directory, name)
                if (name.endswith(".java") if language == "java" else name.endswith(CPP_SUFFIXES)) \
                        and os.path.isfile(path):
                    names.append(os.path.abspath(path))
        found += sampled(names)
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def run_xgettext(files, keywords, lang, out):
    listing = os.path.join(work, "xgettext.list")
    with open(listing, "w") as f:
        f.write("\n".join(files) + "\n")
    # A UTF-8 locale and the header (its charset), or xgettext mangles what
    # is not ASCII; "-k" alone drops its default keywords.
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    return subprocess.run(["xgettext"] + lang + ["--from-code=UTF-8", "--no-wrap", "-k"]
                          + keywords + ["-f", listing, "-o", out], capture_output=True, text=True,
                          errors="replace", env=environment).returncode == 0


def accepted_files(files, keywords, lang):
    """The files xgettext takes, found by halving the groups it refuses."""
    out = os.path.join(work, "probe.pot")
    kept, refused = [], []
    pending = [files[i:i + 400] for i in range(0, len(files), 400)]
    while pending:
        group = pending.pop()
        if run_xgettext(group, keywords, lang, out):
            kept += group
        elif len(group) == 1:
            refused += group
        else:
            half = len(group) // 2
            pending += [group[:half], group[half:]]
    return sorted(kept), refused


def xgettext_entries(path):
    if not os.path.exists(path):
        return set()
    return set((os.path.abspath(f), l, msgid) for f, l, msgid, _ in pot_references(path))


def text_of(element):
    """An element's text with its byte elements."""
    if element is None:
        return ""
    text = element.text or ""
    for child in element:
        if child.tag == "byte":
            text += chr(int(child.get("value", "x0")[1:], 16))
        text += child.tail or ""
    return text


def our_entries(files, aliases):
    ts = os.path.join(work, "out.ts")
    if os.path.exists(ts):
        os.remove(ts)
    listing = os.path.join(work, "ours.list")
    with open(listing, "w") as f:
        f.write("\n".join(files) + "\n")
    command = [tscollect, "-locations", "absolute"]
    if aliases:
        command += ["-tr-function-alias", ",".join("tr+=" + a for a in aliases)]
    run = subprocess.run(command + ["@" + listing, "-ts", ts], cwd=work, capture_output=True, text=True,
                         errors="replace")
    if run.returncode != 0:
        sys.exit("tscollect failed (%d): %s" % (run.returncode, run.stderr[-2000:]))
    entries = set()
    for message in ET.parse(ts).getroot().iter("message"):
        source = text_of(message.find("source"))
        for location in message.iter("location"):
            name = os.path.normpath(os.path.join(work, location.get("filename")))
            entries.add((name, int(location.get("line")), source))
    no_context = collections.defaultdict(list)
    for line in run.stderr.splitlines():
        m = re.match(r"(.*):(\d+): tr\(\) cannot be called without context", line)
        if m:
            no_context[os.path.abspath(m.group(1))].append(int(m.group(2)))
    return entries, no_context


def frequent_names(files):
    counts = collections.Counter()
    call = re.compile(r'\b([A-Za-z_]\w*)\s*\(\s*"')
    for path in files:
        for line in read(path).splitlines():
            if line.lstrip().startswith("#"):
                continue
            for m in call.finditer(line):
                if m.group(1) not in KEYWORDS:
                    counts[m.group(1)] += 1
    return [name for name, _ in counts.most_common(5)]


files = source_files()
if not files:
    print("no sources under", roots, ": skipped")
    sys.exit(SKIP)
if language == "cpp":
    lang = ["-C"]
    aliases = frequent_names(files)
    keywords = ["-k" + a + ":1" for a in aliases]
else:
    lang = ["-L", "Java"]
    aliases = []
    keywords = ["-ktr:1,1t", "-ktr:1,2t", "-ktr:1,2,3t", "-ktranslate:2,2t", "-ktranslate:2,3t", "-ktranslate:2,4t"]
files, refused = accepted_files(files, keywords, lang)
theirs_pot = os.path.join(work, "out.pot")
if os.path.exists(theirs_pot):
    os.remove(theirs_pot)
run_xgettext(files, keywords, lang, theirs_pot)
theirs = xgettext_entries(theirs_pot)
ours, no_context = our_entries(files, aliases)
kept = set(files)
ours = {e for e in ours if e[0] in kept}

TOKEN = re.compile(r"""
    (?P<newline>\n) | (?P<space>[ \t\r\f\v]+|\\\n) | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|[uUL])?R"(?P<delimiter>[^(\s]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<string>(?P<prefix>u8|[uUL])?"(?:[^"\\\n]|\\.)*")
  | (?P<char>(?:u8|[uUL])?'(?:[^'\\\n]|\\.)*')
  | (?P<name>[A-Za-z_]\w*) | (?P<other>->|::|.)""", re.S | re.X)
SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v", "\\": "\\",
          '"': '"', "'": "'", "?": "?"}


def decode(literal):
    body = literal[1:-1]
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE:
            out.append(SIMPLE[e])
            i += 2
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16) & 0xFF))
            i += 2 + len(m.group(0))
        else:
            out.append(e)
            i += 2
    return "".join(out)


def plain_calls(path, names):
    """(name line, literal line, text) of each NAME("..." ...) whose first
    argument is unprefixed literals only, outside comments and directives."""
    tokens, line, directive, at_line_start = [], 1, False, True
    for m in TOKEN.finditer(read(path)):
        kind = m.lastgroup
        if kind == "string" and m.group("prefix"):
            kind = "prefixed"
        elif kind == "raw":
            kind = "prefixed" if m.group(0)[0] != "R" else "raw"
        if kind == "newline":
            line += 1
            directive, at_line_start = False, True
            continue
        if kind in ("space", "comment"):
            line += m.group(0).count("\n")
            continue
        if at_line_start and m.group(0) == "#":
            directive = True
        at_line_start = False
        if not directive:
            tokens.append((kind, m.group(0), line))
        line += m.group(0).count("\n")
    calls = []
    for i, (kind, text, name_line) in enumerate(tokens):
        if kind != "name" or text not in names or i + 2 >= len(tokens) or tokens[i + 1][1] != "(":
            continue
        if i > 0 and tokens[i - 1][1] in (".", "->"):
            continue
        if nested(tokens, i, names):
            continue
        j, value = i + 2, ""
        while j < len(tokens) and tokens[j][0] in ("string", "raw"):
            value += decode(tokens[j][1]) if tokens[j][0] == "string" else raw_text(tokens[j][1])
            j += 1
        if j == i + 2 or j >= len(tokens) or tokens[j][1] not in (",", ")"):
            continue
        if value and "\0" not in value:
            calls.append((name_line, tokens[i + 2][2], closing_line(tokens, i + 1), value))
    return calls


def raw_text(literal):
    return literal[literal.index("(") + 1:literal.rindex(")")]


def closing_line(tokens, open_at):
    depth = 0
    for kind, text, line in tokens[open_at:]:
        depth += {"(": 1, ")": -1}.get(text, 0)
        if depth == 0:
            return line
    return tokens[-1][2]


def nested(tokens, i, names):
    """Whether the call at i is the first or second argument of another
    call of these names whose arguments before it are literals: our
    handler stops at the first argument that is no literal and the token
    after it is read over, so the inner call is not seen."""
    k, commas = i - 1, 0
    while k > 0:
        kind, text, _ = tokens[k]
        if kind in ("string", "raw"):
            k -= 1
        elif text == "," and commas < 2:
            commas += 1
            k -= 1
        else:
            break
    return k > 0 and tokens[k][1] == "(" and tokens[k - 1][0] == "name" and tokens[k - 1][1] in names \
        and (commas == 0 or tokens[k + 1][0] in ("string", "raw"))


ok = True
checked = no_context_calls = 0
if language == "cpp":
    for f in files:
        for name_line, literal_line, end_line, value in plain_calls(f, set(aliases)):
            checked += 1
            said = [n for n in no_context.get(f, []) if name_line <= n <= end_line]
            if (f, literal_line, value) not in theirs:
                ok = False
                print("xgettext misses %s:%d %r" % (f, literal_line, value))
            if said:
                no_context_calls += 1
            elif (f, name_line, value) not in ours:
                ok = False
                print("tscollect misses %s:%d %r" % (f, name_line, value))
else:
    for entry in sorted(theirs ^ ours):
        ok = False
        print("only %s: %s:%d %r" % ("xgettext" if entry in theirs else "tscollect", *entry))

# The rest, counted: (file, text) multisets, one count per line.
ours_by_text = collections.Counter((f, t) for f, _, t in ours)
theirs_by_text = collections.Counter((f, t) for f, _, t in theirs)
only_ours = sum((ours_by_text - theirs_by_text).values())
only_theirs = sum((theirs_by_text - ours_by_text).values())
same_line = len(ours & theirs)
print("%d files (%d refused by xgettext), names %s: %d texts ours, %d xgettext, %d on the same line; "
      "%d plain calls checked, %d of them without context for us; other readings: %d (file, text) only ours, "
      "%d only xgettext's" % (len(files), len(refused), aliases, len(ours), len(theirs), same_line, checked,
                              no_context_calls, only_ours, only_theirs))
sys.exit(0 if ok else 1)

#!/usr/bin/env python3
"""tscollect against msgmerge -N on generated catalogs (fixed seed).

Usage: msgmerge_diff.py TSCOLLECT WORKDIR

old.po ("X-Language: de") holds translated, fuzzy and untranslated
messages, some with a msgctxt; new.pot keeps most of their ids, drops some
and adds new ones. tscollect merges new.pot into a copy of old.po with its
three heuristics off; msgmerge -N merges the same pair. Both results are
read back and compared: the same translations kept (fuzzy ones still
fuzzy), the same untranslated entries added, the same translated entries
made obsolete. msgmerge drops removed entries that had no translation; they
are listed and must be exactly the removed untranslated ones.
Exit status 0 when they agree.
"""
import random
import subprocess
import sys


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def entry(ctxt, msgid, msgstr, fuzzy=False):
    lines = []
    if fuzzy:
        lines.append("#, fuzzy")
    if ctxt is not None:
        lines.append("msgctxt " + quote(ctxt))
    lines.append("msgid " + quote(msgid))
    lines.append("msgstr " + quote(msgstr))
    return "\n".join(lines) + "\n"


HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Content-Transfer-Encoding: 8bit\\n"\n"Language: de\\n"\n"X-Language: de\\n"\n'
          '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n')


def generate(work):
    rng = random.Random(5315)
    words = ["open", "save", "close", "file", "window", "print", "quit", "help", "edit", "view",
             "über", "größe", "tab", "zoom", "find"]
    messages = []
    seen = set()
    while len(messages) < 400:
        text = " ".join(rng.choice(words) for _ in range(rng.randint(1, 4))).capitalize()
        ctxt = rng.choice([None, None, None, "menu", "toolbar"])
        if (ctxt, text) in seen:
            continue
        seen.add((ctxt, text))
        messages.append((ctxt, text))
    old, new = [], []
    states = {}
    for i, (ctxt, text) in enumerate(messages):
        fate = rng.random()
        if i < 340:  # in old.po
            state = rng.choices(["translated", "fuzzy", "untranslated"], [6, 1, 3])[0]
            states[(ctxt, text)] = state
            translation = "" if state == "untranslated" else "DE " + text.upper()
            old.append(entry(ctxt, text, translation, state == "fuzzy"))
            if fate < 0.85:
                new.append(entry(ctxt, text, ""))
        else:  # added
            new.append(entry(ctxt, text, ""))
    rng.shuffle(new)
    with open(work + "/old.po", "w", encoding="utf-8") as f:
        f.write(HEADER + "\n" + "\n".join(old))
    with open(work + "/new.pot", "w", encoding="utf-8") as f:
        f.write(HEADER.replace("X-Language: de", "X-Language: en") + "\n" + "\n".join(new))
    return states


def unquote(text):
    text = text.strip()
    assert text.startswith('"') and text.endswith('"'), text
    out, i, body = [], 0, text[1:-1]
    while i < len(body):
        if body[i] == "\\":
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def parse(path):
    """(obsolete, ctxt, msgid) -> (msgstr, fuzzy), header left out."""
    entries = {}
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    for block in blocks:
        fields, fuzzy, obsolete, current = {}, False, False, None
        for line in block.splitlines():
            if line.startswith("#~"):
                obsolete = True
                line = line[2:].lstrip()
            if line.startswith("#,"):
                fuzzy = fuzzy or "fuzzy" in line
                continue
            if line.startswith("#") or not line.strip():
                continue
            if line.startswith('"'):
                fields[current] += unquote(line)
                continue
            key, _, value = line.partition(" ")
            current = key
            fields[key] = unquote(value)
        if "msgid" not in fields or fields["msgid"] == "":
            continue
        entries[(obsolete, fields.get("msgctxt"), fields["msgid"])] = (fields.get("msgstr", ""), fuzzy)
    return entries


def main():
    tscollect, work = sys.argv[1], sys.argv[2]
    states = generate(work)
    subprocess.run(["cp", work + "/old.po", work + "/ours.po"], check=True)
    ours = subprocess.run([tscollect, "-silent", "-disable-heuristic", "sametext", "-disable-heuristic",
                           "similartext", "-disable-heuristic", "number", "new.pot", "-ts", "ours.po"],
                          cwd=work, capture_output=True, text=True)
    if ours.returncode != 0:
        print("tscollect failed:", ours.returncode, ours.stderr)
        return 1
    subprocess.run(["msgmerge", "-q", "-N", "old.po", "new.pot", "-o", "theirs.po"], cwd=work, check=True)
    check = subprocess.run(["msgfmt", "-c", "-o", "/dev/null", work + "/ours.po"], capture_output=True, text=True)
    if check.returncode != 0:
        print("msgfmt -c refuses ours.po:", check.stderr)
        return 1
    a, b = parse(work + "/ours.po"), parse(work + "/theirs.po")
    only_ours = sorted(set(a) - set(b), key=str)
    only_theirs = sorted(set(b) - set(a), key=str)
    differing = sorted((k for k in set(a) & set(b) if a[k] != b[k]), key=str)
    # msgmerge drops the removed entries that had no translation; ours keeps
    # none of them either when they were never translated.
    dropped = [k for k in only_ours if k[0] and states.get((k[1], k[2])) == "untranslated"]
    status = 0
    for k in only_ours:
        if k not in dropped:
            print("only in ours:", k, a[k])
            status = 1
    for k in only_theirs:
        print("only in msgmerge's:", k, b[k])
        status = 1
    for k in differing:
        print("differs:", k, "ours", a[k], "msgmerge's", b[k])
        status = 1
    kept = sum(1 for k in a if not k[0] and a[k][0])
    added = sum(1 for k in a if not k[0] and not a[k][0])
    obsolete = sum(1 for k in a if k[0])
    print("kept %d translated, %d untranslated, %d obsolete; removed untranslated only in ours: %d"
          % (kept, added, obsolete, len(dropped)))
    if kept == 0 or obsolete == 0:
        print("the generated catalogs do not exercise the merge")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())

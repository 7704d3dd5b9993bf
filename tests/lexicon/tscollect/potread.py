"""The references of a POT file as xgettext writes it, for the comparison
scripts beside this one: (file, line, msgid, msgctxt) per reference of every
entry with a non-empty msgid (msgctxt None when absent)."""
import re

_FIELD = re.compile(r'(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+"(.*)"$')


def unquote(s):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), s)


def pot_references(path, errors="strict"):
    found = []
    refs, entry, field = [], {}, None
    for line in open(path, encoding="utf-8", errors=errors).read().split("\n") + [""]:
        if not line.strip():
            if entry.get("msgid"):
                for ref in refs:
                    f, l = ref.rsplit(":", 1)
                    found.append((f, int(l), entry["msgid"], entry.get("msgctxt")))
            refs, entry, field = [], {}, None
        elif line.startswith("#:"):
            refs += line[2:].split()
        elif line.startswith("#"):
            continue
        else:
            m = _FIELD.match(line)
            if m:
                field = m.group(1)
                entry[field] = unquote(m.group(2))
            elif line.startswith('"') and field:
                entry[field] += unquote(line[1:-1])
    return found

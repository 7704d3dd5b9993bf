#!/usr/bin/env bash
# tscompile and tsconvert against the gettext tools, each pair in one
# hyperfine run, on the machine's Russian catalogs merged into one file
# ("X-Language: ru" added to its header so that both sides see the
# language), and a merge of two generated TS halves with references.
# Pairs that need the PO format are left out while the registry has none.
# Usage: bench/catalogtools.sh [build-bin-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute: the runs below happen in a scratch directory.
bin="$(cd "${1:-$root/build/release/bin}" && pwd)"
work="$(mktemp -d /tmp/catalogtools-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

for tool in hyperfine msgunfmt msgcat msgfmt msgconv python3; do
  command -v "$tool" >/dev/null || { echo "catalogtools: $tool is missing" >&2; exit 1; }
done

mkdir parts
for mo in /usr/share/locale/ru/LC_MESSAGES/*.mo; do
  msgunfmt "$mo" -o "parts/$(basename "$mo" .mo).po" 2>/dev/null || true
done
msgcat --use-first parts/*.po -o big.po 2>/dev/null
python3 - big.po <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
marker = '"Content-Transfer-Encoding: 8bit\\n"\n'
if marker in text:
    text = text.replace(marker, marker + '"X-Language: ru\\n"\n', 1)
else:
    text = text.replace('msgstr ""\n', 'msgstr ""\n"X-Language: ru\\n"\n', 1)
open(path, "w", encoding="utf-8").write(text)
PY
messages=$(grep -c '^msgid ' big.po)
echo "== big.po: $messages messages, $(du -h big.po | cut -f1)"

hf() { hyperfine --warmup 1 --runs "${RUNS:-5}" --style basic "$@"; }

# Peak resident memory of two commands, each the largest of three runs in a
# fresh child, printed side by side with their ratio.
peak() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
def largest(command):
    best = 0
    for _ in range(3):
        out = subprocess.run(["python3", "-c",
            "import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL);"
            " print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"] + command.split(),
            check=True, capture_output=True, text=True).stdout
        best = max(best, int(out))
    return best
name_a, command_a, name_b, command_b = sys.argv[1:5]
a, b = largest(command_a), largest(command_b)
print(f"peak memory: {name_a} {a / 1024:.1f} MiB, {name_b} {b / 1024:.1f} MiB, ratio {a / b:.2f}x")
PY
}

if "$bin/tsconvert" big.po -o big.ts 2>/dev/null; then
  hf -n "tscompile big.po" "$bin/tscompile -silent big.po" -n "msgfmt big.po" "msgfmt big.po -o big.mo"
  peak "tscompile big.po" "$bin/tscompile -silent big.po" "msgfmt big.po" "msgfmt big.po -o big.mo"
  hf -n "tscompile big.ts" "$bin/tscompile -silent big.ts" -n "msgfmt big.po" "msgfmt big.po -o big.mo"
  hf -n "tsconvert big.po -o big.ts" "$bin/tsconvert big.po -o big2.ts" \
     -n "msgcat big.po" "msgcat big.po -o out.po" -n "msgconv -t UTF-8" "msgconv -t UTF-8 big.po -o conv.po"
else
  echo "note: the registry has no PO loader yet; the pairs on big.po are left out" >&2
  python3 "$root/bench/gen_ts.py" big.ts "$messages"
  echo "== generated big.ts with the same number of messages"
  hf -n "tscompile big.ts (generated)" "$bin/tscompile -silent big.ts" -n "msgfmt big.po" "msgfmt big.po -o big.mo"
fi

# Two halves of a generated catalog, every other message of each context.
python3 "$root/bench/gen_ts.py" full.ts "$messages"
python3 - full.ts a.ts b.ts <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
head, rest = text.split("<context>", 1)
a, b = [head], [head]
for ctx in re.findall(r"<context>(.*?)</context>", "<context>" + rest, re.S):
    name = re.search(r"<name>.*?</name>", ctx).group(0)
    msgs = re.findall(r"    <message.*?</message>\n", ctx, re.S)
    a.append("<context>\n    " + name + "\n" + "".join(msgs[0::2]) + "</context>\n")
    b.append("<context>\n    " + name + "\n" + "".join(msgs[1::2]) + "</context>\n")
open(sys.argv[2], "w", encoding="utf-8").write("".join(a) + "</TS>\n")
open(sys.argv[3], "w", encoding="utf-8").write("".join(b) + "</TS>\n")
PY
if "$bin/tsconvert" a.ts -o a.po 2>/dev/null && "$bin/tsconvert" b.ts -o b.po 2>/dev/null; then
  hf -n "tsconvert a.ts b.ts" "$bin/tsconvert a.ts b.ts -o merged.ts" \
     -n "msgcat --use-first a.po b.po" "msgcat --use-first a.po b.po -o merged.po"
else
  hf -n "tsconvert a.ts b.ts (merge of $messages)" "$bin/tsconvert a.ts b.ts -o merged.ts"
fi

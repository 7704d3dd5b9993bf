#!/usr/bin/env python3
"""Writes the named-locale database of the core library.

Reads CLDR 37 in the JSON form of the npm packages cldr-core@37.0.0 (the list of
locales and the likely-subtags pairs) and cldr-localenames-full@37.0.0 (English
names of languages, scripts and countries), keeps what the code tables of
corelib/text/zvlocalecodes.cpp can name, and writes corelib/text/zvlocaledata.cpp:
the locale records grouped by language, the per-language index, the
likely-subtags pairs and the English name tables.

    cd /tmp && npm pack cldr-core@37.0.0 cldr-localenames-full@37.0.0
    mkdir core names
    tar xzf cldr-core-37.0.0.tgz -C core && tar xzf cldr-localenames-full-37.0.0.tgz -C names
    python3 tools/locale/generate_locale_data.py /tmp/core/package /tmp/names/package

The output depends on nothing but the packages and the code tables: running the
generator again reproduces the file byte for byte. With --verify FILE it reads
a written file back and checks its counts and a sample of rows against the
packages instead.
"""

import argparse
import json
import os
import re
import sys

REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CODES_SOURCE = os.path.join(REPO_ROOT, "corelib", "text", "zvlocalecodes.cpp")
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "corelib", "text", "zvlocaledata.cpp")

GENERATED_BY = "tools/locale/generate_locale_data.py"
PACKAGES = "cldr-core@37.0.0 and cldr-localenames-full@37.0.0"

# The record counts this data gives; a change means the packages or the code
# tables changed.
EXPECTED_RECORDS = 548
EXPECTED_PAIRS = 811

# The catalog tools name the languages of their plural-rule table by these
# spellings; where CLDR's English name differs, the table's spelling wins so
# that the names the tools print and match stay as they were.
PLURAL_TABLE_SPELLINGS = {
    "bn": "Bengali",
    "gd": "Gaelic",
    "ik": "Inupiak",
    "kl": "Greenlandic",
    "ky": "Kirghiz",
    "nb": "Norwegian Bokmal",
    "or": "Oriya",
    "ug": "Uighur",
    "vo": "Volapuk",
}

# Every language the plural-rule table lists; each must name exactly one code.
PLURAL_TABLE_LANGUAGES = """
Abkhazian Afar Afrikaans Albanian Amharic Arabic Armenian Assamese Aymara
Azerbaijani Bashkir Basque Belarusian Bengali Bislama Bosnian Breton Bulgarian
Burmese Catalan Chinese Cornish Corsican Croatian Czech Danish Divehi Dutch
Dzongkha English Esperanto Estonian Faroese Fijian Filipino Finnish French
Friulian Gaelic Galician Georgian German Greek Greenlandic Guarani Gujarati
Hausa Hebrew Hindi Hungarian Icelandic Indonesian Interlingua Interlingue
Inuktitut Inupiak Irish Italian Japanese Javanese Kannada Kashmiri Kazakh Khmer
Kinyarwanda Kirghiz Korean Kurdish Lao Latin Latvian Lingala Lithuanian
Luxembourgish Macedonian Malagasy Malay Malayalam Maltese Manx Maori Marathi
Mongolian Nauru Nepali Northern_Sami Northern_Sotho Norwegian_Bokmal
Norwegian_Nynorsk Occitan Oriya Oromo Pashto Persian Polish Portuguese Punjabi
Quechua Romanian Romansh Rundi Russian Samoan Sanskrit Serbian Shona Sindhi
Sinhala Slovak Slovenian Somali Southern_Sotho Spanish Sundanese Swahili Swati
Swedish Tajik Tamil Tatar Telugu Thai Tibetan Tigrinya Tongan Tsonga Tswana
Turkish Turkmen Uighur Ukrainian Urdu Uzbek Vietnamese Volapuk Walloon Welsh
Western_Frisian Wolof Xhosa Yiddish Yoruba Zhuang Zulu
""".split()

# Locales and pairs checked by --verify: a tag of the list or a likely-subtags
# key, and the (language, script, country) codes its record or pair must hold.
VERIFY_SAMPLES = [
    ("de", ("de", "Latn", "DE")),
    ("de-CH", ("de", "Latn", "CH")),
    ("pt", ("pt", "Latn", "BR")),
    ("zh", ("zh", "Hans", "CN")),
    ("zh-Hant", ("zh", "Hant", "TW")),
    ("sr-Latn", ("sr", "Latn", "RS")),
    ("en-001", ("en", "Latn", "001")),
]
VERIFY_NAMES = [("language", "de"), ("language", "en"), ("script", "Cyrl"), ("country", "US"),
                ("country", "419")]

# The C locale's number characters and texts, which every record carries.
C_RECORD_FIELDS = [
    "'.', ',', ';', '%', '0', '-', '+', 'e',",
    "'\"', '\"', '\\'', '\\'',",
    "0, 0, 0, 0, 0, 0, 0, 0,       /* list patterns */",
    "0, 0, 0, 0, 0, 0, 0, 0,       /* date and time formats */",
    "0, 28, 28, 57, 85, 14,        /* stand-alone short, long, narrow days */",
    "0, 28, 28, 57, 99, 14,        /* short, long, narrow days */",
    "0, 2, 0, 2,                   /* AM, PM */",
    "0, 0, 0, 0, 0, 0,             /* byte units */",
    "{ 0, 0, 0 },                  /* currency code */",
    "0, 0, 0, 0,                   /* currency symbol and name */",
    "0, 0, 0, 0,                   /* currency formats */",
    "0, 0, 0, 0,                   /* endonyms */",
    "0                             /* calendar bits */",
]


# The C locale's month-name pairs in the Roman calendars' pool: stand-alone
# short, long and narrow, then short, long and narrow (the month numbers).
C_MONTH_NAMES = "{ 0, 48 }, { 48, 86 }, { 134, 24 }, { 0, 48 }, { 48, 86 }, { 158, 29 }"


def fail(message):
    sys.stderr.write("generate_locale_data.py: %s\n" % message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail("cannot read %s: %s" % (path, e))


def read_code_tables(path):
    """The three code tables as lists indexed by enumeration value."""
    try:
        with open(path, encoding="ascii") as f:
            text = f.read()
    except OSError as e:
        fail("cannot read %s: %s" % (path, e))

    def table(name, width):
        m = re.search(r"const char %s\[\] =\n(.*?);\n" % name, text, re.S)
        check(m, "%s not found in %s" % (name, path))
        raw = "".join(re.findall(r'"((?:[^"\\]|\\0)*)"', m.group(1))).replace("\\0", "\0")
        cells = [raw[i:i + width] for i in range(0, len(raw), width)]
        if width == 3:
            # Up to the cell that ends the table.
            end = next(i for i, c in enumerate(cells) if c[0] == "\0")
            cells = cells[:end]
        return [c.rstrip("\0").strip() for c in cells]

    languages = table("localeLanguageCodes", 3)
    scripts = table("localeScriptCodes", 4)
    countries = table("localeCountryCodes", 3)
    check(len(languages) == 371 and len(scripts) == 142 and len(countries) == 262,
          "unexpected code table sizes %d, %d, %d" % (len(languages), len(scripts), len(countries)))
    return languages, scripts, countries


class Codes:
    def __init__(self, languages, scripts, countries):
        self.languages, self.scripts, self.countries = languages, scripts, countries
        self.language = {c: i for i, c in enumerate(languages) if c}
        # Zzzz and ZZ (unknown) are the tables' "any" values.
        self.script = {c: i for i, c in enumerate(scripts)}
        self.country = {c: i for i, c in enumerate(countries)}

    def triple(self, tag):
        """(language, script, country) values of a tag, or None when a code is
        not in the tables or the tag has more parts (variants)."""
        parts = tag.split("-")
        language = parts[0]
        rest = parts[1:]
        script = country = None
        if rest and len(rest[0]) == 4 and rest[0][0].isalpha():
            script = rest.pop(0)
        if rest and (len(rest[0]) == 2 or (len(rest[0]) == 3 and rest[0].isdigit())):
            country = rest.pop(0)
        if rest:
            return None
        ids = [0, 0, 0]
        if language != "und":
            if language not in self.language:
                return None
            ids[0] = self.language[language]
        for k, code, table in ((1, script, self.script), (2, country, self.country)):
            if code is not None:
                if code not in table:
                    return None
                ids[k] = table[code]
        return tuple(ids)

    def name(self, triple):
        return "%s_%s_%s" % (self.languages[triple[0]] or "und", self.scripts[triple[1]],
                             self.countries[triple[2]])


def likely_pairs(codes, core):
    data = read_json(os.path.join(core, "supplemental", "likelySubtags.json"))
    pairs = {}
    for key, value in data["supplemental"]["likelySubtags"].items():
        a, b = codes.triple(key), codes.triple(value)
        if a is None or b is None:
            continue
        # A completion that names no language (und-AQ) completes nothing.
        if not b[0]:
            continue
        check(a not in pairs, "two likely-subtags pairs for %s" % key)
        check(b[1], "the completion of %s has no script" % key)
        pairs[a] = b
    # Sorted by the partial identifier, which is unique, so a lookup can search
    # by halves and still find the one pair a search from the start finds.
    return sorted(pairs.items())


def complete(pairs, triple):
    """The likely-subtags completion of the core library."""
    table = dict(pairs)
    l, s, c = triple
    if not (l or s or c):
        return triple
    if (l, s, c) in table:
        return table[(l, s, c)]
    if s and (l, 0, c) in table:
        p = table[(l, 0, c)]
        return (p[0], s, p[2])
    if c:
        if (l, s, 0) in table:
            p = table[(l, s, 0)]
            return (p[0], p[1], c)
        if s and (l, 0, 0) in table:
            return (table[(l, 0, 0)][0], s, c)
    if l and (0, s, 0) in table:
        p = table[(0, s, 0)]
        return (l, p[1], p[2])
    return triple


def locale_records(codes, core, pairs):
    """The records after the C record: every locale of the full list that the
    tables can name, completed and without repeats, grouped by language with
    the language's own likely locale first."""
    data = read_json(os.path.join(core, "availableLocales.json"))
    records = set()
    for tag in data["availableLocales"]["full"]:
        triple = codes.triple(tag)
        if triple is None or triple[0] == 0:
            continue
        records.add(complete(pairs, triple))

    def order(record):
        default = complete(pairs, (record[0], 0, 0))
        return (record[0], record != default, record[1], record[2])

    return sorted(records, key=order)


def english_names(codes, names_dir):
    base = os.path.join(names_dir, "main", "en")

    def read(kind):
        return read_json(os.path.join(base, kind + ".json"))["main"]["en"]["localeDisplayNames"][kind]

    languages, scripts, countries = read("languages"), read("scripts"), read("territories")
    # A code CLDR has no English name for is named by itself.
    language_names = ["Default", "C"] + [PLURAL_TABLE_SPELLINGS.get(c) or languages.get(c, c)
                                          for c in codes.languages[2:]]
    script_names = ["Default"] + [scripts.get(c, c) for c in codes.scripts[1:]]
    country_names = ["Default"] + [countries.get(c, c) for c in codes.countries[1:]]

    for name in PLURAL_TABLE_LANGUAGES:
        name = name.replace("_", " ")
        count = language_names.count(name)
        check(count == 1, "the plural-table language %r names %d languages" % (name, count))
    return language_names, script_names, country_names


def c_string(text):
    """A C literal of the UTF-8 bytes; octal escapes cannot run into the next
    character."""
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return '"%s"' % "".join(out)


def write_source(path, codes, records, pairs, index, names):
    language_names, script_names, country_names = names
    lines = []
    emit = lines.append
    emit("// Generated by %s from %s; do not edit." % (GENERATED_BY, PACKAGES))
    emit("// Regenerate with the generator and check with tools/locale/check_locale_data.sh.")
    emit('#include "text/zvlocale_p.h"')
    emit('#include "text/zvlocalenames_p.h"')
    emit('#include "time/zvcalendarbackend_p.h"')
    emit("")
    emit("namespace VelaPrivate {")
    emit("")
    emit("// Every record carries the C locale's number characters and texts.")
    emit("#define ZV_C_LOCALE_FIELDS \\")
    for i, field in enumerate(C_RECORD_FIELDS):
        emit("    " + field + (" \\" if i + 1 < len(C_RECORD_FIELDS) else ""))
    emit("")
    emit("// Record 0 is the C locale; the others follow grouped by language, the")
    emit("// language's likely locale first.")
    def emit_rows(declaration, fields):
        # One row per record, C first, each the record's identifier and fields.
        emit(declaration + " = {")
        emit("    { 1, 0, 0, %s }, // C" % fields)
        for r in records:
            emit("    { %d, %d, %d, %s }, // %s" % (r[0], r[1], r[2], fields, codes.name(r)))
        emit("};")

    emit_rows("const ZvLocaleData localeData[]", "ZV_C_LOCALE_FIELDS")
    emit("const int localeDataCount = %d;" % (len(records) + 1))
    emit("")
    emit("#undef ZV_C_LOCALE_FIELDS")
    emit("")
    emit("// The month names of the Roman calendars for each record, in record order")
    emit("// (a locale's record index selects its row): the C locale's names.")
    emit("#define ZV_C_MONTH_NAMES %s" % C_MONTH_NAMES)
    emit("")
    emit_rows("const ZvCalendarBackend::MonthIndexRow romanMonthIndexData[]", "ZV_C_MONTH_NAMES")
    emit("")
    emit("#undef ZV_C_MONTH_NAMES")
    emit("")
    emit("// The position of each language's first record; 0 for languages without records.")
    emit("const ushort localeIndex[%d] = {" % len(index))
    for i in range(0, len(index), 12):
        emit("    " + " ".join("%d," % v for v in index[i:i + 12]))
    emit("};")
    emit("")
    emit("// (partial identifier, its completion), sorted by the partial identifier.")
    emit("const ZvLocaleId likelySubtags[][2] = {")
    for a, b in pairs:
        emit("    { { %d, %d, %d }, { %d, %d, %d } }, // %s -> %s"
             % (a + b + (codes.name(a), codes.name(b))))
    emit("};")
    emit("const int likelySubtagsCount = %d;" % len(pairs))
    for kind, table in (("Language", language_names), ("Script", script_names),
                        ("Country", country_names)):
        emit("")
        emit("// English names by %s value, UTF-8." % kind.lower())
        emit("const char *const locale%sNames[] = {" % kind)
        for i, name in enumerate(table):
            emit("    %s, // %d" % (c_string(name), i))
        emit("};")
        emit("const int locale%sNameCount = %d;" % (kind, len(table)))
    emit("")
    emit("} // namespace VelaPrivate")
    try:
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    except OSError as e:
        fail("cannot write %s: %s" % (path, e))


def build(core, names_dir):
    codes = Codes(*read_code_tables(CODES_SOURCE))
    pairs = likely_pairs(codes, core)
    records = locale_records(codes, core, pairs)
    check(len(records) + 1 == EXPECTED_RECORDS, "%d records, expected %d" % (len(records) + 1, EXPECTED_RECORDS))
    check(len(pairs) == EXPECTED_PAIRS, "%d pairs, expected %d" % (len(pairs), EXPECTED_PAIRS))
    index = [0] * len(codes.languages)
    for position, r in reversed(list(enumerate(records, 1))):
        index[r[0]] = position
    return codes, records, pairs, index, english_names(codes, names_dir)


def verify(path, core, names_dir):
    """Reads a written file back and checks it against the packages."""
    codes, records, pairs, index, names = build(core, names_dir)
    try:
        with open(path, encoding="ascii") as f:
            text = f.read()
    except OSError as e:
        fail("cannot read %s: %s" % (path, e))
    rows = [tuple(map(int, m)) for m in re.findall(r"^    \{ (\d+), (\d+), (\d+), ZV_C_LOCALE_FIELDS \}", text, re.M)]
    month_rows = [tuple(map(int, m)) for m in re.findall(r"^    \{ (\d+), (\d+), (\d+), ZV_C_MONTH_NAMES \}", text, re.M)]
    check(month_rows == rows, "the month-name rows do not follow the records")
    written_pairs = {tuple(map(int, m[:3])): tuple(map(int, m[3:])) for m in re.findall(
        r"^    \{ \{ (\d+), (\d+), (\d+) \}, \{ (\d+), (\d+), (\d+) \} \}", text, re.M)}
    check(len(rows) == EXPECTED_RECORDS, "%s holds %d records" % (path, len(rows)))
    check(len(written_pairs) == EXPECTED_PAIRS, "%s holds %d pairs" % (path, len(written_pairs)))
    check(rows[0] == (1, 0, 0), "record 0 is not the C locale")

    likely = read_json(os.path.join(core, "supplemental", "likelySubtags.json"))["supplemental"]["likelySubtags"]
    available = read_json(os.path.join(core, "availableLocales.json"))["availableLocales"]["full"]
    for tag, expected in VERIFY_SAMPLES:
        check(tag in available, "%s is not a locale of the package" % tag)
        triple = tuple(t[c] if c else 0 for t, c in zip((codes.language, codes.script, codes.country), expected))
        check(triple in rows, "no record %s for %s" % (expected, tag))
        if tag in likely:
            check(written_pairs.get(codes.triple(tag)) == codes.triple(likely[tag]),
                  "the pair of %s does not give %s" % (tag, likely[tag]))
    for language in {r[0] for r in rows[1:]}:
        first = next(i for i, r in enumerate(rows) if r[0] == language)
        check(index[language] == first, "the index of language %d is not its first record" % language)

    base = os.path.join(names_dir, "main", "en")
    tables = {"language": (0, codes.language, "languages"), "script": (1, codes.script, "scripts"),
              "country": (2, codes.country, "territories")}
    for kind, code in VERIFY_NAMES:
        k, table, file_kind = tables[kind]
        english = read_json(os.path.join(base, file_kind + ".json"))["main"]["en"]["localeDisplayNames"][file_kind][code]
        check(c_string(english) + ", // %d" % table[code] in text, "the name of %s is not %r" % (code, english))
    print("OK: %d records, %d pairs and the sampled rows match the packages" % (len(rows), len(written_pairs)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("core", help="the unpacked cldr-core-37.0.0 package directory")
    parser.add_argument("names", help="the unpacked cldr-localenames-full-37.0.0 package directory")
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--verify", metavar="FILE", help="check a written file instead of writing one")
    args = parser.parse_args()
    if args.verify:
        verify(args.verify, args.core, args.names)
        return
    write_source(args.output, *build(args.core, args.names))


if __name__ == "__main__":
    main()

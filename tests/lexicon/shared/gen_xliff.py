#!/usr/bin/env python3
"""Writes an XLIFF document of about N units (seeded, so the same arguments give
the same bytes) for comparing two builds' loads: every element the reader acts
on and many it ignores, nested and plural groups, alternative translations,
locations, contexts, notes, extension elements inside and outside units,
placeholders with escapes, entities, character references, CDATA, carriage
returns, the length-variant separator, empty, self-closing and missing
elements, white space of every kind between tags.

Usage: gen_xliff.py SEED UNITS [MISSING_SOURCE_RATE] > FILE
A missing-source rate above zero makes loads that stop with an error."""
import random
import sys

XLIFF12 = "urn:oasis:names:tc:xliff:document:1.2"
XLIFF11 = "urn:oasis:names:tc:xliff:document:1.1"
EXTENSION = "urn:stoneweave:names:ts:document:1.0"
PIECES = ["a", "b c", " ", "\n", "\r\n", "&#13;", "&#xD;", "&#10;", "&amp;", "&lt;", "&gt;", "&quot;", "\u00e9",
          "\u2762", "\u0436\u0437", "<![CDATA[p\rq]]>", "<![CDATA[]]>", "some plain words", "\\", "x", "\t",
          "&#x1F600;", "\U0001F600", "  lead", "$HOME `x` ; 'q'"]


class Writer:
    def __init__(self, seed, missing):
        self.r = random.Random(seed)
        self.missing = missing

    def text(self, most=4):
        return "".join(self.r.choice(PIECES) for _ in range(self.r.randrange(most + 1)))

    def placeholder(self):
        return '<ph id="ph%d" ctype="x-ch-%d">\\%s</ph>' % (self.r.randrange(9), self.r.randrange(9),
                                                          self.r.choice("abtnvfrq\\"))

    def rich(self):
        out = ""
        for _ in range(self.r.randrange(4)):
            out += self.text(2)
            if self.r.random() < 0.15:
                out += self.placeholder()
        return out

    def element(self, name, attributes=""):
        kind = self.r.randrange(6)
        if kind == 0:
            return "<%s%s/>" % (name, attributes)
        if kind == 1:
            return "<%s%s></%s>" % (name, attributes, name)
        return "<%s%s>%s</%s>" % (name, attributes, self.rich(), name)

    def blank(self):
        return self.r.choice(["", "", " ", "\n    ", "\r\n  ", "\t"])

    def context_groups(self):
        out = ""
        for _ in range(self.r.choice([0, 0, 0, 1, 2, 3])):
            kind = self.r.randrange(5)
            if kind == 0:
                out += ('<context-group purpose="location"><context context-type="linenumber">%s</context>'
                        '</context-group>' % self.r.choice(["10", " 7 ", "x", "", "-3", "99999999999"]))
            elif kind == 1:
                out += ('<context-group purpose="location"><context context-type="sourcefile">%s</context>'
                        '<context context-type="linenumber">%d</context></context-group>'
                        % (self.r.choice(["src/a.cpp", "b c.h", "Obsolete_PO_entries", ""]), self.r.randrange(100)))
            elif kind == 2:
                out += ('<context-group><context context-type="x-gettext-msgctxt">%s</context></context-group>'
                        % self.text())
            elif kind == 3:
                out += ('<context-group><context context-type="x-gettext-previous-msgctxt">%s</context>'
                        '</context-group>' % self.text())
            else:
                out += ('<context-group purpose="%s"><context context-type="%s">%s</context></context-group>'
                        % (self.r.choice(["location", "other"]),
                           self.r.choice(["sourcefile", "linenumber", "x-gettext-msgctxt", "z"]), self.text()))
            out += self.blank()
        return out

    def notes(self):
        out = ""
        for _ in range(self.r.choice([0, 0, 1, 2])):
            out += self.r.choice(['<note annotates="source" from="developer">%s</note>',
                                  '<note from="translator">%s</note>', "<note>%s</note>",
                                  '<note annotates="source">%s</note>']) % self.text() + self.blank()
        return out

    def extensions(self):
        out = ""
        for _ in range(self.r.choice([0, 0, 0, 1, 2])):
            name = self.r.choice(["po-flags", "po-msgid_plural", "kept", "po-old_msgid_plural", "x"])
            out += "<stoneweave:%s>%s</stoneweave:%s>" % (name, self.text(), name) + self.blank()
        return out

    def unit_attributes(self):
        out = ' id="%s"' % self.r.choice(["_msg%d" % self.r.randrange(1000), "my.id", "u%d" % self.r.randrange(99),
                                          "", "_ms", "a&amp;b"])
        if self.r.random() < 0.8:
            out += ' approved="%s"' % self.r.choice(["yes", "yes", "no", "Yes"])
        if self.r.random() < 0.2:
            out += ' translate="%s"' % self.r.choice(["no", "yes"])
        return out

    def unit(self):
        out = "<trans-unit%s>" % self.unit_attributes() + self.blank()
        source_attributes = ' xml:space="preserve"' if self.r.random() < 0.7 else ""
        if self.r.random() < 0.05:
            source_attributes += ' stoneweave:plural="yes"'
        if self.r.random() >= self.missing:
            out += self.element("source", source_attributes) + self.blank()
        for _ in range(self.r.choice([0, 1, 1, 1, 1, 2])):
            out += self.element("target", self.r.choice(["", "", ' restype="x-dummy"', ' state="new"'])) + self.blank()
        if self.r.random() < 0.15:
            out += "<alt-trans>" + self.blank()
            for _ in range(self.r.choice([0, 1, 1, 2])):
                out += self.element("source", ' stoneweave:plural="yes"' if self.r.random() < 0.3 else "")
                out += self.blank()
            if self.r.random() < 0.5:
                out += self.element("target") + self.blank()
            out += "</alt-trans>" + self.blank()
        out += self.context_groups() + self.notes() + self.extensions()
        return out + "</trans-unit>" + self.blank()

    def body(self, units, depth=0):
        out = ""
        for _ in range(units):
            kind = self.r.random()
            if kind < 0.1 and depth < 3:
                out += ('<group restype="x-stoneweave-lexicon-context" resname="%s">'
                        % self.r.choice(["Main", "Dialog", "a &amp; b", "", "\u0436"]))
                out += self.blank() + self.body(self.r.randrange(1, 6), depth + 1) + "</group>" + self.blank()
            elif kind < 0.18:
                out += '<group restype="x-gettext-plurals"%s%s>' % (
                    self.r.choice([' id="pl%d"' % self.r.randrange(50), ""]), self.r.choice(["", ' translate="no"']))
                out += self.blank() + self.context_groups() + self.notes() + self.extensions()
                for _ in range(self.r.randrange(1, 4)):
                    out += self.unit()
                out += "</group>" + self.blank()
            elif kind < 0.2 and depth < 3:
                out += '<group restype="other">' + self.body(self.r.randrange(1, 3), depth + 1) + "</group>"
                out += self.blank()
            else:
                out += self.unit()
        return out

    def document(self, units):
        out = ['<?xml version="1.0" encoding="utf-8"?>\n']
        if self.r.random() < 0.5:
            out.append("<!DOCTYPE xliff [<!ENTITY cr '&#13;'><!ENTITY e 'ent'>]>\n")
        namespace = XLIFF12 if self.r.random() < 0.8 else XLIFF11
        out.append('<xliff version="1.2" xmlns="%s" xmlns:stoneweave="%s">\n' % (namespace, EXTENSION))
        for k in range(3):
            out.append("  <stoneweave:header%d>%s</stoneweave:header%d>\n" % (k, self.text(), k))
        per_file = max(1, units // self.r.randrange(1, 5))
        left = units
        while left > 0:
            here = min(left, per_file)
            left -= here
            out.append('<file original="%s" datatype="plaintext" source-language="%s" target-language="%s"><body>'
                       % (self.r.choice(["src/main.cpp", "Obsolete_PO_entries", ""]),
                          self.r.choice(["en", "en-US", "de"]), self.r.choice(["ru", "pt-BR", ""])))
            out.append(self.body(here))
            out.append("</body></file>\n")
        out.append("</xliff>\n")
        return "".join(out)


def main():
    seed = int(sys.argv[1])
    units = int(sys.argv[2])
    missing = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    sys.stdout.buffer.write(Writer(seed, missing).document(units).encode("utf-8"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a corpus of strict JSON documents with the values the standard
json module reads from them, for the C++ reader to compare against.

Output, one document per two lines:
  D <hex of the document's bytes>
  E <tokens>, a pre-order walk of the value:
    A<n> array of n items; O<n> object of n members, each K<hex> then a value
    (keys in the order json.loads keeps them); S<hex> a text as UTF-16LE
    units; N<hex of the binary64>:<I|D> a number and whether the reader must
    store it as a 64-bit integer (I) or a double (D); T, F, Z true, false, null.
"""
import json
import random
import struct
import sys

INT_MIN, INT_MAX_EXCL = -2 ** 63, 2 ** 63


class Num:
    def __init__(self, text):
        self.text = text


def storage(text):
    # Without point and exponent a text in the 64-bit range is an integer;
    # otherwise the double decides: integral and in range stays an integer.
    if not any(c in text for c in ".eE") and INT_MIN <= int(text) < INT_MAX_EXCL:
        return "I"
    d = float(text)
    return "I" if d.is_integer() and INT_MIN <= d < INT_MAX_EXCL else "D"


def utf16(s):
    return s.encode("utf-16-le", "surrogatepass").hex()


def dump(v, out):
    if isinstance(v, list):
        out.append("A%d" % len(v))
        for item in v:
            dump(item, out)
    elif isinstance(v, dict):
        out.append("O%d" % len(v))
        for k, item in v.items():
            out.append("K" + utf16(k))
            dump(item, out)
    elif isinstance(v, Num):
        out.append("N%s:%s" % (struct.pack("<d", float(v.text)).hex(), storage(v.text)))
    elif isinstance(v, str):
        out.append("S" + utf16(v))
    elif v is True:
        out.append("T")
    elif v is False:
        out.append("F")
    elif v is None:
        out.append("Z")
    else:
        raise TypeError(v)


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def ws(self):
        return self.r.choice(["", "", "", " ", "\n", "\t ", "\r\n  "])

    def number(self):
        r = self.r
        kind = r.randrange(12)
        if kind == 0:
            return r.choice(["0", "-0", "-0.0", "0.0", "1.0", "1e2", "1E+2", "-1.5e1", "2.50e1",
                             "9223372036854775807", "-9223372036854775808", "9223372036854775808",
                             "-9223372036854775809", "18446744073709551616", "1e-310", "5e-324",
                             "1.7976931348623157e308", "9.2233720368547758e18", "-9.2233720368547758e18",
                             "0.1", "1e22", "1e23", "123456789012345678901234567890", "0e-400", "1e-5"])
        if kind < 6:
            return str(r.randint(-10 ** r.randrange(1, 20), 10 ** r.randrange(1, 20)))
        sign = r.choice(["", "", "-"])
        intpart = r.choice(["0", str(r.randrange(1, 10 ** r.randrange(1, 12)))])
        frac = "." + "".join(r.choice("0123456789") for _ in range(r.randrange(1, 18))) if r.random() < 0.8 else ""
        exp = ""
        if r.random() < 0.4:
            exp = r.choice("eE") + r.choice(["", "+", "-"]) + str(r.randrange(0, 250))
        return sign + intpart + frac + exp

    def char(self):
        r = self.r
        kind = r.randrange(10)
        if kind < 4:
            return chr(r.randrange(0x20, 0x7f))
        if kind < 6:
            return chr(r.choice([r.randrange(0xa0, 0x800), r.randrange(0x800, 0xd800),
                                 r.randrange(0xe000, 0xfffe)]))
        if kind < 7:
            return chr(r.randrange(0x10000, 0x110000))
        if kind < 9:
            return r.choice("\"\\/\b\f\n\r\t")
        return chr(r.randrange(0, 0x20))

    def write_char(self, c, value):
        # Mix raw and escaped spellings of the same characters.
        r = self.r
        cp = ord(c)
        if c in "\"\\":
            return "\\" + c
        if cp < 0x20:
            short = {"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}
            if c in short and r.random() < 0.5:
                return short[c]
            return "\\u%04x" % cp
        if r.random() < 0.25:
            if cp > 0xffff:
                cp -= 0x10000
                return "\\u%04X\\u%04x" % (0xd800 + (cp >> 10), 0xdc00 + (cp & 0x3ff))
            return "\\u%04x" % cp
        if c == "/" and r.random() < 0.5:
            return "\\/"
        return c

    def string(self, key=False):
        r = self.r
        # No key pool entry in U+E000..U+FFFF: escaped keys order by unit, so
        # beside astral keys such a key could sit apart from its plain twin.
        # No key of the pool lies in U+E000..U+FFFF: escaped keys order by
        # unit, so beside astral keys such a key could sit apart from its
        # plain twin and both would survive.
        if key and r.random() < 0.6:
            text = r.choice(["a", "b", "ab", "", "\u00e9", "\U0001F600", "z", "A\u0000"])
        else:
            text = "".join(self.char() for _ in range(r.randrange(0, 12)))
            if not key and r.random() < 0.05:
                text = "\ufeff" + text
        out = "".join(self.write_char(c, not key) for c in text)
        if not key and r.random() < 0.03:
            out += r.choice(["\\ud800", "\\udfff", "\\ud83d"])  # lone surrogates
        return '"' + out + '"'

    def value(self, depth):
        r = self.r
        kind = r.randrange(10 if depth < 6 else 6)
        if kind < 2:
            return self.number()
        if kind < 4:
            return self.string()
        if kind < 6:
            return r.choice(["true", "false", "null"])
        if kind < 8:
            return self.array(depth + 1)
        return self.object(depth + 1)

    def array(self, depth):
        items = [self.ws() + self.value(depth) + self.ws() for _ in range(self.r.randrange(0, 6))]
        return "[" + ",".join(items) + (self.ws() if not items else "") + "]"

    def object(self, depth):
        members = [self.ws() + self.string(key=True) + self.ws() + ":" + self.ws() + self.value(depth) + self.ws()
                   for _ in range(self.r.randrange(0, 7))]
        return "{" + ",".join(members) + (self.ws() if not members else "") + "}"


def main():
    seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    g = Gen(seed)
    out = sys.stdout
    for i in range(count):
        text = g.ws() + (g.array(1) if i % 2 else g.object(1)) + g.ws()
        data = text.encode("utf-8", "surrogatepass")
        value = json.loads(data, parse_int=Num, parse_float=Num)
        tokens = []
        dump(value, tokens)
        out.write("D " + data.hex() + "\n")
        out.write("E " + " ".join(tokens) + "\n")


if __name__ == "__main__":
    main()

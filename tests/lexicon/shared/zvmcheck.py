#!/usr/bin/env python3
"""An independent checker of compact catalog files, written from the format:
block order, sorted hash entries, record hashes, context buckets and pool
offsets. Prints nothing and exits 0 when every file holds; else the faults."""
import struct
import sys

MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
ORDER = [0xA7, 0x96, 0x42, 0x69, 0x2F, 0x88]


def string_hash(data):
    h = 0
    for c in data:
        if c == 0:
            break
        h = ((h << 4) + c) & 0xFFFFFFFF
        g = h & 0xF0000000
        if g:
            h ^= g >> 24
        h &= ~g & 0xFFFFFFFF
    return h or 1


def table_size(n):
    for limit, size in ((60, 151), (200, 503), (750, 1511), (2500, 5003), (10000, 15013)):
        if n < limit:
            return size
    return (3 * n // 2) & 0xFFFF


def check(path, mode):
    faults = []
    data = open(path, "rb").read()
    if data[:16] != MAGIC:
        return ["magic"]
    blocks, at, order = {}, 16, []
    while at < len(data):
        tag, length = data[at], struct.unpack(">I", data[at + 1:at + 5])[0]
        if length == 0:
            faults.append("empty block %x" % tag)
        blocks[tag] = data[at + 5:at + 5 + length]
        order.append(tag)
        at += 5 + length
    if at != len(data):
        faults.append("trailing bytes")
    if order != [t for t in ORDER if t in order]:
        faults.append("block order %s" % order)
    hashes = blocks.get(0x42, b"")
    messages = blocks.get(0x69, b"")
    entries = [struct.unpack(">II", hashes[i:i + 8]) for i in range(0, len(hashes), 8)]
    if entries != sorted(entries):
        faults.append("hash entries unsorted")
    contexts = set()
    offsets = sorted(o for _, o in entries)
    if offsets and offsets[0] != 0:
        faults.append("first record not at 0")
    for h, offset in entries:
        p, fields = offset, {}
        while True:
            tag = messages[p]
            p += 1
            if tag == 1:
                break
            length = struct.unpack(">I", messages[p:p + 4])[0]
            p += 4
            if tag == 3:
                if length != 0xFFFFFFFF:
                    p += length
            else:
                fields[tag] = messages[p:p + length]
                p += length
        if 7 not in fields:
            faults.append("record at %d without context" % offset)
        contexts.add(fields.get(7, b""))
        if mode == 0 and string_hash(fields.get(6, b"") + fields.get(8, b"")) != h:
            faults.append("hash of record at %d" % offset)
        later = [o for o in offsets if o > offset]
        if p != (later[0] if later else len(messages)):
            faults.append("record at %d is not followed by the next" % offset)
    if mode == 1 and 0x2F in blocks:
        table = blocks[0x2F]
        size = struct.unpack(">H", table[:2])[0]
        if size != table_size(len(contexts)):
            faults.append("table size %d for %d contexts" % (size, len(contexts)))
        pool = table[2 + 2 * size:]
        if pool[:2] != b"\0\0":
            faults.append("pool start")
        seen = set()
        starts = sorted(set(struct.unpack(">H", table[2 + 2 * b:4 + 2 * b])[0] * 2 for b in range(size)) - {0})
        if any(s % 2 for s in starts):
            faults.append("odd bucket start")
        for b in range(size):
            entry = struct.unpack(">H", table[2 + 2 * b:4 + 2 * b])[0]
            if entry == 0:
                continue
            p, previous = 2 * entry, None
            later = [s for s in starts if s > p]
            end = later[0] if later else len(pool)
            while p < end and not (pool[p] == 0 and p + 1 == end):
                length = pool[p]
                text = pool[p + 1:p + 1 + length]
                if string_hash(text) % size != b and length < 255:
                    faults.append("context %r in bucket %d" % (text, b))
                if previous is not None and not text < previous:
                    faults.append("bucket %d not descending" % b)
                previous = text
                seen.add(text)
                p += 1 + length
            if p != end and p + 1 != end:
                faults.append("bucket %d overruns" % b)
        if seen != {c[:255] for c in contexts}:
            faults.append("contexts in table differ")
    elif mode == 1:
        faults.append("no context table")
    return faults


def main():
    mode = int(sys.argv[1])
    bad = False
    for path in sys.argv[2:]:
        for fault in check(path, mode):
            print("%s: %s" % (path, fault))
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

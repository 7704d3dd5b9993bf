# Decodes the plugin metadata bytes (signature and version entries first) and
# compares the CBOR map with the expected JSON, integral numbers above 2^53
# in magnitude being doubles.
import json
import sys

import cbor2


def number_rule(value):
    if isinstance(value, bool) or value is None:
        return value
    if isinstance(value, int):
        return float(value) if abs(value) > 2 ** 53 else value
    if isinstance(value, list):
        return [number_rule(v) for v in value]
    if isinstance(value, dict):
        return {k: number_rule(v) for k, v in value.items()}
    return value


def same(a, b):
    # Types count: 1 and 1.0 differ, as the encoding differs.
    if type(a) is not type(b):
        return False
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def main():
    data = open(sys.argv[1], "rb").read()
    expected = json.load(open(sys.argv[2], encoding="utf-8"))
    if data[:12] != b"ZVMETADATA !" or data[12:16] != bytes([0, 5, 15, 0]):
        print("bad signature or version entries:", data[:16])
        return 1
    decoded = cbor2.loads(data[16:])
    want = {2: expected["iid"], 3: expected["className"], 4: number_rule(expected["metaData"]), 5: expected["uri"]}
    for key, values in expected["arguments"].items():
        want[key] = values
    if not same(decoded, want):
        print("decoded:", decoded)
        print("expected:", want)
        return 1
    if list(decoded.keys()) != [2, 3, 4, 5] + sorted(expected["arguments"].keys()):
        print("key order:", list(decoded.keys()))
        return 1
    return 0


sys.exit(main())

#!/usr/bin/env python3
"""Builds reflgen's two keyword automata (C++ text and directive lines) from
their spelling lists and writes reflgen/reflgenkeywords.cpp.

Every prefix of every spelling is a state; a state with two or more
successors owns a row of 128 transitions, one with a single successor keeps
it in onlyChar/onlyNext. In row 0 the character classes (letters, digits,
blanks) that begin no spelling lead to shared states without successors.

Usage: generate_keyword_tables.py OUTPUT"""
import string
import sys

PUNCTUATORS = [
    ('<', 'LeftAngle'), ('>', 'RightAngle'), ('(', 'LeftParen'), (')', 'RightParen'),
    ('...', 'Ellipsis'), ('[', 'LeftBracket'), ('<:', 'LeftBracket'), (']', 'RightBracket'),
    (':>', 'RightBracket'), ('{', 'LeftBrace'), ('<%', 'LeftBrace'), ('}', 'RightBrace'),
    ('%>', 'RightBrace'), ('=', 'Assign'), ('::', 'Scope'), (';', 'Semicolon'), (':', 'Colon'),
    ('.*', 'DotStar'), ('?', 'Question'), ('.', 'Dot'),
]

KEYWORDS_1 = [
    'dynamic_cast', 'static_cast', 'reinterpret_cast', 'const_cast', 'typeid', 'this', 'template',
    'throw', 'try', 'catch', 'typedef', 'friend', 'class', 'namespace', 'enum', 'struct', 'union',
    'virtual', 'private', 'protected', 'public', 'export', 'auto', 'register', 'extern', 'mutable',
    'asm', 'using', 'inline', 'explicit', 'static', 'const', 'volatile', 'operator', 'sizeof', 'new',
    'delete',
]

OPERATORS = [
    ('+', 'Plus'), ('-', 'Minus'), ('*', 'Star'), ('/', 'Slash'), ('%', 'Percent'), ('^', 'Caret'),
    ('&', 'Ampersand'), ('bitand', 'Ampersand'), ('|', 'Pipe'), ('bitor', 'Pipe'), ('~', 'Tilde'),
    ('compl', 'Tilde'), ('!', 'Not'), ('not', 'Not'), ('+=', 'PlusAssign'), ('-=', 'MinusAssign'),
    ('*=', 'StarAssign'), ('/=', 'SlashAssign'), ('%=', 'PercentAssign'), ('^=', 'CaretAssign'),
    ('&=', 'AmpersandAssign'), ('|=', 'PipeAssign'), ('<<', 'ShiftLeft'), ('>>', 'ShiftRight'),
    ('>>=', 'ShiftRightAssign'), ('<<=', 'ShiftLeftAssign'), ('==', 'Equal'), ('!=', 'NotEqual'),
    ('not_eq', 'NotEqual'), ('<=', 'LessEqual'), ('>=', 'GreaterEqual'), ('&&', 'AndAnd'),
    ('||', 'OrOr'), ('++', 'Increment'), ('--', 'Decrement'), (',', 'Comma'), ('->*', 'ArrowStar'),
    ('->', 'Arrow'),
]

KEYWORDS_2 = [
    'char', 'wchar', 'bool', 'short', 'int', 'long', 'signed', 'unsigned', 'float', 'double',
    'void', 'case', 'default', 'if', 'else', 'switch', 'while', 'do', 'for', 'break', 'continue',
    'goto', 'signals', 'slots', 'return',
]

MARKERS = [
    ('ZV_OBJECT', 'ZvObject'), ('ZV_GADGET', 'ZvGadget'), ('ZV_NAMESPACE', 'ZvNamespace'),
    ('ZV_NAMESPACE_EXPORT', 'ZvNamespaceExport'), ('ZV_PROPERTY', 'ZvProperty'),
    ('ZV_PLUGIN_METADATA', 'ZvPluginMetadata'), ('ZV_ENUMS', 'ZvEnums'), ('ZV_ENUM', 'ZvEnum'),
    ('ZV_ENUM_NS', 'ZvEnumNs'), ('ZV_FLAGS', 'ZvFlags'), ('ZV_SETS', 'ZvFlags'),
    ('ZV_FLAG', 'ZvFlag'), ('ZV_FLAG_NS', 'ZvFlagNs'), ('ZV_DECLARE_FLAGS', 'ZvDeclareFlags'),
    ('ZV_DECLARE_INTERFACE', 'ZvDeclareInterface'),
    ('ZV_DECLARE_EXTENSION_INTERFACE', 'ZvDeclareInterface'),
    ('ZV_DECLARE_METATYPE', 'ZvDeclareMetatype'), ('ZV_CLASSINFO', 'ZvClassinfo'),
    ('ZV_INTERFACES', 'ZvInterfaces'), ('ZV_SIGNALS', 'ZvSignals'), ('ZV_SLOTS', 'ZvSlots'),
    ('ZV_SIGNAL', 'ZvSignal'), ('ZV_SLOT', 'ZvSlot'), ('ZV_PRIVATE_SLOT', 'ZvPrivateSlot'),
    ('VELA_REFLGEN_COMPAT', 'VelaReflgenCompat'), ('ZV_INVOKABLE', 'ZvInvokable'),
    ('ZV_SCRIPTABLE', 'ZvScriptable'), ('ZV_PRIVATE_PROPERTY', 'ZvPrivateProperty'),
    ('ZV_REVISION', 'ZvRevision'),
]


def camel(word):
    return ''.join(part[:1].upper() + part[1:] for part in word.split('_'))


def dot_digits():
    return [('.' + d, 'FloatingLiteral') for d in string.digits]


# Shared by both automata: comments, literals, line ends, continuations.
COMMON = ([('//', 'LineCommentStart'), ('/*', 'BlockCommentStart')] + dot_digits()
          + [('"', 'Quote'), ("'", 'SingleQuote'), ('\n', 'Newline'), ('\\', 'Backslash')])

CPP_SPELLINGS = (PUNCTUATORS + [(k, camel(k)) for k in KEYWORDS_1] + OPERATORS
                 + [(k, camel(k)) for k in KEYWORDS_2] + MARKERS + COMMON
                 + [('#', 'Hash'), ('##', 'HashHash'), ('<::', 'LeftAngleScope'),
                    ('..', 'Incomplete')])

DIRECTIVE_OPERATORS = ['<', '>', '(', ')', ':', '?', '+', '-', '*', '/', '%', '^', '&', 'bitand',
                       '|', 'bitor', '~', 'compl', '!', 'not', '<<', '>>', '==', '!=', 'not_eq',
                       '<=', '>=', '&&', '||', ',']
_CPP_KIND = dict(PUNCTUATORS + OPERATORS)
PP_SPELLINGS = ([(s, _CPP_KIND[s]) for s in DIRECTIVE_OPERATORS] + [('defined', 'PpDefined')]
                + [('#' + d, 'Pp' + d.capitalize()) for d in
                   ['define', 'undef', 'if', 'ifdef', 'ifndef', 'elif', 'else', 'endif', 'include']]
                + [('##', 'HashHash'), ('%:%:', 'HashHash'), ('#', 'PpHash'),
                   ('.', 'PpIncomplete'), ('=', 'PpIncomplete'), ('%:', 'PpIncomplete'),
                   ('%:%', 'PpIncomplete')] + COMMON)

IDENT_START = string.ascii_letters + '_$'


def build(spellings, directive):
    """Returns (states, rows): states are dicts with prefix, token, row,
    onlyChar, onlyNext, identToken; rows are lists of 128 state numbers."""
    kinds = {}
    for text, kind in spellings:
        assert kinds.get(text, kind) == kind, text
        kinds[text] = kind
    prefixes = {''}
    for text in kinds:
        for i in range(1, len(text) + 1):
            prefixes.add(text[:i])
    # Breadth first, each level in byte order, so numbering follows the text.
    order = sorted(prefixes, key=lambda p: (len(p), [ord(c) for c in p]))
    number = {p: i for i, p in enumerate(order)}
    states = []
    for p in order:
        if p == '':
            token = 'NoToken'
        elif p in kinds:
            token = kinds[p]
        elif p[0] in IDENT_START:
            token = 'IdentifierStart'
        elif directive and p[0] == '#':
            token = 'PpHash'
        else:
            raise SystemExit('prefix without a kind: %r' % p)
        ident = 'NoToken'
        if p and p[0] in IDENT_START:
            ident = 'IdentifierStart'
        elif p and p[0] == '#':
            names = [t for t in kinds if t.startswith('#') and len(t) > 1 and t[1] in IDENT_START]
            if p == '#' or any(t.startswith(p) for t in names):
                ident = 'PpHash' if directive else ('Hash' if p == '#' else 'NoToken')
        states.append({'prefix': p, 'token': token, 'ident': ident, 'succ': {}})
    for p in order:
        if p:
            states[number[p[:-1]]]['succ'][p[-1]] = number[p]
    # The character classes of row 0.
    shared = {}
    for chars, kind in [(IDENT_START, 'IdentifierStart'), (string.digits, 'Digit'),
                        (' \t', 'Whitespace')]:
        for c in chars:
            if c in states[0]['succ']:
                continue
            if kind not in shared:
                shared[kind] = len(states)
                states.append({'prefix': None, 'kind': kind, 'token': kind,
                               'ident': 'IdentifierStart' if kind == 'IdentifierStart' else 'NoToken',
                               'succ': {}})
            states[0]['succ'][c] = shared[kind]
    rows = []
    for i, s in enumerate(states):
        succ = s['succ']
        s['row'] = 0
        s['onlyChar'] = 0
        s['onlyNext'] = 0
        if i == 0 or len(succ) >= 2:
            s['row'] = len(rows)
            row = [0] * 128
            for c, n in succ.items():
                row[ord(c)] = n
            rows.append(row)
        elif len(succ) == 1:
            (c, n), = succ.items()
            s['onlyChar'] = ord(c)
            s['onlyNext'] = n
    assert len(states) < 32768 and len(rows) < 32768
    return states, rows, number


def describe(s):
    if s['prefix'] is None:
        return 'class ' + s['kind']
    if s['prefix'] == '':
        return 'start'
    return '"' + ''.join({'\n': '\\n', '\\': '\\\\', '"': '\\"'}.get(c, c) for c in s['prefix']) + '"'


def write_automaton(out, name, states, rows):
    out.append('const ReflgenKeywordState %sStates[] = {' % name)
    for i, s in enumerate(states):
        out.append('    { K::%s, %d, %d, %d, K::%s }, // %d %s'
                   % (s['token'], s['row'], s['onlyChar'], s['onlyNext'], s['ident'], i, describe(s)))
    out.append('};')
    out.append('')
    out.append('const short %sTransitions[][128] = {' % name)
    for r, row in enumerate(rows):
        out.append('    { // row %d' % r)
        for start in range(0, 128, 16):
            out.append('        ' + ', '.join(str(v) for v in row[start:start + 16]) + ',')
        out.append('    },')
    out.append('};')
    out.append('')


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    cpp_states, cpp_rows, _ = build(CPP_SPELLINGS, False)
    pp_states, pp_rows, pp_number = build(PP_SPELLINGS, True)
    out = ['// Generated by tools/reflgen/generate_keyword_tables.py; do not edit.',
           '// The keyword automata of reflgen\'s tokenizer: C++ text and directive lines.',
           '#include "reflgenkeywords_p.h"', '', 'namespace K = ReflgenKinds;', '']
    write_automaton(out, 'keyword', cpp_states, cpp_rows)
    write_automaton(out, 'ppKeyword', pp_states, pp_rows)
    out.append('const int keywordStateCount = %d;' % len(cpp_states))
    out.append('const int ppKeywordStateCount = %d;' % len(pp_states))
    out.append('const int ppKeywordHashState = %d;' % pp_number['#'])
    with open(sys.argv[1], 'w', newline='\n') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()

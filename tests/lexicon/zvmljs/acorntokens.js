// Reads file names (one a line) on standard input and prints each file's
// tokens as acorn's tokenizer reads a script, in the lexer's shape:
// templates are joined into head, middle and tail pieces. Output per file:
// "FILE name", then "start end class value" lines (value as JSON), or
// "SKIP reason" when acorn refuses the file; "LACKS what" lines name
// syntax the lexer does not have.
'use strict';
const fs = require('fs');
const acorn = require(process.argv[2] || 'acorn');

const names = fs.readFileSync(0, 'utf8').split('\n').filter((n) => n.length > 0);
const out = [];
for (const name of names) {
  out.push('FILE ' + name);
  let code;
  try {
    code = fs.readFileSync(name, 'utf8');
  } catch (e) {
    out.push('SKIP unreadable');
    continue;
  }
  let tokens;
  try {
    tokens = [...acorn.tokenizer(code, { ecmaVersion: 2022, allowHashBang: true, allowReserved: true,
                                         allowReturnOutsideFunction: true })];
  } catch (e) {
    out.push('SKIP ' + JSON.stringify(String(e.message)));
    continue;
  }
  const lacks = new Set();
  if (code.startsWith('#!')) lacks.add('hashbang');
  const lines = [];
  const emit = (start, end, cls, value) => lines.push(start + ' ' + end + ' ' + cls + ' ' + JSON.stringify(value));
  for (let i = 0; i < tokens.length; ++i) {
    const t = tokens[i];
    const label = t.type.label;
    const text = code.slice(t.start, t.end);
    if (label === '?.') lacks.add('?.');
    if (label === 'privateId') lacks.add('#private');
    if (label === '_=' && (text === '??=' || text === '||=' || text === '&&=')) lacks.add(text);
    if (label === 'string' && /\\(?:[1-9]|0[0-9])/.test(text)) lacks.add('octal escape');
    if (label === 'num' && (text.includes('_') || typeof t.value === 'bigint' || /n$/.test(text))) lacks.add('number form');
    if (label === '`' || label === '}') {
      // A template piece: "`" or "}" then the text, then "${" or "`".
      const next = tokens[i + 1];
      if (next && next.type.label === 'template') {
        const after = tokens[i + 2];
        const opening = label === '`';
        const closing = after && after.type.label === '`';
        const cls = opening ? (closing ? 'nosubst' : 'head') : (closing ? 'tail' : 'middle');
        emit(t.start, after ? after.end : next.end, cls, next.value === null ? '' : next.value);
        i += 2;
        continue;
      }
    }
    if (label === 'eof') { emit(t.start, t.end, 'eof', ''); continue; }
    if (label === 'name' || t.type.keyword) { emit(t.start, t.end, 'word', t.value); continue; }
    if (label === 'num') { emit(t.start, t.end, 'num', typeof t.value === 'number' ? t.value : 0); continue; }
    if (label === 'string') { emit(t.start, t.end, 'string', t.value); continue; }
    if (label === 'regexp') { emit(t.start, t.end, 'regexp', t.value.pattern + '/' + t.value.flags); continue; }
    emit(t.start, t.end, 'punct', text);
  }
  for (const l of lacks) out.push('LACKS ' + l);
  for (const l of lines) out.push(l);
}
process.stdout.write(out.join('\n') + '\n');

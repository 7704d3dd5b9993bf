// Times acorn's tokenizer over the machine's script files inside one node
// run: the files are read and one warm-up pass made first; prints the
// seconds of the timed pass and the bytes read. With "--parse LIST" as the
// second and third arguments it times acorn's parse over the files named
// in LIST (one path a line) instead.
'use strict';
const fs = require('fs');
const path = require('path');
const acorn = require(process.argv[2] || 'acorn');

const files = [];
const walk = (dir) => {
  let entries;
  try { entries = fs.readdirSync(dir, { withFileTypes: true }); } catch (e) { return; }
  for (const e of entries) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) walk(full);
    else if (e.isFile() && e.name.endsWith('.js')) files.push(full);
  }
};
const parseList = process.argv[3] === '--parse' ? process.argv[4] : null;
if (parseList)
  files.push(...fs.readFileSync(parseList, 'utf8').split('\n').filter((l) => l.length));
else
  for (const root of process.argv.slice(3)) walk(root);
files.sort();
const codes = files.map((f) => fs.readFileSync(f, 'utf8'));
const options = { ecmaVersion: 2022, allowHashBang: true, allowReserved: true, allowReturnOutsideFunction: true };
const parsePass = () => {
  let count = 0;
  for (const code of codes) {
    try {
      if (acorn.parse(code, options)) ++count;
    } catch (e) { /* not counted */ }
  }
  return count;
};
const tokenPass = () => {
  let count = 0;
  for (const code of codes) {
    try {
      for (const t of acorn.tokenizer(code, options)) { if (t) ++count; }
    } catch (e) { /* a file acorn refuses counts up to the refusal */ }
  }
  return count;
};
const pass = parseList ? parsePass : tokenPass;
pass();
const start = process.hrtime.bigint();
pass();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const bytes = codes.reduce((n, c) => n + Buffer.byteLength(c, 'utf8'), 0);
process.stdout.write(seconds + ' ' + bytes + ' ' + files.length + '\n');

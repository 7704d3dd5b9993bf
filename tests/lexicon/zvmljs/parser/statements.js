var a = 1;
let b = 2;
const c = 3;
;
{ a; }
if (a) b; else c;
do a++; while (a < 10);
while (a) break;
for (var i = 0; i < 10; i++) continue;
for (let j = 0, k = 1; j < k; j++) ;
for (x of y) ;
for (const z in y) ;
for (;;) break;
outer: for (;;) { break outer; continue outer; }
function f() { return; }
with (o) p;
switch (a) { case 1: break; default: }
throw new Error("e");
try { f(); } catch ({ message }) { } finally { }
try { f(); } finally { }
debugger;

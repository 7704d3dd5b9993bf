var a = this, b = null, c = true, d = false, e = "s", f = 1.5, g = /ab+c/gi, h = `t${a}u${b}v`;
var i = [1, , ...a, ], j = [ , ], k = { p: 1, q, r = 2, [s]: 3, "t": 4, 5: 6, m() {}, get g() { return 1 }, set g(v) {}, *gen() { yield* a } };
x = a[b].c(d, ...e)`tag` + new C(1) + new D + new.target;
y = a++ + b-- + ++c + --d + delete e.f + void 0 + typeof g + +h + -i + ~j + !k;
z = a ** b * c / d % e + f - g << h >> i >>> j < k > l <= m >= n instanceof o in p as T == q2 as Map<Item> == q != r === s !== t & u ^ v | w && x || y;
w = a ?? b ? c : d;
v = (a, b);
u = (a, b) => a + b;
t = async => { return 1 };
s += 1; s -= 1; s *= 2; s /= 2; s %= 2; s **= 2; s <<= 1; s >>= 1; s >>>= 1; s &= 1; s |= 1; s ^= 1;
var {aa, bb: cc, dd: {ee} = {}} = obj, [gg, , hh = 1, ...ii] = arr;
class K extends Base { constructor() { super(); super.m(); super[x]; } static s() {} }
var L = class { };
function* gen() { yield; yield 1; }
var G = function* () {};
var H = function named(p = 1, {q}, [r], ...rest) {};

// TRANSLATOR Logic the logic
//: note
//~ k v
function f(n) { return zvsTranslate("C", "a" + "b", "c", n); }
//% "src" "more"
var t = zvsTrId("id", n), u = VELA_TR_NOOP(`t`);
object.zvsTr("x"); zvsTr();

import def from "a";
import * as ns from "b";
import { x, y as z } from "c";
import d, * as e from "d";
import "e";
export * from "f";
export { x, z as w };
export { q } from "g";
export var v = 1;
export function fn() {}
export default 42;

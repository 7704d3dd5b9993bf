#!/usr/bin/env python3
"""Runs a generated Python form module against a fake binding.

Usage: fake_binding.py [--import-only] [--objects] [--expect KEY=N ...] CLASSES_FILE MODULE.py [EXTRA_MODULE ...]

CLASSES_FILE lists "module class" per line (the class table); the fake
PyStrand2 package gets one submodule per framework module whose classes record
every call made on them. EXTRA_MODULE names ("widgets.fancy:FancyView") are
made as fake modules too, for custom widgets and compiled resources. The
module is parsed, imported, and (unless --import-only) its form class's
setupUi and retranslateUi run on a fake top-level widget. Exits 0 when all of
that works and every expectation holds.

Expectations count what the run did: "items:VIEW" the items that reached the
view of that object name (list, tree and table items, each of which must be
constructed once and reach exactly one view), "Class.method" the calls of a
method on objects of that class (static calls included), and "connect" the
signal connections.

With --objects, the object names are printed after the run in UTF-8, one a
line: "(form) OBJECT-NAME" for the top-level widget, then "ATTRIBUTE
OBJECT-NAME" for each attribute of the form that holds a framework object.
"""
import ast
import importlib.util
import os
import sys
import tempfile
import types


ITEM_CLASSES = ("ZvListWidgetItem", "ZvTreeWidgetItem", "ZvTableWidgetItem")
ITEM_SETTERS = ("setItem", "setHorizontalHeaderItem", "setVerticalHeaderItem", "setHeaderItem")
counts = {}
items = []


def count(key):
    counts[key] = counts.get(key, 0) + 1


class BoundCall:
    # A method of a fake object: calling it records the call; as a signal
    # it can be connected.
    def __init__(self, owner, attribute):
        self.owner = owner
        self.attribute = attribute

    def __call__(self, *args, **kwargs):
        owner = self.owner
        owner._calls.append((self.attribute, args))
        count(type(owner).__name__ + "." + self.attribute)
        if self.attribute == "setObjectName" and args:
            owner._name = args[0]
        if self.attribute == "objectName" and not args:
            return owner._name or ""
        if self.attribute in ITEM_SETTERS and args and hasattr(args[-1], "_attached"):
            args[-1]._attached.append(owner)
        return Recorder()

    def connect(self, *args):
        count("connect")
        return Recorder()


def make_class(name):
    def __init__(self, *args, **kwargs):
        self._calls = []
        self._name = None
        if name in ITEM_CLASSES:
            self._attached = [args[0]] if args else []
            items.append(self)

    def __getattr__(self, attribute):
        if attribute.startswith("_"):
            raise AttributeError(attribute)
        return BoundCall(self, attribute)

    @classmethod
    def __class_getattr__(cls, attribute):
        return Recorder()

    return type(name, (object,), {"__init__": __init__, "__getattr__": __getattr__})


class Recorder:
    # Flags of enumerators are joined with "|".
    def __or__(self, other):
        return Recorder()

    __ror__ = __or__

    # Counts are compared with what the form gives.
    def __lt__(self, other):
        return True

    def __getattr__(self, attribute):
        if attribute.startswith("__"):
            raise AttributeError(attribute)
        return Recorder()

    def __call__(self, *args, **kwargs):
        return Recorder()


class StaticCall(Recorder):
    # An enumerator or a static function of a framework class.
    def __init__(self, key):
        self.key = key

    def __call__(self, *args, **kwargs):
        count(self.key)
        return Recorder()


class StaticRecorder(type):
    def __getattr__(cls, attribute):
        if attribute.startswith("__"):
            raise AttributeError(attribute)
        return StaticCall(cls.__name__ + "." + attribute)


class CallableModule(types.ModuleType):
    def __call__(self, *args, **kwargs):
        return framework_class(self.__name__)()


def framework_class(name):
    base = make_class(name)
    return StaticRecorder(name, (base,), {})


def main():
    arguments = sys.argv[1:]
    import_only = arguments[:1] == ["--import-only"]
    if import_only:
        arguments = arguments[1:]
    list_objects = arguments[:1] == ["--objects"]
    if list_objects:
        arguments = arguments[1:]
    expected = {}
    while arguments[:1] == ["--expect"]:
        key, _, number = arguments[1].rpartition("=")
        expected[key] = int(number)
        arguments = arguments[2:]
    classes_file, module_path = arguments[0], arguments[1]
    source = open(module_path, encoding="utf-8").read()
    ast.parse(source, module_path)
    modules = {}
    for line in open(classes_file, encoding="utf-8"):
        module, name = line.split()
        if "::" in name:
            continue
        modules.setdefault(module, []).append(name)
    package = types.ModuleType("PyStrand2")
    package.__path__ = []
    sys.modules["PyStrand2"] = package
    for module, names in modules.items():
        fake = types.ModuleType("PyStrand2." + module)
        for name in names:
            setattr(fake, name, framework_class(name))
        if module == "VelaCore":
            # The id-based translation function of the core module.
            fake.velaTrId = StaticCall("velaTrId")
            names.append("velaTrId")
        fake.__all__ = sorted(set(names))
        sys.modules["PyStrand2." + module] = fake
        setattr(package, module, fake)
    for extra in arguments[2:]:
        dotted, _, names = extra.partition(":")
        parts = dotted.split(".")
        for i in range(1, len(parts) + 1):
            name = ".".join(parts[:i])
            if name not in sys.modules:
                fake = types.ModuleType(name)
                fake.__path__ = []
                sys.modules[name] = fake
        for name in filter(None, names.split(",")):
            setattr(sys.modules[dotted], name, framework_class(name))
        if not names:
            # A class without a header is imported as a module of its name
            # and then constructed through that name.
            sys.modules[dotted].__class__ = CallableModule
    # A translate function named on the command line is the application's.
    import builtins
    for name in ("myTr",):
        setattr(builtins, name, StaticCall(name))
    spec = importlib.util.spec_from_file_location("generated_form", module_path)
    generated = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(generated)
    form_classes = [value for key, value in vars(generated).items() if key.startswith("Ui_") and isinstance(value, type)]
    if len(form_classes) != 1:
        print("expected one form class, found %d" % len(form_classes))
        return 1
    if import_only:
        return 0
    form = form_classes[0]()
    top = framework_class("ZvWidget")()
    form.setupUi(top)
    form.retranslateUi(top)
    # Each item reaches one view, through its parents.
    for item in items:
        if len(item._attached) != 1:
            print("item %r attached %d times" % (item, len(item._attached)))
            return 1
        holder = item._attached[0]
        while hasattr(holder, "_attached"):
            if len(holder._attached) != 1:
                print("item parent attached %d times" % len(holder._attached))
                return 1
            holder = holder._attached[0]
        count("items:%s" % holder._name)
    if list_objects:
        sys.stdout.buffer.write(("(form) %s\n" % top._name).encode("utf-8"))
        for attribute, value in vars(form).items():
            if "_calls" in getattr(value, "__dict__", {}):
                sys.stdout.buffer.write(("%s %s\n" % (attribute, value._name)).encode("utf-8"))
        sys.stdout.flush()
    failed = False
    for key, number in sorted(expected.items()):
        if counts.get(key, 0) != number:
            print("%s: expected %d, counted %d" % (key, number, counts.get(key, 0)))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

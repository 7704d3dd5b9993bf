#!/usr/bin/env python3
"""Runs a generated Python form module against a fake binding.

Usage: fake_binding.py [--import-only] CLASSES_FILE MODULE.py [EXTRA_MODULE ...]

CLASSES_FILE lists "module class" per line (the class table); the fake
PyStrand2 package gets one submodule per framework module whose classes record
every call made on them. EXTRA_MODULE names ("widgets.fancy:FancyView") are
made as fake modules too, for custom widgets and compiled resources. The
module is parsed, imported, and (unless --import-only) its form class's
setupUi and retranslateUi run on a fake top-level widget. Exits 0 when all of
that works.
"""
import ast
import importlib.util
import os
import sys
import tempfile
import types


def make_class(name):
    def __init__(self, *args, **kwargs):
        self._calls = []

    def __getattr__(self, attribute):
        if attribute.startswith("__"):
            raise AttributeError(attribute)
        def call(*args, **kwargs):
            self._calls.append((attribute, args))
            return Recorder()
        return call

    @classmethod
    def __class_getattr__(cls, attribute):
        return Recorder()

    return type(name, (object,), {"__init__": __init__, "__getattr__": __getattr__})


class Recorder:
    # Flags of enumerators are joined with "|".
    def __or__(self, other):
        return Recorder()

    __ror__ = __or__

    def __getattr__(self, attribute):
        if attribute.startswith("__"):
            raise AttributeError(attribute)
        return Recorder()

    def __call__(self, *args, **kwargs):
        return Recorder()


class StaticRecorder(type):
    def __getattr__(cls, attribute):
        if attribute.startswith("__"):
            raise AttributeError(attribute)
        return Recorder()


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
    return 0


if __name__ == "__main__":
    sys.exit(main())

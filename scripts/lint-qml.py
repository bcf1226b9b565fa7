#!/usr/bin/env python3
"""Runs qmllint over QML files and fails on any warning not in the accepted list below.

Usage: lint-qml.py QMLLINT -I IMPORT_DIR [-I IMPORT_DIR...] FILE...
The import directories must hold the app's built QML module (its qmldir and qmltypes), so
that the C++ types the screens use are known.
"""

import argparse
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path


def flagged_text(source, warning):
    """The source text a warning points at (qmllint counts offsets in UTF-16 units)."""
    units = source.encode("utf-16-le")
    start = warning.get("charOffset", 0) * 2
    return units[start : start + warning.get("length", 0) * 2].decode("utf-16-le")


def source_line(source, warning):
    lines = source.splitlines()
    number = warning.get("line", 0)
    return lines[number - 1] if 0 < number <= len(lines) else ""


# Warnings where Qt 6.4's qmllint is wrong about code that works, each saying why.
def outer_id_in_delegate(message, source, warning):
    """An id of the same file used inside an inline delegate: 6.4 reads each delegate as
    a separate component and has no `pragma ComponentBehavior: Bound` to say otherwise."""
    name = re.escape(flagged_text(source, warning))
    return message == "Unqualified access" and re.search(r"\bid:\s*%s\b" % name, source)


def missing_graphical_effects_types(message, source, warning):
    """Debian's Qt5Compat.GraphicalEffects names a private types file it does not ship."""
    return "Qt5Compat/GraphicalEffects/private/plugins.qmltypes" in message or message == (
        'Warnings occurred while importing module "Qt5Compat.GraphicalEffects":'
    )


def created_object_typed_as_qobject(message, source, warning):
    """createObject() is typed as returning QObject, whatever the component's root type."""
    return message.endswith('not found on type "QObject"') and "createObject(" in source_line(
        source, warning
    )


def named_item_in_deferred_content(message, source, warning):
    """Naming an item inside a popup's content only makes that content be created at once."""
    return message.startswith("Cannot defer property assignment to")


def sixty_four_bit_integer_property(message, source, warning):
    """6.4's qmllint knows no "qlonglong", the type of 64-bit properties such as a media
    player's position; QML reads them as numbers."""
    return message.startswith('Type "qlonglong" of property')


def list_model_made_in_qml(message, source, warning):
    """6.4's qmllint reads no type description of QAbstractItemModel, so an app list model
    created in QML (its base) is reported as unresolved."""
    return message.startswith("QAbstractItemModel was not found") or (
        re.fullmatch(r"(Type )?'?\w+ListModel'? is used but it is not resolved", message) is not None
    )


ACCEPTED = [
    outer_id_in_delegate,
    missing_graphical_effects_types,
    created_object_typed_as_qobject,
    named_item_in_deferred_content,
    sixty_four_bit_integer_property,
    list_model_made_in_qml,
]


def is_accepted(message, source, warning):
    return any(accept(message, source, warning) for accept in ACCEPTED)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("qmllint")
    parser.add_argument("-I", dest="imports", action="append", default=[])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        command = [args.qmllint, "--bare", "--json", report.name]
        for directory in args.imports:
            command += ["-I", directory]
        run = subprocess.run(command + args.files, capture_output=True, text=True)
        try:
            results = json.loads(Path(report.name).read_text(encoding="utf-8"))
        except ValueError:
            print(run.stdout + run.stderr, file=sys.stderr)
            print("qmllint wrote no report (exit code %d)" % run.returncode, file=sys.stderr)
            return 1

    failures = 0
    for result in results["files"]:
        path = Path(result["filename"])
        source = path.read_text(encoding="utf-8")
        for warning in result["warnings"]:
            message = warning["message"]
            if warning["type"] == "info" or is_accepted(message, source, warning):
                continue
            failures += 1
            print("%s:%d:%d: %s" % (path, warning.get("line", 0), warning.get("column", 0), message))
            print("    " + source_line(source, warning).strip())
    print("qmllint: %d file(s), %d warning(s)" % (len(results["files"]), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

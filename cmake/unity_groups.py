#!/usr/bin/env python3
"""Puts each library's sources into batches for batched compiles (the browser build; the Release
build of the test command), so that no two files in a batch define a helper of the same name in their anonymous namespaces (in one batch
they would be one translation unit: a redefinition), nor one file's helper the name of a function
another defines for its header (an ambiguous call).

    unity_groups.py LIST OUT

LIST has one line per source, "TARGET<TAB>PATH"; OUT gets "PATH<TAB>GROUP" for each, the group
named after the target and a batch number. Batches hold at most BATCH files, in the order given.
The names are read as the code is laid out here (clang-format: namespaces not indented, so a
definition of a namespace's own starts in the first column); a name read in excess only splits
a batch where it need not.
"""
import re
import sys

BATCH = 16

# What a definition in the first column names: a type, an alias, a function or a variable.
TYPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)")
ALIAS = re.compile(r"^(?:template\s*<.*>\s*)?using\s+(\w+)\s*=")
# A function: the last plain (unqualified) name before the first "(" of the line.
FUNCTION = re.compile(r"^(?!return\b|if\b|for\b|while\b|switch\b|#)[^=(;{}]*?(?<![:~\w])(\w+)\s*\(")
VARIABLE = re.compile(r"^(?!return\b|#)[\w:<>,\s\*&]*?(?<![:\w])(\w+)\s*(?:\[[^\]]*\]\s*)?(?:=|\{|;)")
KEYWORDS = {"operator", "if", "for", "while", "switch", "return", "sizeof", "decltype", "alignas",
            "static_assert", "namespace", "const", "constexpr", "static", "inline", "noexcept"}


def names(path):
    """(private, public): the names a file defines in its anonymous namespaces, and the functions
    it defines elsewhere at a namespace's own level (those its header declares)."""
    private, public = set(), set()
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
    except OSError:
        return private, public
    depth_anonymous = []  # for each open namespace: whether it is anonymous
    for line in lines:
        if re.match(r"^namespace\s*\{", line):
            depth_anonymous.append(True)
            continue
        if re.match(r"^(?:inline\s+)?namespace\s+[\w:]+\s*\{", line):
            depth_anonymous.append(False)
            continue
        if re.match(r"^\}\s*//\s*namespace\b", line):
            if depth_anonymous:
                depth_anonymous.pop()
            continue
        if not line or line[0].isspace() or line.startswith(("//", "/*", "*", "#", "}")):
            continue
        static = line.startswith("static ")  # internal linkage, as in an anonymous namespace
        if not depth_anonymous and not static:
            continue
        found = None
        for pattern in (TYPE, ALIAS, FUNCTION, VARIABLE):
            m = pattern.match(line)
            if m and m.group(1) not in KEYWORDS:
                found = m.group(1)
                kind = pattern
                break
        if not found:
            continue
        if static or any(depth_anonymous):
            private.add(found)
        elif kind is FUNCTION:
            public.add(found)
    return private, public


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    by_target = {}
    for row in open(sys.argv[1], encoding="utf-8").read().split("\n"):
        if "\t" in row:
            target, path = row.split("\t", 1)
            by_target.setdefault(target, []).append(path)
    out = []
    for target, paths in by_target.items():
        batches = []  # [paths, private names, public names]
        for path in paths:
            private, public = names(path)
            for batch in batches:
                if len(batch[0]) < BATCH and not (private & (batch[1] | batch[2])) and not (public & batch[1]):
                    break
            else:
                batch = [[], set(), set()]
                batches.append(batch)
            batch[0].append(path)
            batch[1] |= private
            batch[2] |= public
        for number, batch in enumerate(batches):
            for path in batch[0]:
                out.append(f"{path}\t{target}_{number}")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Fails on an #include that crosses into a module its target does not declare.

Every module folder has one library (cmake/Modules.cmake), and the build gives all of them the
whole source tree as include path, so an include of a module that is only linked transitively
compiles anyway. This check closes that gap: CMake writes every target, its sources and the
libraries it links directly (module-graph.txt, see lanefire_check_layers), and each quoted
include of a source or header is looked up here:

  * the included file belongs to the library whose folder holds it (the deepest one);
  * the including file is checked for every target that compiles a file of its folder (a header
    with no such target, for the library whose folder holds it);
  * a library may include itself and the libraries it links directly; a library that only
    gathers others (`engine`, `game`) stands for what it gathers; a module's tests may include
    what the module declares and their own test dependencies; a program (a tool, a preview) is
    a leaf nothing builds on and may include all it links, directly or not.

    check-layers.py --root SOURCE_DIR --graph BUILD_DIR/module-graph.txt
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.cpp', '.cc', '.h', '.hpp', '.inl')
SKIPPED_DIRS = {'build', '.git', 'node_modules'}


def read_graph(path):
    types, dirs, modules, sources, links, tests_of = {}, {}, {}, defaultdict(set), defaultdict(list), {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            kind, *fields = line.rstrip('\n').split('\t')
            if kind == 'target':
                name, kind_of, source_dir = fields
                types[name], dirs[name] = kind_of, os.path.normpath(source_dir)
            elif kind == 'module':
                modules[fields[0]] = os.path.normpath(fields[1])
            elif kind == 'source':
                sources[fields[0]].add(os.path.normpath(fields[1]))
            elif kind == 'link':
                links[fields[0]].append(fields[1])
            elif kind == 'testof':
                tests_of[fields[0]] = fields[1]
    return types, dirs, modules, sources, links, tests_of


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--graph', required=True, help='module-graph.txt written by CMake')
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    types, dirs, modules, sources, links, tests_of = read_graph(args.graph)

    # Owners of included files: the modules, and any other library with sources of its own.
    owners = dict(modules)
    for name, kind in types.items():
        if name not in owners and kind != 'INTERFACE_LIBRARY' and kind != 'EXECUTABLE':
            owners[name] = dirs[name]
    by_dir = sorted(owners.items(), key=lambda item: len(item[1]), reverse=True)

    def owner_of(path):
        for name, folder in by_dir:
            if path == folder or path.startswith(folder + os.sep):
                return name
        return None

    def expand(name, seen):
        # A library without a folder of its own (`engine`, `game`) stands for what it links.
        if name in seen:
            return
        seen.add(name)
        if name not in owners:
            for link in links.get(name, []):
                expand(link, seen)

    def closure(name, seen):
        if name not in seen:
            seen.add(name)
            for link in links.get(name, []):
                closure(link, seen)
        return seen

    allowed = {}
    for name in types:
        if types[name] == 'EXECUTABLE' and name not in tests_of:
            # A program is a leaf: nothing builds on it, so it may use all it links.
            allowed[name] = closure(name, set())
            continue
        seen = set()
        for link in links.get(name, []):
            expand(link, seen)
        seen.add(name)
        allowed[name] = seen
    for test, module in tests_of.items():
        allowed[test] |= allowed.get(module, set())
    for name, files in sources.items():  # a target that compiles a module's files itself
        allowed[name] |= {owner for owner in map(owner_of, files) if owner}

    # Which targets check the files of a folder: those that compile a file in it.
    folder_targets = defaultdict(set)
    for name, files in sources.items():
        for path in files:
            folder_targets[os.path.dirname(path)].add(name)

    faults = []
    checked = 0
    for folder, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith('build'))
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file)
            # A source answers to every target that compiles it; a header to any target that
            # compiles a file beside it.
            compiled_by = {name for name, files in sources.items() if path in files}
            checkers = [compiled_by] if compiled_by else []
            if not checkers and folder_targets.get(folder):
                checkers = [folder_targets[folder]] if file.endswith(('.h', '.hpp', '.inl')) else []
            if not checkers:
                owner = owner_of(path)
                if owner is None or os.sep + 'tests' + os.sep in path[len(owners[owner]):]:
                    continue  # not built in this configuration
                checkers = [{owner}]
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            checked += 1
            for match in INCLUDE.finditer(text):
                include = match.group(1)
                line = text.count('\n', 0, match.start()) + 1
                local = os.path.normpath(os.path.join(folder, include))
                target_path = local if os.path.exists(local) else os.path.normpath(os.path.join(root, include))
                included = owner_of(target_path)
                if included is None:
                    continue
                if len(checkers) == 1 and len(checkers[0]) > 1 and not compiled_by:
                    # a header: fine if any target beside it may include the module
                    if any(included in allowed.get(c, {c}) for c in checkers[0]):
                        continue
                    candidates = sorted(checkers[0])
                else:
                    candidates = [c for c in sorted(checkers[0]) if included not in allowed.get(c, {c})]
                for checker in candidates:
                    faults.append((os.path.relpath(path, root), line, include, checker, included))

    for path, line, include, checker, included in faults:
        declared_in = os.path.relpath(os.path.join(dirs[checker], 'CMakeLists.txt'), root)
        print(f'{path}:{line}: includes "{include}" of {included}, which {checker} does not declare '
              f'(add {included} to its DEPS in {declared_in}, or move the code)')
    if faults:
        print(f'{len(faults)} undeclared include(s) across modules')
        return 1
    print(f'{checked} files: every include across modules is declared')
    return 0


if __name__ == '__main__':
    sys.exit(main())

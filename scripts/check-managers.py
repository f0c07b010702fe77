#!/usr/bin/env python3
"""Fails on a manager reached by the spelling it inherits, `X::Instance()` or `X::Existing()`.

A manager is a class that derives from `Singleton<X>` (game/core/Singleton.h). The game reaches
every one as `Singleton<X>::Instance()` or `Singleton<X>::Existing()` (game/README.md, "One way to
reach a service"), so that a search for `Singleton<X>` finds every place that reaches it. C++
accepts the inherited spelling as well; this check refuses it, naming the file, the line and the
form to write instead. Comments are not read.

    check-managers.py --root SOURCE_DIR
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.h', '.hpp', '.inl')
SKIPPED_DIRS = {'build', '.git', 'node_modules'}

# `class GameManager : public Singleton<GameManager>` (also `struct`, `final`, other bases).
MANAGER = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:[^{;]*?\bSingleton\s*<\s*\1\s*>')
# `GameManager::Instance(`, `game::GameManager::Existing (`; `Singleton<GameManager>::Instance(`
# does not match, as a name must stand right before the `::`.
REACH = re.compile(r'\b(\w+)\s*::\s*(Instance|Existing)\s*\(')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def without_comments(text):
    """The text with its comments blanked out, lines kept where they were."""
    return COMMENT.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def source_files(root):
    for folder, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith('build'))
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, file)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True, help='the source tree')
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)

    texts = {}
    for path in source_files(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            texts[path] = without_comments(f.read())
    managers = {m.group(1) for text in texts.values() for m in MANAGER.finditer(text)}

    faults = []
    for path, text in texts.items():
        for m in REACH.finditer(text):
            name, call = m.group(1), m.group(2)
            if name in managers:
                line = text.count('\n', 0, m.start()) + 1
                faults.append((os.path.relpath(path, root), line, name, call))

    for path, line, name, call in faults:
        print(f'{path}:{line}: {name}::{call}() reaches the manager by the spelling it inherits; '
              f'write Singleton<{name}>::{call}() (game/README.md, "One way to reach a service")')
    if faults:
        print(f'{len(faults)} place(s) reach a manager as X::Instance() or X::Existing()')
        return 1
    print(f'{len(texts)} files, {len(managers)} managers: every one reached as Singleton<X>::...')
    return 0


if __name__ == '__main__':
    sys.exit(main())

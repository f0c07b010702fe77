#!/usr/bin/env python3
"""The include-versus-dependency check (scripts/check-layers.py) on small trees made here."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('check_layers', os.path.join(HERE, '..', 'check-layers.py'))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

# Modules base <- render <- ui, an aggregate `engine` of all three, a program linking it, and
# ui's tests with a test dependency of their own.
FILES = {
    'engine/base/Math.h': '#pragma once\n',
    'engine/base/Math.cpp': '#include "engine/base/Math.h"\n',
    'engine/render/Draw.h': '#pragma once\n#include "engine/base/Math.h"\n',
    'engine/render/Draw.cpp': '#include "engine/render/Draw.h"\n#include "Local.h"\n',
    'engine/render/Local.h': '#pragma once\n',
    'engine/ui/Button.cpp': '#include "engine/render/Draw.h"\n',
    'engine/ui/tests/ButtonTest.cpp': '#include "engine/render/Draw.h"\n#include "engine/base/Math.h"\n',
    'app/main.cpp': '#include "engine/ui/Button.h"\n#include "engine/base/Math.h"\n',
}
TARGETS = [  # name, type, folder, sources, links
    ('engine_base', 'STATIC_LIBRARY', 'engine/base', ['Math.cpp'], []),
    ('engine_render', 'STATIC_LIBRARY', 'engine/render', ['Draw.cpp'], ['engine_base']),
    ('engine_ui', 'STATIC_LIBRARY', 'engine/ui', ['Button.cpp'], ['engine_render']),
    ('engine_ui_tests', 'EXECUTABLE', 'engine/ui', ['tests/ButtonTest.cpp'], ['engine_ui', 'engine_base']),
    ('engine', 'INTERFACE_LIBRARY', 'engine', [], ['engine_base', 'engine_render', 'engine_ui']),
    ('lanefire', 'EXECUTABLE', 'app', ['main.cpp'], ['engine']),
]


class CheckLayersTest(unittest.TestCase):
    def run_check(self, changes=None):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**FILES, **(changes or {})}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w') as f:
                    f.write(text)
            lines = []
            for name, kind, folder, sources, links in TARGETS:
                folder = os.path.join(root, folder)
                lines.append(f'target\t{name}\t{kind}\t{folder}')
                if kind != 'EXECUTABLE' and name != 'engine':
                    lines.append(f'module\t{name}\t{folder}')
                if name.endswith('_tests'):
                    lines.append(f'testof\t{name}\t{name[:-len("_tests")]}')
                lines += [f'source\t{name}\t{os.path.join(folder, s)}' for s in sources]
                lines += [f'link\t{name}\t{link}' for link in links]
            graph = os.path.join(root, 'module-graph.txt')
            with open(graph, 'w') as f:
                f.write('\n'.join(lines) + '\n')
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_layers.main(['--root', root, '--graph', graph])
            return code, out.getvalue()

    def test_declared_includes_pass(self):
        # Own module, a same-folder include, direct deps, a test's module deps and own test deps,
        # and a program reaching through the aggregate library.
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_include_through_a_transitive_link_fails_naming_file_include_and_modules(self):
        code, out = self.run_check({'engine/ui/Button.cpp': '#include "engine/render/Draw.h"\n'
                                                           '#include "engine/base/Math.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn('engine/ui/Button.cpp:2: includes "engine/base/Math.h" of engine_base, '
                      'which engine_ui does not declare', out)
        self.assertIn('engine/ui/CMakeLists.txt', out)

    def test_header_reaching_up_fails(self):
        code, out = self.run_check({'engine/render/Local.h': '#pragma once\n#include "engine/ui/Button.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn('engine/render/Local.h:2: includes "engine/ui/Button.h" of engine_ui, '
                      'which engine_render does not declare', out)

    def test_test_dependency_does_not_leak_into_the_module(self):
        # engine_base is declared for ui's tests only; ui's own sources may not use it.
        code, out = self.run_check({'engine/ui/Button.h': '#pragma once\n#include "engine/base/Math.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn('engine/ui/Button.h:2:', out)


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""The manager-spelling check (scripts/check-managers.py) on small trees made here."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('check_managers', os.path.join(HERE, '..', 'check-managers.py'))
check_managers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_managers)

# Two managers (one declared as a struct, one final with a second base), a scene object that
# publishes itself through a static handle, and a class of its own with an Instance() function.
FILES = {
    'game/core/Singleton.h': 'template <class T> class Singleton {\npublic:\n    static T* Instance();\n'
                             '    static T* Existing();\n};\n'
                             'template <class T> T* Singleton<T>::Instance() { return nullptr; }\n',
    'game/progress/GameManager.h': '#pragma once\nclass GameManager : public Singleton<GameManager> {};\n',
    'game/ui/GUIManager.h': '#pragma once\nstruct GUIManager final : Listener, public Singleton<GUIManager> {};\n',
    'game/gameplay/PlayScreen.h': 'class PlayScreen { public: static Handle<PlayScreen> Instance; };\n',
    'engine/audio/Device.h': 'class Device { public: static Device* Instance(); };\n',
    'game/ui/Use.cpp': 'void Use() {\n'
                       '    Singleton<GameManager>::Instance()->Save();\n'
                       '    game::Singleton<game::GUIManager>::Existing();\n'
                       '    PlayScreen::Instance.Get();\n'
                       '    Device::Instance();\n'
                       '    // GameManager::Instance() was the old spelling\n'
                       '    /* GUIManager::Existing() too */\n'
                       '}\n',
}


class CheckManagersTest(unittest.TestCase):
    def run_check(self, changes=None):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**FILES, **(changes or {})}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w') as f:
                    f.write(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_managers.main(['--root', root])
            return code, out.getvalue()

    def test_the_singleton_spelling_passes(self):
        # Singleton<X>:: with and without namespaces, a static handle named Instance, another
        # class's own Instance(), and the old spelling in comments.
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_the_inherited_spelling_fails_naming_file_line_and_the_form_to_use(self):
        cases = [  # the line added to game/ui/Use.cpp (after line 1), what the message says
            ('    GameManager::Instance()->Save();\n', 'GameManager::Instance()', 'Singleton<GameManager>::Instance()'),
            ('    game::GUIManager::Existing();\n', 'GUIManager::Existing()', 'Singleton<GUIManager>::Existing()'),
            ('    auto* m = GameManager :: Instance ();\n', 'GameManager::Instance()',
             'Singleton<GameManager>::Instance()'),
            ('    if (GUIManager::Instance() && ready) {}\n', 'GUIManager::Instance()',
             'Singleton<GUIManager>::Instance()'),
        ]
        for line, seen, wanted in cases:
            with self.subTest(line=line.strip()):
                head, rest = FILES['game/ui/Use.cpp'].split('\n', 1)
                code, out = self.run_check({'game/ui/Use.cpp': head + '\n' + line + rest})
                self.assertEqual(code, 1, out)
                self.assertIn(f'game/ui/Use.cpp:2: {seen} reaches the manager by the spelling it inherits; '
                              f'write {wanted}', out)
                self.assertEqual(out.count('reaches the manager'), 1, out)

    def test_a_manager_declared_in_another_file_is_known_by_its_base(self):
        code, out = self.run_check({
            'game/services/Ads.h': 'class AdsManager\n    : public Singleton<AdsManager> {};\n',
            'game/screens/Shop.cpp': '#include "Ads.h"\nvoid Buy() {\n    AdsManager::Instance();\n}\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn('game/screens/Shop.cpp:3: AdsManager::Instance()', out)

    def test_build_folders_are_not_read(self):
        code, out = self.run_check({'build/rel/Generated.cpp': 'void F() { GameManager::Instance(); }\n'})
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()

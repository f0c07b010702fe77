#!/usr/bin/env python3
"""Checks cmake/unity_groups.py: files whose helpers would clash in one batch go to different
batches, files that cannot clash share one. Prints one line per case ("ok ..." / "FAIL ...") and
exits non-zero on a failure.

    python3 cmake/tests/unity_groups_test.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "unity_groups.py")

def anon(body, owner="Owner"):
    return "namespace engine {\nnamespace {\n\n" + body + "\n\n} // namespace\n\nvoid " + owner + "() {}\n\n} // namespace engine\n"


# (what, files as (target, name, text), whether the first two share a batch)
CASES = [
    ("the same helper function in two files' anonymous namespaces",
     [("t", "a.cpp", anon("int Clamp(int v) {\n    return v;\n}", "A")),
      ("t", "b.cpp", anon("float Clamp(float v) {\n    return v;\n}", "B"))], False),
    ("different helpers", [("t", "a.cpp", anon("int Low() {\n    return 0;\n}", "A")),
                           ("t", "b.cpp", anon("int High() {\n    return 1;\n}", "B"))], True),
    ("the same type in two anonymous namespaces",
     [("t", "a.cpp", anon("struct Entry {\n    int x;\n};", "A")),
      ("t", "b.cpp", anon("struct Entry {\n    float y;\n};", "B"))], False),
    ("the same constant in two anonymous namespaces",
     [("t", "a.cpp", anon("constexpr float Margin = 4.0f;", "A")),
      ("t", "b.cpp", anon("constexpr int Margin = 2;", "B"))], False),
    ("a helper named as another file's own function (an ambiguous call)",
     [("t", "a.cpp", "namespace engine {\n\nint Measure(int v) {\n    return v;\n}\n\n} // namespace engine\n"),
      ("t", "b.cpp", anon("int Measure(int v) {\n    return 2 * v;\n}", "B"))], False),
    ("file-level static functions of the same name",
     [("t", "a.cpp", "static int Twice(int v) {\n    return 2 * v;\n}\n"),
      ("t", "b.cpp", "static int Twice(int v) {\n    return v + v;\n}\n")], False),
    ("member functions of the same name in two classes",
     [("t", "a.cpp", "namespace engine {\n\nvoid Panel::Draw() {}\n\n} // namespace engine\n"),
      ("t", "b.cpp", "namespace engine {\n\nvoid Button::Draw() {}\n\n} // namespace engine\n")], True),
    ("a helper's name used only inside another file's function body",
     [("t", "a.cpp", "namespace engine {\n\nvoid Run() {\n    int Clamp = 1;\n    (void)Clamp;\n}\n\n} // namespace engine\n"),
      ("t", "b.cpp", anon("int Clamp(int v) {\n    return v;\n}", "B"))], True),
    ("the same helper in two libraries (batches are per library)",
     [("t", "a.cpp", anon("int Clamp(int v) {\n    return v;\n}", "A")),
      ("u", "b.cpp", anon("int Clamp(int v) {\n    return v;\n}", "B"))], None),
]


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        rows = []
        for target, name, text in files:
            path = os.path.join(tmp, target + "_" + name)
            with open(path, "w") as f:
                f.write(text)
            rows.append(f"{target}\t{path}")
        listing = os.path.join(tmp, "list.txt")
        out = os.path.join(tmp, "out.txt")
        with open(listing, "w") as f:
            f.write("\n".join(rows) + "\n")
        subprocess.run([sys.executable, SCRIPT, listing, out], check=True)
        groups = {}
        for row in open(out).read().split("\n"):
            if row:
                path, group = row.split("\t")
                groups[os.path.basename(path)] = group
        return [groups[target + "_" + name] for target, name, _ in files]


def main():
    failed = 0
    for what, files, shared in CASES:
        groups = run(files)
        if shared is None:
            ok = groups[0] != groups[1] and len(set(groups)) == 2
            expected = "a batch each, one per library"
        else:
            ok = (groups[0] == groups[1]) == shared
            expected = "one batch" if shared else "different batches"
        failed += not ok
        print(f"{'ok  ' if ok else 'FAIL'} unity batches: {what}: {expected} ({groups})")
    # A batch holds at most 16 files.
    many = [("t", f"f{i}.cpp", anon(f"int Helper{i}() {{\n    return {i};\n}}", f"F{i}")) for i in range(17)]
    groups = run(many)
    ok = len(set(groups[:16])) == 1 and groups[16] != groups[0]
    failed += not ok
    print(f"{'ok  ' if ok else 'FAIL'} unity batches: seventeen files that cannot clash: sixteen in one batch, one in the next")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The generator's own rules: a chapter scene keeps every root it does not
write, as it is and in its order, and writing twice changes nothing.

    test_mallgen.py --root SRC --tmp DIR
"""

import argparse
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mallgen  # noqa: E402


def write(work, files):
    for rel, text in files.items():
        path = os.path.join(work, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--tmp", required=True)
    args = ap.parse_args()
    work = os.path.join(args.tmp, "keeps-foreign-roots")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(args.root, "content"), os.path.join(work, "content"))
    scene_path = os.path.join(work, "content", "resources", "Scenes", "Chapter_1.json")
    scene = json.load(open(scene_path, encoding="utf-8"))
    # Objects another part of the game put into the scene: one before the generated roots, one after.
    first = {"name": "StartUpA", "components": [], "children": [{"name": "inner", "children": []}]}
    last = {"name": "StartUpB", "tag": "Untagged", "components": [], "children": []}
    scene["roots"] = [first] + scene["roots"] + [last]
    json.dump(scene, open(scene_path, "w", encoding="utf-8"))
    files = mallgen.generate(work)
    write(work, files)
    out = json.load(open(scene_path, encoding="utf-8"))
    names = [r["name"] for r in out["roots"]]
    failures = []
    foreign = [r for r in out["roots"] if r["name"] in ("StartUpA", "StartUpB", "ChapterSceneColl")]
    if [r["name"] for r in foreign] != ["StartUpA", "ChapterSceneColl", "StartUpB"]:
        failures.append(f"the roots the generator does not write lost their order: {names}")
    if first not in out["roots"] or last not in out["roots"]:
        failures.append("a root the generator does not write was changed")
    if names.count("Mall") != 1:
        failures.append(f"the generated roots are not there exactly once: {names}")
    again = mallgen.generate(work)
    if again != files:
        failures.append("writing twice changes the output: " + ", ".join(k for k in again if again[k] != files.get(k)))
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("ok: foreign roots kept in order and unchanged; a second run writes the same")
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

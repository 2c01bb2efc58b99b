#!/usr/bin/env python3
"""Placeholder skeleton bundles: every card skeleton the tables name (the
"skeleton:<bundle>" entries of content/AssetCatalogue.json, which datagen
writes) gets skeleton data in its bundle under the name the skeleton loader
asks for, <name>_SkeletonData.asset, carrying the three loops the card views
play ("daiji", "Idle" and "animation"), so every card a window shows loads
and plays without a log line. Run after datagen.py:
python3 tools/datagen/skeletons.py."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LOOPS = {"daiji": 1.2, "Idle": 1.0, "animation": 1.5}


def main():
    with open(os.path.join(ROOT, "content", "AssetCatalogue.json")) as f:
        catalogue = json.load(f)
    bundles = sorted(k.split(":", 1)[1] for k in catalogue if k.startswith("skeleton:"))
    count = 0
    for bundle in bundles:
        folder = os.path.join(ROOT, "content", "bundles", bundle)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".skeleton"):
                os.remove(os.path.join(folder, old))
        for name in sorted(catalogue["skeleton:" + bundle]):
            data = {"skins": ["default"], "animations": {k: {"duration": v} for k, v in LOOPS.items()}}
            with open(os.path.join(folder, name + "_SkeletonData.asset.skeleton"), "w") as f:
                json.dump(data, f, indent=1)
                f.write("\n")
            count += 1
    print(f"skeletons: {count} in {len(bundles)} bundles")


if __name__ == "__main__":
    main()

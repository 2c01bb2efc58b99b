#!/usr/bin/env python3
"""Placeholder icon bundles: every icon the tables name (the "sprite:<bundle>"
entries of content/AssetCatalogue.json, which datagen writes) gets a texture of
its own name in its bundle, since the panels load icons as whole textures
(the asset manager's LoadTexture makes the sprite), so every icon a panel
loads is found. Run after datagen.py: python3 tools/datagen/sprites.py."""

import colorsys
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CELL = 64


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def main():
    with open(os.path.join(ROOT, "content", "AssetCatalogue.json")) as f:
        catalogue = json.load(f)
    bundles = sorted(k.split(":", 1)[1] for k in catalogue if k.startswith("sprite:"))
    for n, bundle in enumerate(bundles):
        names = sorted(catalogue["sprite:" + bundle])
        folder = os.path.join(ROOT, "content", "bundles", bundle)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".sprite") or old.endswith(".texture"):
                os.remove(os.path.join(folder, old))
        r, g, b = colorsys.hsv_to_rgb(n / max(1, len(bundles)), 0.45, 0.9)
        for name in names:
            write_json(os.path.join(folder, name + ".texture"),
                       {"width": CELL, "height": CELL, "color": [round(r, 3), round(g, 3), round(b, 3)]})
    print(f"sprites: {sum(len(catalogue['sprite:' + b]) for b in bundles)} in {len(bundles)} bundles")


if __name__ == "__main__":
    main()

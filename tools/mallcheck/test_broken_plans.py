#!/usr/bin/env python3
"""A table of broken plans and layouts: each one, generated and packed, fails
the mall checker with its path and rule.

    test_broken_plans.py --root SRC --packer BIN --mallcheck BIN --tmp DIR
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mallgen"))
import mallgen  # noqa: E402


def plan_edit(fn):
    """Breaks chapter 1's plan before the generator runs."""
    def apply(content):
        path = os.path.join(content, "mall", "chapter_1.json")
        plan = json.load(open(path, encoding="utf-8"))
        fn(plan)
        json.dump(plan, open(path, "w", encoding="utf-8"))
    return ("plan", apply)


def output_edit(rel, fn):
    """Breaks one generated description after the generator ran."""
    def apply(content):
        path = os.path.join(content, rel)
        tree = json.load(open(path, encoding="utf-8"))
        fn(tree)
        json.dump(tree, open(path, "w", encoding="utf-8"))
    return ("output", apply)


def child(n, *names):
    for name in names:
        n = next(c for c in n["children"] if c["name"] == name)
    return n


def check_before_slot(tree):
    line = child(tree, "ClassRoomMgr", "Room_1", "queueLine")
    check = next(c for c in line["children"] if c["name"] == "LineCheck")
    line["children"].remove(check)
    line["children"].insert(0, check)


def queue_at_child_1(tree):
    room = child(tree, "ClassRoomMgr", "Room_2")
    kids = room["children"]
    kids[1], kids[2] = kids[2], kids[1]


def seat_with_two_children(tree):
    seat = child(tree, "ClassRoomMgr", "Room_3", "path", "SitPoints", "sit_0")
    seat["children"].pop()


def basin_without_approach(tree):
    child(tree, "ToiletsMgr", "Room_1", "path", "washbasinPos", "basin_2")["children"].clear()


def no_line_check3(tree):
    line = child(tree, "PhotoStudioMgr", "Room_1", "queueLine")
    line["children"] = [c for c in line["children"] if c["name"] != "LineCheck3"]


def drop_last_path(plan):
    plan["paths"].pop()


def empty_route(plan):
    plan["paths"][2]["points"] = []


def short_monster_walk(plan):
    route = next(p for p in plan["paths"] if p["name"] == "in_otherPosTODoor_Path")
    route["points"] = route["points"][:4]


def five_seats(plan):
    plan["rooms"]["ShopRoom"][0]["seats"]["count"] = 5


def far_third_check_point(plan):
    plan["rooms"]["vending"][0]["checkPoints"]["LineCheck3"] = [-60, 0, -60]


def badge_tag(tree):
    tree["tag"] = "vending"


def missing_chair():
    def apply(content):
        shutil.rmtree(os.path.join(content, "bundles", "chair_bakery_2"))
    return ("output", apply)


def short_space_path(scene):
    park = next(r for r in scene["roots"] if r["name"] == "ParkingLot")
    child(park, "spaces", "space_3")["children"].pop()


def four_lift_spots(plan):
    plan["paths"][10]["nodes"] = plan["paths"][10]["nodes"][:4]


def bare_gate(tree):
    child(tree, "parking_Entr", "node_2")["children"] = []


ROOMS = "bundles/RoomModel_1/RoomModel_1.json"
CASES = [
    ("a check point before a slot", output_edit(ROOMS, check_before_slot),
     "RoomModel_1/ClassRoomMgr/Room_1/queueLine: 'LineCheck' before a slot"),
    ("queueLine at child 1", output_edit(ROOMS, queue_at_child_1),
     "RoomModel_1/ClassRoomMgr/Room_2/queueLine: 'queueLine' at child 1, where the path belongs"),
    ("five seats in chapter 1 room 0", plan_edit(five_seats),
     "RoomModel_1/ClassRoomMgr/Room_1/path/SitPoints: 5 seats, not exactly 6"),
    ("a seat point with two children", output_edit(ROOMS, seat_with_two_children),
     "RoomModel_1/ClassRoomMgr/Room_3/path/SitPoints/sit_0: a seat point with 2 children, not 3 (spot, front, approach)"),
    ("a washbasin without its approach point", output_edit(ROOMS, basin_without_approach),
     "RoomModel_1/ToiletsMgr/Room_1/path/washbasinPos/basin_2: a basin without its approach point"),
    ("a photo studio without 'LineCheck3'", output_edit(ROOMS, no_line_check3),
     "RoomModel_1/PhotoStudioMgr/Room_1/queueLine: no child 'LineCheck3'"),
    ("28 path children", plan_edit(drop_last_path), "AiPath_1: 28 children, not 29"),
    ("an empty route", plan_edit(empty_route), "AiPath_1/in_ShopRoom_Path: an empty route (child 2)"),
    ("a monster walk past its route's end", plan_edit(short_monster_walk),
     "AiPath_1/in_otherPosTODoor_Path: 4 points, fewer than the 13 the monster walks and the bus need"),
    ("a missing chair model", missing_chair(), "chair_bakery_2: missing (ClassRoomBasic_1 row 1 chair model)"),
    ("a vending check point nobody goes to", plan_edit(far_third_check_point),
     "RoomModel_1/VendingMgr/Room_1/queueLine/LineCheck3: no customer's way to the machine goes to it first"),
    ("a badge the tap does not find", output_edit("bundles/VendingGoldUI/VendingGoldUI.json", badge_tag),
     "VendingGoldUI: tag 'vending', not 'vendingUI'"),
    ("a four-node space path", output_edit("resources/Scenes/Chapter_1.json", short_space_path),
     "Chapter_1/ParkingLot/spaces/space_3: 4 nodes, not 5 (the drive in, in order)"),
    ("four lift spots", plan_edit(four_lift_spots), "AiPath_1/Elevator_wait: lift spots: 4, fewer than 12"),
    ("a gate node without its barrier point", output_edit("bundles/AiPath_1/AiPath_1.json", bare_gate),
     "AiPath_1/parking_Entr/node_2: a gate node with 0 children, not 1"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--packer", required=True)
    ap.add_argument("--mallcheck", required=True)
    ap.add_argument("--tmp", required=True)
    args = ap.parse_args()
    failures = 0
    for i, (what, (stage, apply), expected) in enumerate(CASES):
        work = os.path.join(args.tmp, f"case_{i}")
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(os.path.join(args.root, "content"), os.path.join(work, "content"))
        content = os.path.join(work, "content")
        if stage == "plan":
            apply(content)
        files = mallgen.generate(work)
        for rel, text in files.items():
            with open(os.path.join(work, rel), "w", encoding="utf-8") as f:
                f.write(text)
        if stage == "output":
            apply(content)
        pack = subprocess.run([args.packer, "--content", content, "--out", os.path.join(work, "data")],
                              capture_output=True, text=True)
        if pack.returncode != 0:
            print(f"FAIL {what}: the packer refused the content:\n{pack.stderr}")
            failures += 1
            continue
        run = subprocess.run([args.mallcheck, "--data", os.path.join(work, "data"), "--chapter", "1"],
                             capture_output=True, text=True)
        lines = run.stdout.splitlines()
        if run.returncode != 1 or expected not in lines:
            print(f"FAIL {what}: exit {run.returncode}, expected the line\n  {expected}\ngot:\n{run.stdout}{run.stderr}")
            failures += 1
        else:
            print(f"ok   {what}: {expected}")
            shutil.rmtree(work, ignore_errors=True)
    print(f"{len(CASES) - failures} of {len(CASES)} broken plans fail with their path and rule")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

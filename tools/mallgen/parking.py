"""The car park of a chapter: the car-park object with its manager, the left lot and the basement, the twenty
reversing paths, the right lot as its child, each lot's drives, the barrier and lift animators and the gate
nodes' barrier points. The layout follows the plan's surface lots (the get-out points of the path object)."""

# Space paths: five nodes in driving order, from the aisle to the parked place (leaving goes back node 4, node 0).
SPACE_NODES = 5
AISLE = 3.0  # the aisle runs this far in front of row 0 (and behind row 1)


def _add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def _sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def _lots(plan):
    return plan["paths"][13]["lots"]


def _space(lots, i):
    """The get-out point of space i and the side its aisle lies on (+1 for row 0, -1 for row 1)."""
    r, c = divmod(i, lots["perRow"])
    at = _add(lots["origin"], [lots["step"][0] * c, 0, lots["rows"][r]])
    return at, 1 if r == 0 else -1


def _space_path(lots, i):
    at, side = _space(lots, i)
    aisle = _add(at, [0, 0, side * AISLE])
    return [_add(aisle, [2.0, 0, 0]), _add(aisle, [1.0, 0, 0]), aisle,
            _add(at, [0, 0, side * 2.0]), _add(at, [0, 0, side * 1.0])]


def _lot_drives(plan, right):
    """Enter_Path, ChangeDir_Path, Exit_Path (two nodes) and Exit2_Path of one lot."""
    lots = _lots(plan)
    first, side = _space(lots, 10 if right else 0)
    last, _ = _space(lots, 19 if right else 9)
    aisle_z = first[2] + side * AISLE
    start = [first[0] - 2.0, first[1], aisle_z]
    end = [last[0] + 4.0, last[1], aisle_z]
    gate = _gate(plan, right)
    return {
        "Enter_Path": [_add(gate, _gate_offset()), start],
        # A loop out of the aisle and back, so the car faces the other way.
        "ChangeDir_Path": [start, _add(start, [1.5, 0, side * 1.5]), _add(start, [3.0, 0, 0])],
        "Exit_Path": [end, _add(end, [2.0, 0, 0])],
        "Exit2_Path": [_add(end, [2.0, 0, -side * 3.0]), _add(end, [4.0, -2.3, 12.0]), _add(end, [16.0, -2.3, 16.0])],
    }


def _gate(plan, right):
    return plan["paths"][24 if right else 4]["nodes"][3 if right else 2]


def _gate_offset():
    return [0, 0, -2.0]


def gate_children(kids, node):
    """The node behind each surface barrier: the gate nodes of the two approaches get one child."""
    for child, at in ((4, 2), (24, 3)):
        nodes = kids[child]["children"]
        if at < len(nodes):
            nodes[at]["children"] = [node("behindBarrier", _gate_offset())]


def animators(plan, node):
    """The car park's animators in the spawner's order: left entry and exit, basement entry and exit, right
    entry and exit, the lift last."""
    left_end = _lot_drives(plan, False)["Exit_Path"][0]
    right_end = _lot_drives(plan, True)["Exit_Path"][0]
    return [node(n, p, [], [{"type": "Animator"}]) for n, p in (
        ("barrier_up_left", _gate(plan, False)), ("barrier_up_left_exit", left_end),
        ("barrier_down_entry", plan["paths"][4]["nodes"][6]),
        ("barrier_down_exit", plan["paths"][5]["nodes"][2]),
        ("barrier_up_right", _gate(plan, True)), ("barrier_up_right_exit", right_end),
        ("lift", plan["basement"]["lift"]))]


def car_park(plan, g):
    """The "ParkingLot" scene root."""
    node, ref, comp = g.node, g.ref, g.comp
    lots = _lots(plan)
    origin = lots["origin"]
    spaces = [node(f"space_{i}", (0, 0, 0), [node(f"node_{k}", _sub(p, origin))
                                             for k, p in enumerate(_space_path(lots, i))]) for i in range(20)]

    def drives(right, base):
        kids, fields = [], {}
        for name, points in _lot_drives(plan, right).items():
            kids.append(node(name, (0, 0, 0), [node(f"node_{k}", _sub(p, origin)) for k, p in enumerate(points)]))
            fields[name] = [ref(f"{base}/{name}/node_{k}", "Transform") for k in range(len(points))]
        return kids, fields

    right_kids, right_fields = drives(True, "ParkingLot/ParkingLot_right")
    left_kids, left_fields = drives(False, "ParkingLot/leftLot")
    width = lots["step"][0] * lots["perRow"]
    depth = lots["rows"][-1] - lots["rows"][0] + 2 * AISLE
    collider = {"type": "BoxCollider", "fields": {"center": [width / 2, 0, depth / 2 - AISLE],
                                                  "size": [width + 4, 1, depth]}}
    right = node("ParkingLot_right", (0, 0, 0), right_kids, [comp("Tovik.ParkingLot_up_right", right_fields)])
    billboard = node("Billboard", [width / 2, 3, -AISLE - 1], [], [
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [6, 3, 0.5]}}], tag="Billboard")
    return node("ParkingLot", origin, [node("spaces", (0, 0, 0), spaces), right, node("leftLot", (0, 0, 0), left_kids),
                                       billboard],
                [comp("Tovik.ParkingLotMgr", {"parkingLot_up_right": ref("ParkingLot/ParkingLot_right")}),
                 comp("Tovik.ParkingLot_up_lift", left_fields), comp("Tovik.ParkingLot_down"), collider],
                tag="ParkingLot")



def cover_bursts(plan, node):
    """The basement cover's two burst points for when the basement opens, a quarter and three quarters along
    the row of spaces (the cover stands at their origin)."""
    spaces = plan["basement"]["spaces"]
    span = [s * (spaces["count"] - 1) for s in spaces["step"]]
    return [node(f"burst_{i}", [span[0] * f, span[1] * f, span[2] * f]) for i, f in enumerate((0.25, 0.75))]

"""The toilets of a chapter: the room's stalls, basins and queue, the level view and the model "toilets{ch}".

Called from mallgen.py, whose helpers arrive as `g`. The room keeps the common layout (queue line, path
on child 1) and takes its stall points from the plan's eight seats; the model stands its stalls at the
same points under the level view.
"""

TYPES = ("ToiletsMgr", "Toilets", "ToiletsQueue", "ToiletsPath", "ToiletsLevelMgr", "ToiletsLevelCol")
STALLS = 8
SLOTS = 10
VARIANTS = 3
BASINS = 6


def _points(g, name, pts):
    return g.node(name, (0, 0, 0), [g.node(f"{name}_{i}", p) for i, p in enumerate(pts)])


def _path(g, frame, seats):
    door = frame.door()
    stalls = []
    for k, p in enumerate(seats):
        # Children: 0 the approach, 1 in front of the door, 2 the seat.
        stalls.append(g.node(f"stall_{k}", p, [g.node("approachPos", frame.at(1.8, 0)),
                                               g.node("doorPos", frame.at(0.9, 0)),
                                               g.node("sitPos", (0, 0, 0))]))
    enter = [g.add(p, frame.at(2.6, -0.3)) for p in seats]
    leave = [g.add(p, frame.at(2.6, 0.3)) for p in seats]
    basins = []
    for b in range(BASINS):
        at = frame.at(door - 0.6, -frame.width / 2.0 + 0.8 + 0.5 * b)
        basins.append(g.node(f"basin_{b}", at, [g.node("approachPos", frame.at(-0.7, 0))]))
    return [
        g.node("SitPoints", (0, 0, 0), stalls),
        _points(g, "EnterSitPoints", enter),
        _points(g, "ExitSitPoints", leave),
        _points(g, "EnterDoorPoints", [frame.at(door + 0.6, 0), frame.at(door - 1.0, -0.6)]),
        _points(g, "ExitDoorPoints", [frame.at(door - 1.0, 0.6), frame.at(door + 1.2, 0.6)]),
        g.node("washbasinPos", (0, 0, 0), basins),
        _points(g, "ExitDoorPoints2", [frame.at(door - 1.0, 1.4), frame.at(door + 1.2, 1.4)]),
    ]


def extend(chapter, managers, g):
    """Turns the generic toilets under "ToiletsMgr" into the real room and adds its level view."""
    mgr = next(m for m in managers if m["name"] == "ToiletsMgr")
    origin, frame, seats = chapter.rooms["Wc"][0]
    if len(seats) != STALLS:
        raise g.PlanError(f"rooms: the toilets have {len(seats)} stalls, not {STALLS}")
    room = mgr["children"][0]
    room["tag"] = "ToiletsRoom"
    path = next(c for c in room["children"] if c["name"] == "path")
    path["children"] = _path(g, frame, seats)
    view = g.node("Room_1", origin, [g.node("model")], [g.comp("Tovik.ToiletsLevelCol")])
    managers.insert(managers.index(mgr) + 1, g.node("ToiletsLevelMgr", (0, 0, 0), [view],
                                                    [g.comp("Tovik.ToiletsLevelMgr")]))


def model(g, name, seats):
    """Eight stalls (a door animator on slot 0, ten prop slots of three looks), items 2 and 4 (children 8
    and 9), the floor (10) and the eight stall effects (11)."""
    def looks(name, at=(0, 0, 0), components=()):
        return g.node(name, at, [g.node(f"look_{v}", (0, 0, 0), [g.node("mesh")], active=(v == 0))
                                 for v in range(VARIANTS)], components)

    stalls = [g.node(f"stall_{k}", p, [looks(f"slot_{s}", (0, 0.1 * s, 0),
                                             [{"type": "Animator"}] if s == 0 else ())
                                       for s in range(SLOTS)]) for k, p in enumerate(seats)]
    kids = stalls + [looks("item_2"), looks("item_4"), g.node("floor"),
                     g.node("effects", (0, 0, 0), [g.node(f"eff_{k}", g.add(p, [0, 1, 0]), active=False)
                                                   for k, p in enumerate(seats)])]
    return g.node(name, (0, 0, 0), kids)


def bundles(chapter, out, g):
    row = chapter.table(f"ToiletsBasic_{chapter.ch}")[0]
    name = f"{row['abName']}{chapter.ch}"
    out.bundle(name, model(g, name, chapter.rooms["Wc"][0][2]))

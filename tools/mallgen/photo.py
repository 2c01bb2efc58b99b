"""The photo studio of a chapter: the room's seats, queue and three check points, the level view, the model
"photo_{ch}", its chairs and the pooled flash.

Called from mallgen.py, whose helpers arrive as `g`. "LineCheck3" stands on the side the promote lanes
come from, nearer to them than "LineCheck2", so a customer from there goes round to "LineCheck"; one
standing at "LineCheck" (after the runway) joins where he is.
"""

TYPES = ("PhotoStudioMgr", "PhotoStudio", "PhotoStudioQueue", "PhotoStudioPath", "PhotoStudioLvMgr",
         "PhotoStudioLvCol")
PLACES = 5
DECORATIONS = 10
FLASH = "photo_lv1_Light"


def _points(g, name, pts):
    return g.node(name, (0, 0, 0), [g.node(f"{name}_{i}", p) for i, p in enumerate(pts)])


def _queue(g, frame):
    d = frame.door() + 1.2
    kids = [g.node(f"slot_{k}", frame.at(d, 1.0 + 0.9 * k)) for k in range(PLACES)]
    kids.append(g.node("LineCheck", frame.at(d, 1.0 + 0.9 * PLACES)))
    kids.append(g.node("LineCheck2", frame.at(d, -1.2)))
    kids.append(g.node("LineCheck3", frame.at(d, -3.5)))
    return kids


def _path(g, frame, seats):
    door = frame.door()
    # Children: 0 the seat, 1 and 2 the sit-down nodes walked before it (2 first).
    nodes = [g.node(f"sit_{k}", p, [g.node("sitPos", (0, 0, 0)), g.node("sitDown_1", frame.at(0.6, 0)),
                                     g.node("sitDown_2", frame.at(1.2, 0))]) for k, p in enumerate(seats)]
    return [
        g.node("SitPoints", (0, 0, 0), nodes),
        _points(g, "EnterSitPoints", [g.add(p, frame.at(2.0, -0.4)) for p in seats]),
        _points(g, "ExitSitPoints", [g.add(p, frame.at(2.0, 0.4)) for p in seats]),
        _points(g, "EnterDoorPoints", [frame.at(door + 0.6, 0), frame.at(door - 1.0, -0.6)]),
        _points(g, "ExitDoorPoints", [frame.at(door - 1.0, 0.6), frame.at(door + 1.2, 0.6)]),
        g.node("WorkerPos", frame.at(-frame.depth / 2.0 + 1.2, 0)),
    ]


def extend(chapter, managers, g):
    """Turns the generic studio under "PhotoStudioMgr" into the real room and adds its level view."""
    mgr = next(m for m in managers if m["name"] == "PhotoStudioMgr")
    origin, frame, seats = chapter.rooms["PhotoStudio"][0]
    room = mgr["children"][0]
    room["tag"] = "PhotoStudio"
    for c in room["children"]:
        if c["name"] == "path":
            c["children"] = _path(g, frame, seats)
        elif c["name"] == "queueLine":
            c["children"] = _queue(g, frame)
    view = g.node("Room_1", origin, [g.node("model"), g.node("sits")], [g.comp("Tovik.PhotoStudioLvCol")])
    managers.insert(managers.index(mgr) + 1, g.node("PhotoStudioLvMgr", (0, 0, 0), [view],
                                                    [g.comp("Tovik.PhotoStudioLvMgr")]))


def bundles(chapter, out, g):
    row = chapter.table(f"PhotoStudio_{chapter.ch}")[0]
    decorations = [g.node(f"deco_{j}", (0, 0.05 * j, 0), [g.node("mesh")]) for j in range(DECORATIONS)]
    out.bundle(row["abName"], g.node(row["abName"], (0, 0, 0), decorations))
    for k in (1, 2, 3):
        name = f"{row['chairAbName']}_{k}"
        out.bundle(name, g.node(name, (0, 0, 0), [g.node("mesh"), g.node("shadow")]))
    # The flash returns itself to the pool once it has shown.
    out.bundle(FLASH, g.node(FLASH, (0, 0, 0), [g.node("light")],
                             [g.comp("Tovik.AutoDespawn", {"DespawnTime": 1.5})]))

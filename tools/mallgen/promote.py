"""The promote rooms and the runway show: their rooms, level views and models.

The plan's "Promote" rooms are advancer 1's three lanes (one seat each) and
room 3, advancer 2's booth room (six waiting seats, seven booths, a second way
out for those who fail). The "T_Stage" room is the runway: its queue, the walk
along it and the way off toward the photo studio.
"""

BOOTHS = 7
WAIT_SEATS = 6
LANES = 3


def _seat(mg, name, frame, at):
    """A seat point with its sit-down, front and approach children."""
    return mg.node(name, at, [mg.node("sitPos", (0, 0, 0)), mg.node("frontPos", frame.at(0.6, 0)),
                              mg.node("approachPos", frame.at(0.6, 0.5))])


def _points(mg, name, pts):
    return mg.node(name, (0, 0, 0), [mg.node(f"{name}_{i}", p) for i, p in enumerate(pts)])


def _lane(mg, index, origin, frame, room):
    door = frame.door()
    seat = frame.at(-door + 1.5, 0)
    path = [
        mg.node("SitPoints", (0, 0, 0), [_seat(mg, "sit_0", frame, seat)]),
        _points(mg, "EnterSitPoints", [frame.at(door - 2.0, -1.0)]),
        _points(mg, "ExitSitPoints", [frame.at(door - 2.0, 1.0)]),
        _points(mg, "EnterDoorPoints", [frame.at(door + 0.6, 0)]),
        _points(mg, "ExitDoorPoints", [frame.at(door - 1.0, 0.6), frame.at(door + 1.2, 0.6)]),
    ]
    queue = mg.queue_node("queueLine", frame, room["queue"], room["checks"])
    return path, queue, [seat]


def _booth_room(mg, origin, frame, room):
    door = frame.door()
    seats = [frame.at(-door + 1.2 + 0.8 * (k % 4), -1.5 + 1.0 * (k // 4)) for k in range(BOOTHS)]
    path = [
        mg.node("SitPoints", (0, 0, 0), [_seat(mg, f"sit_{k}", frame, p) for k, p in enumerate(seats)]),
        _points(mg, "EnterSitPoints", [mg.add(p, frame.at(1.2, 0)) for p in seats]),
        _points(mg, "ExitSitPoints", [mg.add(p, frame.at(1.2, 0.6)) for p in seats]),
        _points(mg, "EnterDoorPoints", [frame.at(door + 0.6, 0)]),
        _points(mg, "ExitDoorPoints", [frame.at(door - 1.0, 0.6), frame.at(door + 1.2, 0.6)]),
        # Who fails leaves by the side, away from the runway.
        _points(mg, "ExitDoorPoints2", [frame.at(door - 1.0, -1.6), frame.at(door + 1.2, -2.4)]),
    ]
    d = door + 1.2
    waits = [mg.node(f"wait_{k}", frame.at(d + 0.9 * (k // 3), 0.8 + 0.9 * (k % 3)),
                     [mg.node("approach", frame.at(d + 0.9 * (k // 3) + 0.5, 0.8 + 0.9 * (k % 3)))])
             for k in range(WAIT_SEATS)]
    queue = waits + [mg.node("LineCheck", frame.at(d + 2.4, 1.0)), mg.node("LineCheck2", frame.at(d + 2.4, -1.2))]
    return path, queue, seats


def promote_rooms(mg, chapter, kind, plans):
    """The four promote rooms (lanes first, room 3 last) in the common room model."""
    if len(plans) != LANES + 1:
        raise mg.PlanError(f"rooms.Promote: {len(plans)} rooms, not {LANES + 1} (three lanes and room 3)")
    rooms = []
    chapter.rooms["Promote"] = []
    for i, room in enumerate(plans):
        origin = mg.room_origin(kind, room["cell"])
        frame = mg.Frame(origin, room.get("facing", kind["facing"]), kind["size"])
        path, queue, seats = (_lane if i < LANES else lambda m, _i, o, f, r: _booth_room(m, o, f, r))(
            mg, i, origin, frame, room)
        children = [mg.node("floor", (0, 0.01, 0)),
                    mg.node("path", (0, 0, 0), path, [mg.comp("Tovik.PromotePath")]),
                    mg.node("queueLine", (0, 0, 0), queue, [mg.comp("Tovik.PromoteQueue")])]
        rooms.append(mg.node(f"Room_{i + 1}", origin, children,
                             [mg.comp("Tovik.Promote"), {"type": "BoxCollider", "fields": {
                                 "center": [0, 1, 0], "size": mg.vec(kind["size"])}}], tag="Promote"))
        chapter.rooms["Promote"].append((origin, frame, seats))
    return rooms


def level_managers(mg, chapter):
    """The two advancers' views (tapped to open their panels) and the runway's view."""
    promotes = chapter.rooms["Promote"]
    views = []
    for v, (room, markers) in enumerate(((0, LANES), (LANES, BOOTHS))):
        origin = promotes[room][0]
        views.append(mg.node(f"Room_{v + 1}", origin, [
            mg.node("model"), mg.node("sits", (0, 0, 0), [mg.node(f"sit_{k}") for k in range(markers)])],
            # A little larger than the room's own box, which it stands in: a tap meets it first.
            [mg.comp("Tovik.PromoteLvCol"),
             {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [5.2, 3.2, 8.2]}}], tag="promote"))
    stage = chapter.rooms["T_Stage"][0][0]
    return [mg.node("PromoteLvMgr", (0, 0, 0), views, [mg.comp("Tovik.PromoteLvMgr")]),
            mg.node("TStageLvMgr", (0, 0, 0), [mg.node("Room_1", stage, [mg.node("model")],
                                                        [mg.comp("Tovik.TStageLvCol")])],
                    [mg.comp("Tovik.TStageLvMgr")])]


def runway_walk(mg, frame, stage_room):
    """The runway room: its enter points walk the runway's length, door to back."""
    door = frame.door()
    walk = [frame.at(door - 0.5, 0), frame.at(0, 0), frame.at(-door + 1.0, 0)]
    for child in stage_room["children"]:
        if child["name"] == "path":
            for k, group in enumerate(child["children"]):
                if group["name"] == "EnterDoorPoints":
                    child["children"][k] = _points(mg, "EnterDoorPoints", walk)
    return stage_room


# ---------------------------------------------------------------- models

def _effect(mg, name, active=True):
    return mg.node(name, (0, 0, 0), [], [{"type": "ParticleSystem", "fields": {"playOnAwake": False}}], active=active)


def _text(mg, name):
    t = mg.node(name, (0, 0, 0), [], [{"type": "Text", "fields": {"text": "", "fontSize": 24}}])
    t["rect"] = {}
    del t["transform"]
    return t


def lanes_model(mg):
    """Advancer 1's model: the three lane layouts, the lanes' score texts and their effects."""
    effects = [_effect(mg, "eff1")] + [_effect(mg, f"eff2_{i}") for i in range(2)] + \
              [_effect(mg, f"eff3_{i}") for i in range(3)]
    kids = [mg.node(f"layout_{n}", (0, 0, 0), [mg.node(f"lane_{k}") for k in range(n)]) for n in (1, 2, 3)]
    canvas = mg.node("scores", (0, 2, 0), [_text(mg, f"score_{i}") for i in range(3)])
    kids += [canvas, mg.node("effects", (0, 0, 0), effects)]
    fields = {"eff1": mg.ref("effects/eff1", "ParticleSystem"),
              "eff2": [mg.ref(f"effects/eff2_{i}", "ParticleSystem") for i in range(2)],
              "eff3": [mg.ref(f"effects/eff3_{i}", "ParticleSystem") for i in range(3)]}
    return mg.node("Promote1_1", (0, 0, 0), kids, [mg.comp("Tovik.PromoteEff", fields)])


def booth_model(mg, name):
    """Advancer 2's booth room: walls ending in the movable back wall, three booth models of seven
    booths with their door animators, one effect per booth."""
    kids = [mg.node("walls", (0, 0, 0), [mg.node("wall_front"), mg.node("wall_side"), mg.node("Wall2")])]
    for m in range(3):
        kids.append(mg.node(f"booths_{m + 1}", (0, 0, 0), [
            mg.node(f"booth_{k}", (0, 0, 0), [mg.node("door", (0, 0, 0), [], [{"type": "Animator"}])])
            for k in range(BOOTHS)]))
    kids.append(mg.node("effects", (0, 0, 0), [_effect(mg, f"eff_{k}") for k in range(BOOTHS)]))
    return mg.node(name, (0, 0, 0), kids)


def roll_effect(mg, name):
    """A lane roll's burst: returns itself to its pool."""
    return mg.node(name, (0, 0, 0), [], [{"type": "ParticleSystem"},
                                         {"type": "Tovik.AutoDespawn", "fields": {"DespawnTime": 2}}])


def runway_model(mg, name):
    """The runway with its light show, the three judges' texts and their verdict effects."""
    canvas = mg.node("Canvas", (0, 2, 0), [_text(mg, f"text{i}") for i in (1, 2, 3)])
    judges = [_effect(mg, n) for n in ("Tstage_O", "Tstage_X")] + \
             [_effect(mg, f"Tstage_{s}{j}") for s in ("O", "X") for j in (1, 2, 3)]
    return mg.node(name, (0, 0, 0), [mg.node("Tstage", (0, 0, 0), [mg.node("Tstage_Light show")]), canvas] + judges)


def bundles(mg, out, ch, chapter):
    out.bundle(f"Promote2_{ch}", booth_model(mg, f"Promote2_{ch}"))
    for row in chapter.table(f"TStageBasic_{ch}"):
        out.bundle(row["abName"], runway_model(mg, row["abName"]))
    if ch == 1:
        out.bundle("Promote1_1", lanes_model(mg))
        for kind in ("jinjieqi-up", "jinjieqi-shibai"):
            for lv in (1, 2, 3):
                out.bundle(f"{kind}-{lv}", roll_effect(mg, f"{kind}-{lv}"))

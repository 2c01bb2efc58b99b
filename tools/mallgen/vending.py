"""The vending machine and the VIP room: their rooms' own parts, the machine's
looks and the two assets the machine loads by name ("vending", "VendingGoldUI").

mallgen.py lays both rooms out in the common room model; this module gives
them what their kinds read: the machine's two places and its three check
points, its level view, the VIP room's tag and its manager's room reference.
The helpers (node, ref, comp, ...) are mallgen's, passed in as `m`.
"""

# The component types this module writes; mallgen holds none of them back.
TYPES = ("VendingMgr", "VendingMachine", "VendingQueue", "VendingPath", "VendingLevelMgr", "VendingLevelCol",
         "VendingGoldUI", "VIPRoomMgr", "VIPRoom", "VIPQueue", "VIPPath")

CHECK_POINTS = ("LineCheck3", "LineCheck", "LineCheck2")
PLACES = 2


def extend_rooms(m, chapter, managers):
    """Gives the machine and the VIP room their kinds' parts, in RoomModel_{ch}'s manager list."""
    by_name = {mgr["name"]: mgr for mgr in managers}
    vending = by_name.get("VendingMgr")
    if vending and vending["children"]:
        plan = chapter.plan["rooms"]["vending"][0]
        origin, frame, _ = chapter.rooms["vending"][0]
        machine = vending["children"][0]
        machine["children"][1]["children"] = machine_path(m, frame)
        line = next(c for c in machine["children"] if c["name"] == "queueLine")
        line["children"] = check_points(m, plan, origin)
        at = managers.index(vending) + 1
        managers.insert(at, level_manager(m, origin))
    vip = by_name.get("VIPRoomMgr")
    if vip and vip["children"]:
        # The tap opens the management panel's VIP tab by this tag.
        vip["children"][0]["tag"] = "vipRoom"
        for c in vip["components"]:
            if c and c.get("type") == "Tovik.VIPRoomMgr":
                c["fields"] = {"room": m.ref("VIPRoomMgr/Room_1", "Tovik.VIPRoom")}


def machine_path(m, frame):
    """Two places side by side before the machine; each has its entry point in front and its exit-seat point
    beside it. He comes in by one door point and leaves over two exit points toward the check points."""
    front = frame.door() + 0.1
    sides = [-0.7, 0.7]
    places = [m.node(f"sit_{k}", frame.at(front, s), [
        m.node("sitPos", (0, 0, 0)),
        m.node("frontPos", frame.at(0.9, 0)),
        m.node("approachPos", frame.at(0.9, 0.8)),
    ]) for k, s in enumerate(sides)]
    return [
        m.node("SitPoints", (0, 0, 0), places),
        m.node("EnterSitPoints", (0, 0, 0), [m.node(f"enter_{k}", frame.at(front + 1.2, s))
                                           for k, s in enumerate(sides)]),
        m.node("ExitSitPoints", (0, 0, 0), [m.node(f"exit_{k}", frame.at(front + 0.8, 2.0 * s / abs(s)))
                                          for k, s in enumerate(sides)]),
        m.node("EnterDoorPoints", (0, 0, 0), [m.node("door_0", frame.at(front + 2.6, 0))]),
        m.node("ExitDoorPoints", (0, 0, 0), [m.node("door_0", frame.at(front + 2.6, -3.0)),
                                           m.node("door_1", frame.at(front + 5.5, -6.0))]),
    ]


def check_points(m, plan, origin):
    """The machine has no waiting line, only its three check points at the plan's world positions. The third
    stands first: the line's slots are the children before "LineCheck", and the machine seats nobody there."""
    points = plan["checkPoints"]
    return [m.node(name, m.sub(points[name], origin)) for name in CHECK_POINTS]


def level_manager(m, origin):
    """The machine's look: the view at the machine, its child 0 the parent the model "vending" is loaded under."""
    view = m.node("Room_1", origin, [m.node("model")], [m.comp("Tovik.VendingLevelCol")])
    return m.node("VendingLevelMgr", (0, 0, 0), [view], [m.comp("Tovik.VendingLevelMgr")])


def write_assets(m, out):
    """The machine's model and its coin badge (a coin sprite over a collider the tap finds by its tag)."""
    out.bundle("vending", m.node("vending", (0, 0, 0), [m.node("body", (0, 1.5, 0)), m.node("shadow")]))
    coin = m.node("gold", (0, 0, 0), [], [{"type": "SpriteRenderer", "fields": {
        "sprite": "VendingGoldUI/coin", "sortingOrder": 10}}])
    badge = m.node("VendingGoldUI", (0, 0, 0), [coin], [
        m.comp("Tovik.VendingGoldUI", {"gold_Trans": m.ref("gold", "Transform")}),
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1.2, 1.2, 0.2]}},
    ], tag="vendingUI")
    out.bundle("VendingGoldUI", badge)
    out.files["content/bundles/VendingGoldUI/coin.sprite"] = m.dump({"texture": "VendingGoldUIArt",
                                                                     "rect": [0, 0, 64, 64]})
    out.files["content/bundles/VendingGoldUI/VendingGoldUIArt.texture"] = m.dump(
        {"width": 64, "height": 64, "color": [1, 0.8, 0.2, 1]})

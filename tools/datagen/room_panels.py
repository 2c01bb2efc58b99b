#!/usr/bin/env python3
"""Writes the shop-room window templates (the window, its details, the new-skill
card and the two row templates) into content/bundles/<Panel>/<Panel>.json.

Run from anywhere: python3 tools/datagen/room_panels.py. The trees are laid
out for the 720 x 1280 canvas; every bound widget names its field here and
the code reads it through that field."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUNDLES = os.path.join(ROOT, "content", "bundles")

WHITE = [1, 1, 1, 1]
PANEL = [0.16, 0.2, 0.3, 0.96]
FRAME = [0.24, 0.3, 0.42, 1]
GREEN = [0.25, 0.7, 0.35, 1]
DARK = [0, 0, 0, 0.6]
GOLD = [0.98, 0.8, 0.2, 1]


def rect(pos=(0, 0), size=(100, 40), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


class N:
    """One object of a template: name, rect, components, children, and the
    field of the owner component that binds it (field, component type)."""

    def __init__(self, name, pos=(0, 0), size=(100, 40), comps=None, kids=None, bind=None, active=True,
                 stretch=False):
        self.name, self.pos, self.size, self.stretch = name, pos, size, stretch
        self.comps = comps or []
        self.kids = kids or []
        self.bind = bind or []
        self.active = active

    def walk(self, path=""):
        yield path, self
        for k in self.kids:
            yield from k.walk(f"{path}/{k.name}" if path else k.name)


def image(color=WHITE, raycast=False, fill=False):
    f = {"color": color, "raycastTarget": raycast}
    if fill:
        f.update({"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0})
    return {"type": "Image", "fields": f}


def text(size=26, value=""):
    return {"type": "Text", "fields": {"text": value, "fontSize": size}}


def button():
    return {"type": "Button"}


def label(name, field, pos, size=(260, 40), font=26):
    return N(name, pos, size, [text(font)], bind=[(field, "Text")])


def btn(name, field, pos, size=(120, 60), color=FRAME, kids=None):
    return N(name, pos, size, [image(color, True), button()], kids, bind=[(field, "Button")])


def bar(name, field, pos, size=(300, 24)):
    return N(name, pos, size, [image(DARK)],
             [N("Fill_img", (0, 0), size, [image(GREEN, fill=True)], bind=[(field, "Image")])])


def particle(name, field, pos=(0, 0)):
    return N(name, pos, (10, 10), [{"type": "ParticleSystem"}], bind=[(field, "ParticleSystem")])


def com_button(name, field, pos, caption, price=None, size=(220, 80)):
    """A purchase button and its max sign beside it (a sibling, shown in its place)."""
    kids = [label("Caption_Text", caption, (0, 14 if price else 0), (200, 36), 26)]
    if price:
        kids.append(label("Price_Text", price, (0, -18), (200, 32), 24))
    b = N(name, pos, size, [image(GREEN, True), button(), {"type": "Tovik.ComButton", "fields": {}}], kids,
          bind=[(field, "Tovik.ComButton")])
    b.max_sign = (name[:-len("_btn")] if name.endswith("_btn") else name) + "Max_obj"
    m = N(b.max_sign, pos, size, [image(GOLD)], [N("Max_Text", (0, 0), size, [text(28, "MAX")])], active=False)
    return [b, m]


def seat_icon():
    return N("SitIcon_obj", (0, 0), (60, 60), [image(FRAME)],
             [N("Bought_img", (0, 0), (50, 50), [image(GREEN)])], bind=[("sitIcon_obj", None)])


def skill_tab(name, field_owner_prefix=None, pos=(0, 0)):
    """A room-skill tab: the icon, the lock cover, the tap target."""
    t = N(name, pos, (110, 110), [image(FRAME, True), button(), {"type": "Tovik.ClassSkillTab", "fields": {}}],
          [N("Icon_img", (0, 0), (90, 90), [image(WHITE)], bind=[("icon_img", "Image")]),
           N("LockCover_obj", (0, 0), (110, 110), [image(DARK)], bind=[("lockCover_obj", None)])],
          bind=[("click_btn", "Button")])
    t.owner = "Tovik.ClassSkillTab"
    t.outer = [("skillTabs", "Tovik.ClassSkillTab")]
    return t


def details_item(name="DetailsItem", pos=(0, 0)):
    kids = [N("Icon_img", (-270, 0), (90, 90), [image(WHITE)], bind=[("icon_img", "Image")]),
            N("Name_Text", (-100, 30), (220, 36), [text(26)], bind=[("name_Text", "Text")]),
            N("Level_Text", (-100, -20), (220, 32), [text(22)], bind=[("level_Text", "Text")])]
    for i, y in ((1, 36), (2, 0), (3, -36)):
        kids.append(N(f"Caption{i}_Text", (70, y), (140, 32), [text(20)], bind=[(f"caption{i}_Text", "Text")]))
        kids.append(N(f"Value{i}_Text", (220, y), (150, 32), [text(20)], bind=[(f"value{i}_Text", "Text")]))
    kids.append(N("Lock_obj", (0, 0), (640, 110), [image(DARK)], bind=[("lock_obj", None)]))
    t = N(name, pos, (640, 110), [image(FRAME), {"type": "Tovik.DetailsItem", "fields": {}}], kids)
    t.owner = "Tovik.DetailsItem"
    return t


# ---------------------------------------------------------------- writing

def ref(path, comp):
    return {"ref": path} if comp is None else {"ref": path, "component": comp}


def emit(node, path, owners):
    """The description of node; bindings go into the component of the nearest owner above (or on) it."""
    comps = [dict(c, fields=dict(c.get("fields", {}))) if "fields" in c else dict(c) for c in node.comps]
    me = getattr(node, "owner", None)

    def bind_to(owner, field, comp):
        owner_type, owner_comps, _ = owner
        target = next(c for c in owner_comps if c["type"] == owner_type)
        if field in LISTS:
            target["fields"].setdefault(field, []).append(ref(path, comp))
        else:
            target["fields"][field] = ref(path, comp)

    for field, comp in getattr(node, "outer", []):
        if owners:
            bind_to(owners[-1], field, comp)
    if me:
        owners = owners + [(me, comps, path)]
    for field, comp in node.bind:
        bind_to(owners[-1], field, comp)
    for c in comps:
        if c["type"] == "Tovik.ComButton":
            parent = path.rsplit("/", 1)[0] + "/" if "/" in path else ""
            c["fields"].update({"image": ref(path, "Image"), "_button": ref(path, "Button"),
                                "m_MaxLevSprite": ref(parent + node.max_sign, None)})
    return {"name": node.name, "active": node.active, "layer": "UI",
            "rect": rect(node.pos, node.size, node.stretch), "components": comps,
            "children": [emit(k, f"{path}/{k.name}" if path else k.name, owners) for k in node.kids]}


LISTS = {"starList", "skillTabs"}


def write(name, root_type, fields, kids, root_size=None):
    root = N(name, stretch=root_size is None, size=root_size or (0, 0),
             comps=[{"type": root_type, "fields": dict(fields)}], kids=kids)
    root.owner = root_type
    d = emit(root, "", [])
    # Row templates: bindings below the root start at the root's own children.
    os.makedirs(os.path.join(BUNDLES, name), exist_ok=True)
    with open(os.path.join(BUNDLES, name, name + ".json"), "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def flat(*items):
    out = []
    for i in items:
        out.extend(i if isinstance(i, list) else [i])
    return out


def class_room_panel():
    room = N("RoomHalf_obj", (0, -120), (680, 760), [image(PANEL)], bind=[("roomHalf_obj", None)], kids=flat(
        label("StageCaption_Text", "stageCaption_Text", (-180, 340), (200, 36)),
        label("StageName_Text", "stageName_Text", (40, 340), (240, 36)),
        label("Level_Text", "level_Text", (-250, 290), (140, 36)),
        N("LevelBar", (60, 290), (300, 24), [image(DARK)],
          [N("Fill_img", (0, 0), (300, 24), [image(GREEN, fill=True)], bind=[("levelFill_img", "Image")]),
           particle("LevelEff", "levelEff")]),
        particle("StageUpEff", "stageUpEff", (0, 290)),
        N("NextStage_obj", (-120, 230), (360, 40), kids=[
            label("Caption_Text", "nextStageCaption_Text", (-90, 0), (180, 36)),
            label("Value_Text", "nextStage_Text", (90, 0), (180, 36))], bind=[("nextStage_obj", None)]),
        com_button("Level_btn", "level_btn", (200, 230), "levelBtn_Text", "levelPrice_Text"),
        label("Sit_Text", "sit_Text", (-200, 140), (220, 36)),
        N("SitGrid", (-120, 40), (360, 160), [{"type": "GridLayoutGroup", "fields": {
            "cellSize": [60, 60], "spacing": [25, 25], "constraint": "FixedColumnCount", "constraintCount": 2}}],
          [seat_icon()], bind=[("sitGrid", "GridLayoutGroup")]),
        particle("SitEff", "sitEff", (-120, 40)),
        com_button("Sit_btn", "sit_btn", (200, 60), "sitBtn_Text", "sitPrice_Text"),
        label("TimeCaption_Text", "timeCaption_Text", (-200, -90), (220, 36)),
        label("Time_Text", "time_Text", (-200, -140), (220, 36)),
        N("TimeDial", (-20, -120), (100, 100), [image(DARK)], [
            N("Fill_img", (0, 0), (100, 100), [image(GREEN, fill=True)], bind=[("timeFill_img", "Image")]),
            N("TimeEffParent", (0, 0), (100, 100), [], [particle("TimeEff", "timeEff", (0, 50))],
              bind=[("timeEffParent", "Transform")])]),
        com_button("Time_btn", "time_btn", (200, -120), "timeBtn_Text", "timePrice_Text")))

    stars = N("Stars", (0, 250), (400, 50), kids=[
        N(f"Star{i}", (-160 + 80 * i, 0), (50, 50), [image(GOLD)], bind=[("starList", None)]) for i in range(5)])
    cond = lambda i, y: [label(f"Cond{i}_Text", f"cond{i}_Text", (-60, y), (420, 36), 22),
                         label(f"Cond{i}Count_Text", f"cond{i}Count_Text", (220, y), (140, 36), 22),
                         bar(f"Cond{i}Bar", f"cond{i}Fill_img", (-60, y - 30), (420, 16)),
                         btn(f"Cond{i}_btn", f"cond{i}_btn", (-300, y - 10), (50, 50))]
    tabs = N("SkillTabs", (0, -300), (640, 120), kids=[skill_tab(f"SkillTab{i}", pos=(-240 + 120 * i, 0))
                                                       for i in range(5)])
    worker = N("WorkerHalf_obj", (0, -120), (680, 760), [image(PANEL)], bind=[("workerHalf_obj", None)],
               active=True, kids=flat(
        label("WorkerName_Text", "workerName_Text", (0, 340), (300, 40), 28),
        N("AvatarGray_img", (-220, 220), (140, 140), [image(WHITE)], bind=[("avatarGray_img", "Image")]),
        N("Avatar_img", (-220, 220), (140, 140), [image(WHITE)], bind=[("avatar_img", "Image")]),
        stars,
        N("LockCover_obj", (0, 90), (660, 180), [image(DARK)], flat(cond(1, 50), cond(2, -30)),
          bind=[("lockCover_obj", None)]),
        N("LockedSkill_obj", (0, -60), (660, 60), [image(DARK)],
          [label("Tip_Text", "lockedSkill_Text", (0, 0), (640, 50), 22)], bind=[("lockedSkill_obj", None)]),
        N("LevelCond_obj", (0, -130), (660, 70), [], [
            label("Text", "levelCond_Text", (-80, 12), (440, 32), 22),
            label("Count_Text", "levelCondCount_Text", (230, 12), (160, 32), 22),
            bar("Bar", "levelCondFill_img", (-80, -20), (440, 16))], bind=[("levelCond_obj", None)]),
        N("Skill_obj", (0, 100), (660, 140), [], [
            label("Skill1Title_Text", "skill1Title_Text", (-180, 40), (280, 36), 22),
            label("Skill1_Text", "skill1_Text", (60, 40), (120, 36), 22),
            label("Skill2Title_Text", "skill2Title_Text", (-180, -20), (280, 36), 22),
            label("Skill2_Text", "skill2_Text", (60, -20), (120, 36), 22),
            N("UpValues_obj", (200, 10), (200, 120), [], [
                label("Skill1Next_Text", "skill1Next_Text", (0, 30), (160, 36), 22),
                label("Skill2Next_Text", "skill2Next_Text", (0, -30), (160, 36), 22)],
              bind=[("upValues_obj", None)])], bind=[("skill_obj", None)]),
        N("StarCost_obj", (0, -190), (200, 40), [image(GOLD)],
          [label("Text", "starCost_Text", (0, 0), (180, 36))], bind=[("starCost_obj", None)], active=False),
        [N("Worker_btn", (200, -200), (240, 90), [image(GREEN, True), button(),
                                                  {"type": "Tovik.ComButton", "fields": {}}],
           [label("Caption_Text", "workerBtn_Text", (0, 20), (200, 36)),
            N("Price_btn", (0, -20), (200, 36), [image(FRAME, True), button()],
              [label("Price_Text", "workerPrice_Text", (0, 0), (190, 32), 22)],
              bind=[("workerPrice_btn", "Button")])], bind=[("worker_btn", "Tovik.ComButton")]),
         N("WorkerMax_obj", (200, -200), (240, 90), [image(GOLD)], [N("Max_Text", (0, 0), (240, 90),
                                                                       [text(28, "MAX")])], active=False)],
        particle("WorkerEff", "workerEff", (-220, 220)),
        tabs))
    popup = N("SkillPopup_obj", (0, 0), (720, 1280), [], active=False, bind=[("skillPopup_obj", None)], kids=flat(
        btn("Bg_btn", "popupBg_btn", (0, 0), (720, 1280), DARK),
        N("Frame", (0, 0), (560, 520), [image(PANEL, True)], flat(
            label("Title_Text", "popupTitle_Text", (0, 210), (480, 40), 30),
            N("Icon_img", (0, 110), (120, 120), [image(WHITE)], bind=[("popupIcon_img", "Image")]),
            N("FifthFrame_obj", (0, 110), (140, 140), [image(GOLD)], bind=[("popupFifthFrame_obj", None)]),
            N("Lock_obj", (50, 70), (40, 40), [image(DARK)], bind=[("popupLock_obj", None)]),
            label("Desc_Text", "popupDesc_Text", (0, 10), (480, 60), 22),
            label("Line1Label_Text", "popupLine1Label_Text", (-100, -60), (240, 36), 22),
            label("Line1_Text", "popupLine1_Text", (120, -60), (160, 36), 22),
            N("Line2_obj", (0, -110), (480, 40), [], [
                label("Label_Text", "popupLine2Label_Text", (-100, 0), (240, 36), 22),
                label("Value_Text", "popupLine2_Text", (120, 0), (160, 36), 22)], bind=[("popupLine2_obj", None)]),
            com_button("SkillBuy_btn", "skillBuy_btn", (0, -190), "skillBuy_Text", "skillBuyNum_Text"),
            particle("UnlockSkillEff", "unlockSkillEff", (0, 110)),
            btn("Close_btn", "popupClose_btn", (250, 230), (50, 50))))))
    header = flat(
        btn("Close_btn", "close_btn", (310, 560), (70, 70)),
        btn("Left_btn", "left_btn", (-320, 400), (60, 100)),
        btn("Right_btn", "right_btn", (320, 400), (60, 100)),
        N("RoomIcon_btn", (-200, 420), (160, 160), [image(FRAME, True), button()],
          [N("Icon_img", (0, 0), (140, 140), [image(WHITE)], bind=[("roomIcon_img", "Image")])],
          bind=[("roomIcon_btn", "Button")]),
        btn("Info_btn", "info_btn", (-130, 490), (40, 40)),
        N("Revenue_obj", (120, 440), (400, 44), [{"type": "HorizontalLayoutGroup",
                                                   "fields": {"childAlignment": "MiddleCenter"}}], [
            N("Caption_Text", (0, 0), (130, 40), [text(24)], bind=[("revenueCaption_Text", "Text")]),
            N("Revenue_Text", (0, 0), (150, 40), [text(24)], bind=[("revenue_Text", "Text")])],
          bind=[("revenue_obj", "HorizontalLayoutGroup")]),
        N("SuccessRate_obj", (120, 390), (300, 40), [], [
            label("Text", "successRate_Text", (0, 0), (280, 36), 24)], bind=[("successRate_obj", None)]),
        N("Charm_obj", (120, 340), (300, 40), [], [
            label("Caption_Text", "charmCaption_Text", (-70, 0), (140, 36), 24),
            label("Value_Text", "charm_Text", (80, 0), (140, 36), 24)], bind=[("charm_obj", None)], active=False),
        N("RoomToggle_btn", (-160, 290), (300, 60), [image(FRAME, True), button()],
          [label("Name_Text", "roomToggle_Text", (0, 0), (280, 50))], bind=[("roomToggle_btn", "Button")]),
        N("WorkerToggle_btn", (160, 290), (300, 60), [button()], [
            N("Icon_img", (0, 0), (300, 60), [image(FRAME, True)]),
            label("Caption_Text", "workerToggle_Text", (0, 0), (280, 50))], bind=[("workerToggle_btn", "Button")]))
    # The worker button's max sign sits beside it.
    wb = next(n for _, n in worker.walk() if n.name == "Worker_btn")
    wb.max_sign = "WorkerMax_obj"
    kids = flat(N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]), header, room, worker, popup)
    write("ClassRoomPanel", "Tovik.ClassRoomPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def details_panel():
    rows = N("Rows", (0, -150), (660, 900), [{"type": "VerticalLayoutGroup", "fields": {"spacing": 8}}],
             [details_item("Item_obj")])
    rows.kids[0].outer = [("item_obj", None)]
    kids = [btn("Bg_btn", "bg_btn", (0, 0), (720, 1280), DARK),
            N("Frame", (0, 0), (700, 1200), [image(PANEL, True)], [
                label("Title_Text", "title_Text", (0, 560), (500, 50), 32),
                btn("Close_btn", "close_btn", (310, 560), (60, 60)),
                label("Caption1_Text", "caption1_Text", (-220, 480), (200, 36)),
                label("Revenue_Text", "revenue_Text", (-220, 440), (200, 36)),
                label("Caption2_Text", "caption2_Text", (0, 480), (200, 36)),
                label("Prob_Text", "prob_Text", (0, 440), (200, 36)),
                label("Caption3_Text", "caption3_Text", (220, 480), (200, 36)),
                label("Star_Text", "star_Text", (220, 440), (200, 36)),
                rows])]
    write("ClassRoomDetailsPanel", "Tovik.ClassRoomDetailsPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          kids)


def unlock_card():
    kids = [N("Bg", stretch=True, comps=[image(DARK, True)]),
            N("Light_obj", (0, 120), (420, 420), [image([1, 0.95, 0.6, 0.5])], bind=[("light_obj", None)]),
            N("Card", (0, 0), (480, 640), [image(PANEL), {"type": "Animator"}], [
                label("SkillCaption_Text", "skillCaption_Text", (0, 270), (400, 44), 30),
                N("IconParent", (0, 120), (160, 160), [], [
                    N("Icon_img", (0, 0), (150, 150), [image(WHITE)], bind=[("icon_img", "Image")])],
                  bind=[("iconParent", "Transform")]),
                label("Name_Text", "name_Text", (0, -10), (400, 40), 28),
                label("Desc_Text", "desc_Text", (0, -70), (420, 60), 22),
                label("UnlockCaption_Text", "unlockCaption_Text", (0, -150), (400, 40), 24)],
              bind=[("reveal_anim", "Animator")]),
            N("Unlock1_btn", stretch=True, comps=[image([0, 0, 0, 0.01], True), button()],
              bind=[("unlock1_btn", "Button")]),
            N("Unlock2_btn", (0, -420), (260, 90), [image(GREEN, True), button()], [
                label("Claim_Text", "claim_Text", (0, 0), (240, 60), 30)], bind=[("unlock2_btn", "Button")],
              active=False)]
    write("ClassRoomUnlockSkillPanel", "Tovik.ClassRoomUnlockSkillPanel", {"uiLevel": "Front",
                                                                            "showMode": "DoNothing"}, kids)


def photo_studio_panel():
    def seat():
        return N("SitIcon_obj", (0, 0), (60, 60), [image(FRAME)],
                 [N("Bought_img", (0, 0), (50, 50), [image(GREEN)])], bind=[("sitIcon_obj", None)])

    body = N("Body", (0, -120), (680, 760), [image(PANEL)], flat(
        N("Icon_img", (-220, 300), (160, 160), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("StudioCaption_Text", "studioCaption_Text", (60, 360), (240, 36)),
        label("LvName_Text", "LvName_Text", (60, 320), (300, 36), 28),
        label("ShopLvName_Text", "shopLvName_Text", (60, 280), (360, 36), 22),
        label("PriceCaption_Text", "priceCaption_Text", (0, 240), (140, 36)),
        label("Price_text", "price_text", (160, 240), (160, 36)),
        label("SuccessRate_Text", "SuccessRate_Text", (100, 200), (360, 36), 22),
        label("Level_Text", "Level_Text", (-250, 150), (140, 36)),
        N("LevelBar", (60, 150), (300, 24), [image(DARK)], [
            N("Fill_img", (0, 0), (300, 24), [image(GREEN, fill=True)], bind=[("LevFilled_Img", "Image")]),
            N("EffSlot", (0, 0), (10, 10), [], [particle("UpLvEff", "upLvEff")])]),
        particle("UpLv2Eff", "upLv2Eff", (60, 150)),
        N("Next_obj", (-120, 90), (360, 40), [], [
            label("Caption_Text", "nextCaption_Text", (-90, 0), (180, 36)),
            label("Income_Text", "income_Text", (90, 0), (180, 36))]),
        com_button("UpRoom_Nbtn", "UpRoom_Nbtn", (200, 90), "UpRoom_text", "UpRoomGold_text"),
        label("SitCount_Text", "sitCount_Text", (-200, 10), (220, 36)),
        N("SitIconLayout_trans", (-120, -90), (360, 160), [{"type": "GridLayoutGroup", "fields": {
            "cellSize": [60, 60], "spacing": [21, 25], "constraint": "FixedColumnCount", "constraintCount": 3}}],
          [seat()], bind=[("SitIconLayout_trans", "GridLayoutGroup")]),
        particle("UnlockSitEff", "unlockSitEff", (-120, -90)),
        com_button("UnlockSit_Nbtn", "UnlockSit_Nbtn", (200, -70), "UnlockSit_text", "UnlockSitGold_text"),
        label("TimeCaption_Text", "timeCaption_Text", (-200, -220), (220, 36)),
        label("Time_text", "Time_text", (-200, -270), (220, 36)),
        N("TimeDial", (-20, -250), (100, 100), [image(DARK)], [
            N("Fill_img", (0, 0), (100, 100), [image(GREEN, fill=True)], bind=[("TimeFilled_img", "Image")]),
            N("EffDial", (0, 0), (100, 100), [], [particle("UpTimeEff", "upTimeEff", (0, 50))])]),
        com_button("UpTime_Nbtn", "UpTime_Nbtn", (200, -250), "UpTime_text", "UpTimeGold_text")))
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body]
    write("PhotoStudioPanel", "Tovik.PhotoStudioPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def toilets_item():
    kids = [N("Icon_img", (0, 0), (90, 90), [image(WHITE)], bind=[("icon_img", "Image")]),
            N("Choose_obj", (0, 0), (110, 110), [image(GOLD)], bind=[("choose_obj", None)]),
            N("Up_obj", (40, 40), (30, 30), [image(GREEN)], bind=[("up_obj", None)]),
            N("CanUnlock_obj", (40, 40), (30, 30), [image(GOLD)], bind=[("canUnlock_obj", None)]),
            N("Lock_obj", (0, 0), (110, 110), [image(DARK)], bind=[("lock_obj", None)]),
            N("LockIcon_obj", (0, 0), (40, 40), [image(FRAME)], bind=[("lovkIcon_obj", None)]),
            N("Lv_obj", (0, -40), (100, 30), [], [label("Lv_text", "lv_text", (0, 0), (100, 30), 20)],
              bind=[("lv_obj", None)]),
            N("Max_obj", (0, -40), (100, 30), [image(GOLD)], [N("Max_Text", (0, 0), (100, 30), [text(20, "MAX")])],
              bind=[("max_obj", None)], active=False)]
    t = N("Item0", (0, 0), (110, 110),
          [image(FRAME, True), button(), {"type": "Tovik.ToiletsItem", "fields": {
              "toiletsPanel": {"ref": "", "component": "Tovik.ToiletsPanel"}}}], kids, bind=[("choose_btn", "Button")])
    t.owner = "Tovik.ToiletsItem"
    t.outer = [("toletsItem", "Tovik.ToiletsItem")]
    return t


def toilets_panel():
    rows = N("SitIconLayout_trans", (0, 250), (660, 260), [{"type": "GridLayoutGroup", "fields": {
        "cellSize": [110, 110], "spacing": [20, 20], "constraint": "FixedColumnCount", "constraintCount": 5}}],
        [toilets_item()], bind=[("SitIconLayout_trans", "Transform")])
    info = N("Info", (0, 20), (660, 160), [], [
        label("TapNum1_text", "tapNum1_text", (-220, 50), (200, 36)),
        label("TapNum2_text", "tapNum2_text", (0, 50), (200, 36)),
        label("TapNum3_text", "tapNum3_text", (220, 50), (200, 36)),
        N("Tips_obj", (220, 10), (200, 30), [image(DARK)], bind=[("tips_obj", None)], active=False)])
    details = N("Details", (0, -200), (660, 300), [image(FRAME)], flat(
        N("Icon_img", (-250, 60), (110, 110), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Lv_Text", "Lv_Text", (-250, -20), (140, 32), 22),
        label("Name_Text", "Name_Text", (40, 100), (400, 36), 28),
        label("Dec_Text", "Dec_Text", (40, 50), (400, 60), 20),
        N("Tab1_obj", (0, -40), (400, 40), [], [label("Num1_Text", "num1_Text", (0, 0), (200, 36))],
          bind=[("tab1_obj", None)]),
        N("Tab2_obj", (0, -40), (400, 40), [], [label("Num2_Text", "num2_Text", (0, 0), (200, 36))],
          bind=[("tab2_obj", None)]),
        N("Tab3_obj", (-80, -40), (200, 40), [], [label("Num3_Text", "num3_Text", (0, 0), (200, 36))],
          bind=[("tab3_obj", None)]),
        N("Tab4_obj", (120, -40), (200, 40), [], [label("Num4_Text", "num4_Text", (0, 0), (200, 36))],
          bind=[("tab4_obj", None)]),
        com_button("UpSit_Nbtn", "UpSit_Nbtn", (0, -110), "UpSit_text", "UpSitGold_text")))
    body = N("Body", (0, -120), (680, 860), [image(PANEL)], [
        label("Title_Text", "title_Text", (0, 400), (400, 44), 32), rows, info, details])
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body]
    write("ToiletsPanel", "Tovik.ToiletsPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def vending_item():
    kids = [N("IconBg_img", (0, 0), (100, 100), [image(WHITE)], bind=[("icon_bg", "Image")]),
            N("Icon_img", (0, 0), (80, 80), [image(WHITE)], bind=[("icon", "Image")]),
            N("Choose_obj", (0, 0), (110, 110), [image(GOLD)], bind=[("choose_obj", None)]),
            N("Up_obj", (40, 40), (30, 30), [image(GREEN)], bind=[("up_obj", None)]),
            N("CanUnlock_obj", (40, 40), (30, 30), [image(GOLD)], bind=[("canUnlock_obj", None)]),
            N("Lock_obj", (0, 0), (110, 110), [image(DARK)], bind=[("lock_obj", None)]),
            N("LockIcon_obj", (0, 0), (40, 40), [image(FRAME)], bind=[("lockIcon_obj", None)]),
            N("Lv_obj", (0, -40), (100, 30), [button()], [label("Lv_text", "lv_text", (0, 0), (100, 30), 20)],
              bind=[("lv_obj", None), ("lv_btn", "Button")])]
    t = N("Item0", (0, 0), (110, 110),
          [image(FRAME, True), button(), {"type": "Tovik.VendingItem", "fields": {
              "VendingPanel": {"ref": "", "component": "Tovik.VendingMachinePanel"}}}], kids,
          bind=[("choose_btn", "Button")])
    t.owner = "Tovik.VendingItem"
    t.outer = [("Item", "Tovik.VendingItem")]
    return t


def vending_panel():
    rows = N("PropLayout_trans", (0, 230), (660, 260), [{"type": "GridLayoutGroup", "fields": {
        "cellSize": [110, 110], "spacing": [20, 20], "constraint": "FixedColumnCount", "constraintCount": 5}}],
        [vending_item()], bind=[("propLayout_trans", "Transform")])
    details = N("Details", (0, -200), (660, 300), [image(FRAME)], flat(
        label("Name_Text", "Name_Text", (0, 110), (400, 36), 28),
        label("Desc_Text", "Desc_Text", (0, 60), (560, 60), 20),
        label("GoldCount_Text", "GoldCount_Text", (-150, 0), (200, 36)),
        N("Star_obj", (150, 0), (200, 40), [image(GOLD)], [label("Star_Text", "star_Text", (0, 0), (180, 36))],
          bind=[("star_obj", None)]),
        com_button("GreenButton_Nbtn", "GreenButton_Nbtn", (0, -100), "GreenBtn_Text", "GreenBtnCount_Text")))
    body = N("Body", (0, -120), (680, 860), [image(PANEL, True)], flat(
        label("Title_Text", "title_Text", (0, 400), (400, 44), 32),
        label("Hand_Text", "Hand_Text", (-200, 350), (240, 36), 22),
        label("Profit1_Text", "Profit1_Text", (80, 350), (200, 36), 22),
        label("AllPrice_Text", "allPrice_Text", (250, 350), (160, 36), 22),
        rows,
        N("Expand_Nbtn", (0, 60), (260, 80), [image(GREEN, True), button(), {"type": "Tovik.ComButton", "fields": {}}],
          [label("Caption_Text", "Expand_Text", (0, 14), (200, 36)),
           label("Price_Text", "ExpandGlod_Text", (0, -18), (200, 32), 24)], bind=[("Expand_Nbtn", "Tovik.ComButton")]),
        N("ExpandMax_obj", (0, 60), (260, 80), [image(GOLD)], active=False),
        details))
    body.kids[-3].max_sign = "ExpandMax_obj"
    kids = [btn("Close2_btn", "close2_btn", (0, 0), (720, 1280), [0, 0, 0, 0.35]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body]
    write("VendingMachinePanel", "Tovik.VendingMachinePanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def tstage_panel():
    body = N("Body", (0, -120), (680, 700), [image(PANEL, True)], flat(
        label("LvName_Text", "LvName_Text", (0, 310), (400, 44), 32),
        label("Prob_text", "Prob_text", (-150, 230), (240, 36)),
        label("ProbNum_text", "ProbNum_text", (150, 230), (160, 36)),
        label("Name_text", "name_text", (-150, 170), (240, 36)),
        label("Ranking_Text", "Ranking_Text", (150, 170), (160, 36)),
        label("Desc_text", "Desc_text", (0, 100), (560, 60), 20),
        N("AdsDescbg_obj", (0, 10), (400, 50), [image(DARK)], [
            N("Award_obj", (0, 0), (300, 40), [image(GOLD)], [label("Award_Text", "award_Text", (0, 0), (280, 36))])],
          bind=[("AdsDescbg_obj", None)]),
        com_button("Up3_Nbtn", "Up3_Nbtn", (0, -120), "Up3_text", "UpGold3_text")))
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body]
    write("TStagePanel", "Tovik.TStagePanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def fountain_panel():
    up = N("UpgradeTextBg_trans", (0, 80), (600, 120), [image(DARK)], [
        label("OldLevel_Text", "OldLevel_Text", (-200, 30), (160, 36)),
        label("NewLevel_Text", "NewLevel_Text", (200, 30), (160, 36)),
        label("OldCount_Text", "OldCount_Text", (-200, -20), (200, 36)),
        label("NewCount_Text", "NewCount_Text", (200, -20), (200, 36))], bind=[("UpgradeTextBg_trans", "Transform")])
    top = N("MaxLevelTextBg_trans", (0, 80), (600, 120), [image(DARK)], [
        label("MaxLevel_Text", "maxLevel_Text", (0, 30), (200, 36)),
        label("MaxCount_Text", "maxCount_Text", (0, -20), (200, 36))], bind=[("MaxLevelTextBg_trans", "Transform")],
        active=False)
    body = N("Body", (0, -100), (680, 640), [image(PANEL, True)], flat(
        label("Title_Text", "title_Text", (0, 280), (400, 44), 32),
        label("Desc_Text", "desc_Text", (0, 220), (600, 60), 20),
        label("MaxDesc_text", "MaxDesc_text", (0, 170), (400, 36), 22),
        up, top,
        N("Star_obj", (0, -60), (200, 40), [image(GOLD)], [label("Star_text", "star_text", (0, 0), (180, 36))],
          bind=[("star_obj", None)]),
        com_button("UpgradeGreen_Nbtn", "UpgradeGreen_Nbtn", (0, -180), "UpgradeGreen_Text", "GoldGreen_Text")))
    kids = [N("BgCloseBtn", stretch=True, comps=[image([0, 0, 0, 0.35], True), button()],
              bind=[("BgCloseBtn", "Button")]),
            btn("Cloose_btn", "Cloose_btn", (310, 560), (70, 70)), body]
    write("FountainPanel", "Tovik.FountainPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)
def cash_check_tab():
    """One counter row; the window copies it twice."""
    t = N("Tab", (0, 250), (660, 200), [image(FRAME), {"type": "Tovik.CashCheckUITab", "fields": {}}], flat(
        label("Name_Text", "name_Text", (-200, 70), (240, 36), 28),
        N("Level_obj", (-120, -10), (400, 120), [], [
            label("Lv_Text", "lv_Text", (-80, 30), (160, 36)),
            label("Time_Text", "time_Text", (80, 30), (160, 36)),
            N("QueueBg_img", (0, -30), (300, 44), [image(WHITE)], [
                label("QueueCaption_Text", "queueCaption_Text", (-60, 0), (160, 36), 22),
                label("Queue_Text", "queue_Text", (90, 0), (80, 36), 22)], bind=[("queueBg_img", "Image")])],
          bind=[("level_obj", None)]),
        N("Lock_obj", (-120, -10), (400, 120), [image(DARK)], [
            label("LockCaption_Text", "lockCaption_Text", (0, 0), (360, 40))], bind=[("lock_obj", None)]),
        com_button("Up_Nbtn", "up_Nbtn", (200, -10), "btn_Text", "price_Text"),
        N("StarCost_obj", (200, 60), (160, 36), [image(GOLD)], [
            label("Value_Text", "starCost_Text", (0, 0), (150, 32), 22)], bind=[("starCost_obj", None)],
          active=False)))
    t.owner = "Tovik.CashCheckUITab"
    t.outer = [("tab", "Tovik.CashCheckUITab")]
    return t


def cash_check_panel():
    body = N("Body", (0, -60), (700, 1000), [image(PANEL, True)], [
        label("LevelCaption_Text", "levelCaption_Text", (-220, 440), (200, 36)),
        label("UpCaption_Text", "upCaption_Text", (220, 440), (200, 36)),
        label("RevenueCaption_Text", "revenueCaption_Text", (-160, 390), (240, 36)),
        label("Num1_Text", "Num1", (-160, 350), (240, 36)),
        label("ThroughputCaption_Text", "throughputCaption_Text", (160, 390), (240, 36)),
        label("Num2_Text", "Num2", (160, 350), (240, 36)),
        N("Rows", (0, -100), (680, 700), [{"type": "VerticalLayoutGroup", "fields": {"spacing": 20}}],
          [cash_check_tab()])])
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 500), (70, 70)), body]
    write("CashCheckPanel", "Tovik.CashCheckPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def vip_room_panel():
    card = N("Frame", (0, 0), (600, 700), [image(PANEL, True)], flat(
        label("Title_Text", "title_Text", (0, 300), (400, 50), 32),
        btn("Close_btn", "close_btn", (260, 300), (60, 60)),
        label("Name_Text", "name_Text", (0, 220), (500, 40), 28),
        label("Desc_Text", "desc_Text", (0, 150), (520, 80), 22),
        label("ProbCaption_Text", "probCaption_Text", (-120, 60), (240, 36)),
        label("Prob_Text", "prob_Text", (120, 60), (200, 36)),
        label("Count_Text", "count_Text", (0, 0), (300, 36)),
        N("Star_obj", (0, -90), (240, 40), [image(GOLD)], [
            label("Value_Text", "star_Text", (0, 0), (220, 36))], bind=[("star_obj", None)], active=False),
        com_button("Up_Nbtn", "up_Nbtn", (0, -200), "upBtn_Text", "price_Text")))
    kids = [btn("Bg_btn", "bg_btn", (0, 0), (720, 1280), DARK), card]
    write("VipRoomPanel", "Tovik.VipRoomPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def sprite_sheet(bundle, names, color=(0.9, 0.75, 0.3, 1)):
    """Plain sprites of a window's own bundle, cut from one small sheet."""
    folder = os.path.join(BUNDLES, bundle)
    os.makedirs(folder, exist_ok=True)
    sheet = bundle + "Sheet"
    with open(os.path.join(folder, sheet + ".texture"), "w") as f:
        json.dump({"width": 64 * len(names), "height": 64, "color": list(color)}, f, indent=1)
        f.write("\n")
    for k, name in enumerate(names):
        with open(os.path.join(folder, name + ".sprite"), "w") as f:
            json.dump({"texture": sheet, "rect": [64 * k, 0, 64, 64]}, f, indent=1)
            f.write("\n")
    return [f"{bundle}/{n}" for n in names]


def live_prob_tab():
    kids = [N("Icon_img", (0, 0), (90, 90), [image(WHITE)], bind=[("icon_img", "Image")]),
            N("Chose_obj", (0, 0), (110, 110), [image(GOLD)], bind=[("chose_obj", None)], active=False),
            N("Up_obj", (40, 40), (30, 30), [image(GREEN)], bind=[("up_obj", None)]),
            N("CanUnlock_obj", (40, 40), (30, 30), [image(GOLD)], bind=[("canUnlock_obj", None)]),
            N("Lock_obj", (0, 0), (110, 110), [image(DARK)], bind=[("lock_obj", None)]),
            N("LockTips_obj", (0, 0), (40, 40), [image(FRAME)], bind=[("lockTips_obj", None)]),
            label("Lv_text", "lv_text", (0, -40), (100, 30), 20),
            N("Max_obj", (0, -40), (100, 30), [image(GOLD)], [N("Max_Text", (0, 0), (100, 30), [text(20, "MAX")])],
              bind=[("max_obj", None)], active=False)]
    t = N("Tab0", (0, 0), (110, 110), [image(FRAME, True), button(), {"type": "Tovik.LiveProbTab", "fields": {}}],
          kids, bind=[("click_btn", "Button")])
    t.owner = "Tovik.LiveProbTab"
    t.outer = [("liveProbTab", "Tovik.LiveProbTab")]
    return t


def live_room_panel():
    yellow = sprite_sheet("LiveRoomPanel", ["state_yellow"])
    tabs = N("Tabs", (0, 250), (660, 260), [{"type": "GridLayoutGroup", "fields": {
        "cellSize": [110, 110], "spacing": [20, 20], "constraint": "FixedColumnCount", "constraintCount": 5}}],
        [live_prob_tab()])
    info = N("Info", (0, 20), (660, 160), [], [
        label("Num1_Text", "Num1_Text", (-220, 50), (200, 36)),
        label("Num2_Text", "Num2_Text", (0, 50), (200, 36)),
        label("Num3_Text", "Num3_Text", (220, 50), (200, 36)),
        N("PeopleTips_obj", (220, 10), (200, 30), [image(DARK)], bind=[("peopleTips_obj", None)], active=False)])
    state = N("State_Nbtn", (-220, -110), (160, 60),
              [image(FRAME, True), button(), {"type": "Tovik.ComButton", "fields": {"m_orangSprite": yellow[0]}}],
              [label("UpNum_Text", "upNum_Text", (0, 0), (150, 40), 24)], bind=[("state_Nbtn", "Tovik.ComButton")])
    state.max_sign = "StateMax_obj"
    details = N("Details", (0, -200), (660, 300), [image(FRAME)], flat(
        N("Icon_img", (-250, 60), (110, 110), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Lv_Text", "Lv_Text", (-250, -20), (140, 32), 22),
        label("Name_Text", "Name_Text", (40, 100), (400, 36), 28),
        label("Dec_Text", "Dec_Text", (40, 50), (400, 60), 20),
        state, N("StateMax_obj", (-220, -110), (160, 60), [image(GOLD)], active=False),
        N("Star_obj", (60, -50), (200, 40), [image(GOLD)], [label("Star_Text", "star_Text", (0, 0), (180, 36))],
          bind=[("Star_obj", None)], active=False),
        com_button("Upgrad_Nbtn", "Upgrad_Nbtn", (120, -110), "Up_text", "UpGold_text")))
    body = N("Body", (0, -120), (680, 860), [image(PANEL)], [
        label("LvName_Text", "LvName_Text", (0, 400), (400, 44), 32), tabs, info, details])
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body]
    write("LiveRoomPanel", "Tovik.LiveRoomPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def promote_tips_item():
    t = N("TipsItem", (0, 0), (560, 70), [image(FRAME), {"type": "Tovik.PromoteTipsItem", "fields": {}}], [
        N("Icon_img", (-220, 0), (60, 60), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("SuccRota_Text", "succRota_Text", (100, 0), (300, 40), 24)])
    t.owner = "Tovik.PromoteTipsItem"
    t.outer = [("tipsItem", "Tovik.PromoteTipsItem")]
    return t


def promote_panel():
    icons = sprite_sheet("PromotePanel", ["btn1_lane", "btn1_station", "btn3_lane", "btn3_station"])

    def row(k, y, icon):
        return flat(icon,
                    label(f"Name{k}_Text", f"name{k}_Text", (-60, y + 30), (260, 36), 26),
                    label(f"Lv{k}_Text", f"Lv{k}_Text", (-120, y - 10), (120, 32), 22),
                    label(f"Lvnum{k}_Text", f"lvnum{k}_Text", (-10, y - 10), (100, 32), 22),
                    label(f"Time{k}_text", f"time{k}_text", (-60, y - 45), (260, 32), 22),
                    com_button(f"Up{k}_Nbtn", f"Up{k}_Nbtn", (200, y), f"Up{k}_text", f"UpGold{k}_text"))

    icon1 = N("Btn1_img", (-280, 200), (90, 90), [image(WHITE)], bind=[("btn1_img", "Image")])
    icon2 = N("Btn2_img", (-280, 20), (90, 90), [image(WHITE)])
    icon3 = N("Btn3_btn", (-280, -160), (90, 90), [image(WHITE, True), button()], bind=[("btn3_btn", "Button")])
    tips = N("Tips_obj", (0, 0), (620, 700), [image(PANEL, True)], [
        label("TipsTitle_Text", "tipsTitle_Text", (0, 300), (500, 44), 30),
        label("TipsDesc_Text", "tipsDesc_Text", (0, 240), (560, 60), 20),
        btn("TipsClose_btn", "tipsClose_btn", (270, 300), (50, 50)),
        N("TipsRows", (0, -80), (580, 520), [{"type": "VerticalLayoutGroup", "fields": {"spacing": 8}}],
          [promote_tips_item()])], bind=[("tips_obj", None)], active=False)
    body = N("Body", (0, -100), (680, 800), [image(PANEL)], flat(
        label("Title_Text", "title_Text", (0, 360), (400, 44), 32),
        label("NumDec_Text", "NumDec_Text", (-100, 300), (240, 36)),
        label("Num_Text", "Num_Text", (100, 300), (160, 36)),
        btn("Tips_btn", "tips_btn", (260, 300), (50, 50)),
        row(1, 200, icon1), row(2, 20, icon2), row(3, -160, icon3)))
    fields = {"uiLevel": "View", "showMode": "DoNothing", "btn1Icon": icons[:2], "btn3Icon": icons[2:]}
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), body, tips]
    write("PromotePanel", "Tovik.PromotePanel", fields, kids)


def row_template(name, node):
    """A row kept as its own template too: the same tree with itself as the owner at the root."""
    d = emit(node, "", [])
    d["rect"] = rect((0, 0), node.size)
    os.makedirs(os.path.join(BUNDLES, name), exist_ok=True)
    with open(os.path.join(BUNDLES, name, name + ".json"), "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    class_room_panel()
    details_panel()
    unlock_card()
    photo_studio_panel()
    toilets_panel()
    vending_panel()
    tstage_panel()
    fountain_panel()
    cash_check_panel()
    vip_room_panel()
    live_room_panel()
    promote_panel()
    item = details_item("DetailsItem")
    row_template("DetailsItem", item)
    row_template("ClassSkillTab", skill_tab("ClassSkillTab"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the HUD overlay templates (the tips overlay, the top bar, the fly-in
overlay and their pooled pieces) and the main screen into
content/bundles/<Name>/<Name>.json.

Run from anywhere: python3 tools/datagen/hud_panels.py. Laid out for the
720 x 1280 canvas; every bound widget names its field here."""

import json
import os

import economy_panels
import event_panels
import progress_panels
from room_panels import (BUNDLES, DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, emit,
                         flat, image, label, particle, rect, text, write)

CLEAR = [0, 0, 0, 0.01]


def top(pos, size):
    """A rect anchored to the top edge's centre."""
    r = rect(pos, size)
    r["anchorMin"] = r["anchorMax"] = [0.5, 1]
    return r


def pooled(name, node):
    """A pooled object's own template: the node with itself as the owner."""
    d = emit(node, "", [])
    d["rect"] = rect((0, 0), node.size)
    os.makedirs(os.path.join(BUNDLES, name), exist_ok=True)
    with open(os.path.join(BUNDLES, name, name + ".json"), "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def auto_hide(seconds):
    return {"type": "Tovik.AutoHide", "fields": {"hideTime": seconds}}


def tips_panel():
    kids = [
        N("TaskTipsBg_obj", (0, 420), (520, 90), [image(PANEL), auto_hide(2.0)], [
            N("TaskTipsIcon_obj", (-210, 0), (70, 70), [image(GOLD)], bind=[("TaskTipsIcon_obj", None)]),
            label("TaskTipsDec_Text", "TaskTipsDec_Text", (40, 0), (400, 60), 30)],
          bind=[("TaskTipsBg_obj", None)], active=False),
        N("tipsParent_trans", (0, 150), (620, 360),
          [{"type": "VerticalLayoutGroup", "fields": {"spacing": 6}}], bind=[("tipsParent_trans", "Transform")]),
        N("roomUnlockTips_obj", (0, -150), (580, 220), [image(PANEL), auto_hide(2.0)], [
            N("RoomIcon_obj", (-200, 0), (130, 130), [image(FRAME)], [
                N("roomIcon_img", (0, 0), (120, 120), [image(WHITE)], bind=[("roomIcon_img", "Image")])]),
            label("roomName_Text", "roomName_Text", (70, 40), (380, 50), 32),
            label("roomUnlockTips_Text", "roomUnlockTips_Text", (70, -30), (380, 60), 24)],
          bind=[("roomUnlockTips_obj", None)], active=False),
        N("unlockAvatar_obj", (0, -380), (480, 120), [image(PANEL)], [
            N("avatarTipsIcon_img", (-170, 0), (90, 90), [image(WHITE)], bind=[("avatarTipsIcon_img", "Image")]),
            label("avatarTips_Text", "avatarTips_Text", (50, 0), (320, 60), 26)],
          bind=[("unlockAvatar_obj", None)], active=False)]
    write("TipsPanel", "Tovik.TipsPanel", {"uiLevel": "Tips", "AlwaysDisplayed": True, "showMode": "DoNothing"},
          kids)
    line = N("ComTips_trans", size=(600, 56), comps=[
        image(DARK), {"type": "Tovik.ComTipsTrans", "fields": {}},
        {"type": "Tovik.AutoDespawn", "fields": {"DespawnTime": 2.0}}],
        kids=[label("comTips_Text", "comTips_Text", (0, 0), (580, 50), 28)])
    line.owner = "Tovik.ComTipsTrans"
    pooled("ComTips_trans", line)


def head_panel():
    def counter(name, x, field, bg, bg_field):
        return N(bg, (x, -60), (210, 64), [image(FRAME, True), button()], [
            N("Icon", (-80, 0), (50, 50), [image(GOLD)]),
            label(name, field, (25, 0), (150, 50), 28)], bind=[(bg_field, "Button")])

    kids = [
        counter("GoldCount_Text", -230, "GoldCount_Text", "GoldBG_btn", "GoldBG_btn"),
        counter("StarCount_Text", 0, "StarCount_Text", "StarBg_btn", "StarBg_btn"),
        N("Jewel_obj", (230, -60), (210, 64), [image(FRAME)], [
            N("Icon", (-80, 0), (50, 50), [image(GOLD)]),
            label("Jewel_text", "Jewel_text", (10, 0), (120, 50), 28),
            N("jewel_btn", (80, 0), (50, 50), [image(PANEL, True), button()],
              [N("Plus", (0, 0), (40, 40), [text(32, "+")])], bind=[("jewel_btn", "Button")])]),
        particle("starEff", "starEff", (0, -60)),
        N("Revenue_obj", (-150, -170), (380, 120), [image(PANEL, True), button()], [
            label("Revenue_Text", "Revenue_Text", (0, 25), (340, 40), 26),
            label("Revenue2_Text", "Revenue2_Text", (0, -25), (340, 40), 28)],
          bind=[("Revenue_obj", None)], active=False)]
    write("HeadPanel", "Tovik.HeadPanel", {"uiLevel": "Bottom", "AlwaysDisplayed": True, "showMode": "DoNothing"},
          kids)
    anchor_top("HeadPanel", [k.name for k in kids])


def anchor_top(name, children):
    """The top bar's widgets hang from the top edge."""
    path = os.path.join(BUNDLES, name, name + ".json")
    with open(path) as f:
        d = json.load(f)
    for c in d["children"]:
        if c["name"] in children:
            c["rect"] = top(c["rect"]["anchoredPosition"], c["rect"]["sizeDelta"])
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def gold_eff_panel():
    kids = [N("center_trans", (0, 0), (10, 10), bind=[("center_trans", "Transform")]),
            N("Num_trans", (0, 80), (10, 10), bind=[("Num_trans", "Transform")]),
            particle("gold_eff", "gold_eff", (-230, 580)),
            particle("jewel_eff", "jewel_eff", (230, 580)),
            particle("star_eff", "star_eff", (0, 580))]
    write("GoldEffPanel", "Tovik.GoldEffPanel", {"uiLevel": "Tips", "AlwaysDisplayed": True,
                                                 "showMode": "DoNothing"}, kids)
    label_obj = N("ResText_Obj", size=(260, 70), comps=[
        {"type": "CanvasGroup", "fields": {"alpha": 1}}, {"type": "Tovik.AddResAnim", "fields": {"fadeTime": 1.2}}], kids=[
        N("iocn_img", (-90, 0), (60, 60), [image(WHITE)], bind=[("iocn_img", "Image")]),
        label("num_Text", "num_Text", (40, 0), (180, 60), 34)])
    label_obj.owner = "Tovik.AddResAnim"
    pooled("ResText_Obj", label_obj)
    write_fade("ResText_Obj")
    item = N("ResItem", size=(48, 48), comps=[
        {"type": "CanvasGroup", "fields": {"alpha": 1}}, {"type": "Tovik.GoldItem", "fields": {"hideTime": 0.45}}],
        kids=[N("Iocn_img", (0, 0), (48, 48), [image(WHITE)], bind=[("Iocn_img", "Image")])])
    item.owner = "Tovik.GoldItem"
    pooled("ResItem", item)
    bind_self("ResItem", "Tovik.GoldItem")


def write_fade(name):
    """The label fades through its own group."""
    path = os.path.join(BUNDLES, name, name + ".json")
    with open(path) as f:
        d = json.load(f)
    for c in d["components"]:
        if c["type"] == "Tovik.AddResAnim":
            c["fields"]["alpha"] = {"ref": "", "component": "CanvasGroup"}
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def bind_self(name, owner):
    path = os.path.join(BUNDLES, name, name + ".json")
    with open(path) as f:
        d = json.load(f)
    for c in d["components"]:
        if c["type"] == owner:
            c["fields"]["alpha"] = {"ref": "", "component": "CanvasGroup"}
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


RED = [0.9, 0.2, 0.2, 1]


def dot(name, active=False):
    """A red dot on a button's corner."""
    return N(name, (40, 40), (28, 28), [image(RED)], active=active)


def side(name, pos, color, kids=None, active=True, size=(100, 100)):
    return N(name, pos, size, [image(color, True), button()], kids, bind=[(name, "Button")], active=active)


def home_page_panel():
    """The main screen: two columns of buttons under the top bar, the offers and
    boosts, and the bottom row. Every widget is bound by its own name."""
    BLUE, RED_BTN, VIOLET = [0.3, 0.5, 0.85, 1], [0.85, 0.35, 0.3, 1], [0.6, 0.4, 0.8, 1]
    L, R = -300, 300
    left = [
        side("Science_btn", (L, 340), GREEN, [dot("TechtreeUpIcon_obj")], active=False),
        side("forms_btn", (L, 220), FRAME),
        N("Worker_btn", (L, 100), (100, 100), [image(VIOLET, True), button()], [dot("WizarTips_obj")],
          bind=[("Worker_btn", "Button")]),
        side("Map_btn", (L, -20), BLUE, [dot("MapTips_obj")]),
        N("SpecialEvent_btn", (L, -140), (100, 100), [image(GOLD, True), button()], [
            N("AnimaBg_obj", (0, 0), (110, 110), [image([1, 1, 1, 0.3])]),
            N("SpecialEventIcon_img", (0, 8), (70, 70), [image(WHITE)], bind=[("SpecialEventIcon_img", "Image")]),
            label("SpecialEventName_Text", "SpecialEventName_Text", (0, -30), (120, 26), 18),
            label("SpecialEventTime_Text", "SpecialEventTime_Text", (0, -62), (140, 30), 20),
            N("SpecialEventTip_btn", (40, 40), (28, 28), [image(RED), button()],
              bind=[("SpecialEventTip_btn", "Button")], active=False)],
          bind=[("SpecialEvent_btn", "Button")], active=False),
        # Child i is the icon of the offer of type i.
        N("TouchAd_trans", (L, -240), (90, 90), [], [
            side("item1_btn", (0, 0), GOLD, size=(90, 90)),
            side("item2_btn", (0, -95), GREEN, size=(90, 90)),
            side("item3_btn", (0, -190), RED_BTN, size=(90, 90))],
          bind=[("TouchAd_trans", "Transform")]),
    ]
    right = [
        side("Task_btn", (R, 340), GREEN, [dot("TaskTips_obj"),
                                           N("TaskTips2_obj", (40, 40), (28, 28), [image(GOLD)], active=False)]),
        side("FreeOfAd_Btn", (R, 220), FRAME, [dot("FreeOfAdTips_obj", True)], active=False),
        side("JewelShop_Btn", (R, 100), BLUE, [dot("JewelShopTips_obj", True)], active=False),
        side("Administrator_btn", (R, -20), VIOLET, [dot("AdministratorTips_obj", True)]),
        side("DoubleIncome_Btn", (R, -140), GOLD, [
            N("DoubleInCo_obj", (0, 10), (70, 44), [image(RED)]),
            label("doubleTime_Text", "doubleTime_Text", (0, -34), (130, 30), 20)]),
        side("DoubleIncome2_Btn", (R, -260), RED_BTN, active=False),
        side("item4_Btn", (R, -360), FRAME, size=(90, 90)),
        side("item5_Btn", (R, -455), FRAME, size=(90, 90)),
    ]
    middle = [
        N("UpRevenue_obj", (0, 360), (240, 70), [image(PANEL)], [
            label("UpRevenueTime_text", "UpRevenueTime_text", (-30, 0), (160, 40), 24),
            side("UpRevenueAward_Btn", (90, 0), GOLD, size=(50, 50))], bind=[("UpRevenue_obj", None)]),
        N("UpSpeed_obj", (0, 280), (240, 70), [image(PANEL)], [
            label("Time_text", "Time_text", (0, 0), (200, 40), 24)], bind=[("UpSpeed_obj", None)]),
        # The explanation closes when tapped.
        N("UpRevenueTips_obj", (0, 240), (440, 130), [image(DARK, True), button()], [
            label("UpRevenueTipsDesc_text", "UpRevenueTipsDesc_text", (0, 0), (400, 110), 22)],
          bind=[("UpRevenueTips_obj", None)]),
        N("RankingSpecSkill_obj", (0, -60), (200, 60), [image(FRAME)], bind=[("RankingSpecSkill_obj", None)]),
        N("DivinationAward_obj", (0, -160), (200, 60), [image(FRAME)], bind=[("DivinationAward_obj", None)]),
    ]
    # The bottom row hangs from the bottom edge.
    row = [side("Setting_Btn", (-300, 90), [0.6, 0.6, 0.6, 1], size=(120, 120)),
           side("Card_Btn", (-150, 90), FRAME, size=(120, 120)),
           side("Arena_Btn", (0, 90), RED_BTN, active=False, size=(120, 120)),
           side("ArenaAward_btn", (150, 90), GOLD, active=False, size=(120, 120))]
    kids = left + right + middle + row
    # The red dots and the hints are bound by name wherever they sit.
    for _, n in (p for k in kids for p in k.walk()):
        if n.name.endswith("_obj") and not n.bind:
            n.bind = [(n.name, None)]
    write("HomePagePanel", "Tovik.HomePagePanel", {"uiLevel": "Bottom", "AlwaysDisplayed": True}, kids)
    path = os.path.join(BUNDLES, "HomePagePanel", "HomePagePanel.json")
    with open(path) as f:
        d = json.load(f)
    anchored = {k.name for k in row}
    for c in d["children"]:
        if c["name"] in anchored:
            c["rect"]["anchorMin"] = c["rect"]["anchorMax"] = [0.5, 0]
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def task_panel():
    go = com_button("Go_Nbtn", "Go_Nbtn", (0, -170), "Btn_Text", size=(260, 90))
    body = N("Frame", (0, 0), (620, 520), [image(PANEL, True)], flat(
        label("Name_text", "Name_text", (0, 210), (400, 50), 34),
        btn("Close_btn", "Close_btn", (270, 210), (60, 60)),
        label("RewardUpDesc_text", "RewardUpDesc_text", (0, 120), (560, 80), 28),
        N("Reward_obj", (0, 20), (560, 70), [], [
            label("Reward_Text", "Reward_Text", (-180, 0), (160, 50), 26),
            N("rweard_btn", (-40, 0), (64, 64), [image(GOLD, True), button()], bind=[("rweard_btn", "Button")]),
            label("RewardGoldCount_Text", "RewardGoldCount_Text", (110, 0), (220, 50), 28)],
          bind=[("Reward_obj", None)]),
        N("ConditionId_obj", (0, -60), (460, 60), [], [
            bar("ConditionIdFill", "ConditionIdFill_img", (0, 0), (420, 28)),
            label("RewardDesc_Text", "RewardDesc_Text", (0, 0), (420, 28), 22)],
          bind=[("ConditionId_obj", None)]),
        go))
    kids = [btn("BG_btn", "BG_btn", (0, 0), (720, 1280), DARK), body]
    write("TaskPanel", "Tovik.TaskPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def dialog_box(name, item_field):
    """One layer's dialog box: the two speaker portraits with their names, the typed line, its done mark."""
    box = N(name, (0, -430), (680, 300), [image(PANEL), {"type": "Tovik.DialogBoxItem", "fields": {}}], [
        N("GirlRole_obj", (-250, 170), (160, 200), [image(GOLD)], [
            label("girlName_text", "girlName_text", (0, -80), (160, 40), 24)], bind=[("GirlRole_obj", None)]),
        N("otherRole_obj", (250, 170), (160, 200), [image(FRAME)], [
            label("otherRoleName_text", "otherRoleName_text", (0, -80), (160, 40), 24)],
          bind=[("otherRole_obj", None)], active=False),
        label("GuideDec_Text", "GuideDec_Text", (0, -20), (620, 200), 28),
        N("arrow", (300, -120), (40, 40), [image(WHITE)], bind=[("arrow", None)], active=False)], active=False)
    box.owner = "Tovik.DialogBoxItem"
    box.outer = [(item_field, "Tovik.DialogBoxItem")]
    return box


def hand(name, field, button_field):
    return N(name, (360, 640), (120, 120), [], [
        N(button_field, (0, 0), (120, 120), [image(WHITE, True), button()], bind=[(button_field, "Button")])],
        bind=[(field, None)], active=False)


def novic_guide_panel():
    """The tutorial overlay: the main layer, then the trigger layer above it."""
    main_box = dialog_box("DialogBox1_obj", "dialogBoxItem1")
    main_box.outer.append(("DialogBox1_obj", None))
    trig_box = dialog_box("DialogBoxTrg1_obj", "dialogBoxItem1_trg")
    trig_box.outer.append(("DialogBoxTrg1_obj", None))
    main = N("NovicGuide_obj", stretch=True, kids=[
        btn("Bg_btn", "Bg_btn", (0, 0), (720, 1280), CLEAR),
        N("DialogBG_obj", (0, -430), (720, 420), [image(DARK)], bind=[("DialogBG_obj", None)], active=False),
        main_box,
        hand("HandSpine_obj", "HandSpine_obj", "Hand_btn"),
        N("Tips_obj", (0, 420), (620, 70), [image(DARK)], [label("Tips_Text", "Tips_Text", (0, 0), (600, 60), 28)],
          bind=[("Tips_obj", None)], active=False),
        N("GuQing_obj", (0, 0), (640, 300), [image(PANEL)],
          [label("GuQing_Text", "GuQing_Text", (0, 0), (600, 260), 28)], bind=[("GuQing_obj", None)], active=False),
        N("UnlockTask_obj", (0, 200), (400, 120), [image(PANEL)], bind=[("UnlockTask_obj", None)], active=False)],
        bind=[("NovicGuide_obj", None)])
    trigger = N("TriggerGuide_obj", stretch=True, kids=[
        btn("TriggerBg_btn", "TriggerBg_btn", (0, 0), (720, 1280), CLEAR),
        N("DialogBGTrg_obj", (0, -430), (720, 420), [image(DARK)], bind=[("DialogBGTrg_obj", None)], active=False),
        trig_box,
        hand("TriggerHandSpine_obj", "TriggerHandSpine_obj", "TriggerHand_btn"),
        N("TipsTrg_obj", (0, 420), (620, 70), [image(DARK)],
          [label("TipsTrg_Text", "TipsTrg_Text", (0, 0), (600, 60), 28)], bind=[("TipsTrg_obj", None)],
          active=False)],
        bind=[("TriggerGuide_obj", None)], active=False)
    write("NovicGuidePanel", "Tovik.NovicGuidePanel", {"uiLevel": "Guide", "AlwaysDisplayed": True,
                                                       "showMode": "DoNothing"}, [main, trigger])
    # The hands are placed in canvas units from the lower left, where the
    # screen placement of a scene point lands.
    path = os.path.join(BUNDLES, "NovicGuidePanel", "NovicGuidePanel.json")
    with open(path) as f:
        d = json.load(f)
    for layer in d["children"]:
        for c in layer["children"]:
            if c["name"] in ("HandSpine_obj", "TriggerHandSpine_obj"):
                c["rect"]["anchorMin"] = c["rect"]["anchorMax"] = [0, 0]
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    task_panel()
    tips_panel()
    head_panel()
    gold_eff_panel()
    home_page_panel()
    event_panels.main()
    progress_panels.main()
    novic_guide_panel()
    economy_panels.main()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the HUD overlay templates (the tips overlay, the top bar, the fly-in
overlay and their pooled pieces) into content/bundles/<Name>/<Name>.json, and
adds the fly-in landing widgets to the home page template.

Run from anywhere: python3 tools/datagen/hud_panels.py. Laid out for the
720 x 1280 canvas; every bound widget names its field here."""

import json
import os

import economy_panels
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


def home_page_landings():
    """The fruit lands on the card-book button, the balloon on the boost's time text."""
    path = os.path.join(BUNDLES, "HomePagePanel", "HomePagePanel.json")
    with open(path) as f:
        d = json.load(f)
    fields = next(c for c in d["components"] if c["type"] == "Tovik.HomePagePanel")["fields"]
    extra = [emit(N("Card_Btn", (240, -300), (110, 110), [image(FRAME, True), button()]), "Card_Btn", [("x", [], "")]),
             emit(N("UpRevenueTime_text", (-240, -300), (200, 40), [text(24)]), "UpRevenueTime_text",
                  [("x", [], "")]),
             emit(N("Task_btn", (-120, 220), (110, 110), [image(GREEN, True), button()], [
                 N("TaskTips_obj", (40, 40), (30, 30), [image([0.9, 0.2, 0.2, 1])], active=False),
                 N("TaskTips2_obj", (40, 40), (30, 30), [image(GOLD)], active=False)]), "Task_btn", [("x", [], "")]),
             emit(N("FreeOfAd_Btn", (120, 220), (110, 110), [image(FRAME, True), button()], [
                 N("FreeOfAdTips_obj", (40, 40), (30, 30), [image([0.9, 0.2, 0.2, 1])])], active=False),
                  "FreeOfAd_Btn", [("x", [], "")])]
    names = [e["name"] for e in extra]
    d["children"] = [c for c in d["children"] if c["name"] not in names] + extra
    fields["Card_Btn"] = {"ref": "Card_Btn", "component": "Button"}
    fields["UpRevenueTime_text"] = {"ref": "UpRevenueTime_text", "component": "Text"}
    fields["Task_btn"] = {"ref": "Task_btn", "component": "Button"}
    fields["TaskTips_obj"] = {"ref": "Task_btn/TaskTips_obj"}
    fields["TaskTips2_obj"] = {"ref": "Task_btn/TaskTips2_obj"}
    fields["FreeOfAd_Btn"] = {"ref": "FreeOfAd_Btn", "component": "Button"}
    fields["FreeOfAdTips_obj"] = {"ref": "FreeOfAd_Btn/FreeOfAdTips_obj"}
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


def main():
    task_panel()
    tips_panel()
    head_panel()
    gold_eff_panel()
    home_page_landings()
    economy_panels.main()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the templates of the event and reward windows (the monster fight, the
reporter event and its reward, the touch offer, the prize wheel, the wish
house) into content/bundles/<Name>/<Name>.json.

Called from hud_panels.py; laid out for the 720 x 1280 canvas. Every bound
widget names its field here."""

import json
import math
import os

import room_panels
from room_panels import (DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, btn, com_button, flat, image, label, write)


def backdrop(field):
    return btn("BG", field, (0, 0), (720, 1280), DARK)


def scene_events_panel():
    go = com_button("GreenBtn_Nbtn", "GreenBtn_Nbtn", (0, -250), "btn_Text", size=(260, 90))
    body = N("Frame", (0, 0), (620, 640), [image(PANEL, True)], flat(
        label("Hand_text", "Hand_text", (0, 280), (400, 50), 34),
        btn("Close_Btn", "Close_Btn", (270, 280), (60, 60)),
        N("Icon_img", (0, 150), (180, 180), [image(WHITE)], bind=[("Icon_img", "Image")]),
        label("Desc_text", "Desc_text", (0, 20), (560, 60), 24),
        N("Item1", (0, -60), (560, 60), [image(FRAME)], [
            label("Item1Hand_Text", "Item1Hand_Text", (-160, 0), (220, 50), 26),
            label("Item1RightCount_Text", "Item1RightCount_Text", (110, 0), (300, 50), 26)]),
        N("Item2", (0, -140), (560, 60), [image(FRAME)], [
            label("Item2Hand_Text", "Item2Hand_Text", (-160, 0), (220, 50), 26),
            N("Item2Gold_btn", (30, 0), (56, 56), [image(GOLD, True), {"type": "Button"}],
              bind=[("Item2Gold_btn", "Button")]),
            label("Item2Prower_Text", "Item2Prower_Text", (170, 0), (200, 50), 26)]),
        go))
    write("SceneEventsPanel", "Tovik.SceneEventsPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [backdrop("BgCloseBtn"), body])


def special_event_panel():
    yes, yes_max = com_button("Yes_Nbtn", "Yes_Nbtn", (-130, 0), "Yes_Text", size=(220, 90))
    yes.kids.append(N("JewelCost", (0, -30), (160, 30), [], [
        N("Icon", (-40, 0), (28, 28), [image(GOLD)]),
        label("jewelCount_Text", "jewelCount_Text", (20, 0), (100, 30), 22)]))
    down = N("Down_obj", (0, -230), (560, 100), [], [
        yes, yes_max,
        btn("No_Nbtn", "No_Nbtn", (130, 0), (220, 90), kids=[label("No_Text", "No_Text", (0, 0), (200, 40), 26)])],
        bind=[("Down_obj", None)])
    count = N("DownTime_obj", (0, -230), (560, 100), [image(FRAME)], [
        label("DownTime_Text", "DownTime_Text", (0, 0), (300, 60), 34)], bind=[("DownTime_obj", None)], active=False)
    body = N("Frame", (0, 0), (640, 660), [image(PANEL, True)], flat(
        label("title_text", "title_text", (0, 290), (400, 50), 34),
        btn("Close_btn", "Close_btn", (280, 290), (60, 60)),
        label("Desc_text", "Desc_text", (0, 200), (580, 90), 22),
        label("profit1_Text", "profit1_Text", (-150, 110), (260, 40), 24),
        label("profit1Time_Text", "profit1Time_Text", (150, 110), (300, 40), 24),
        label("profit2_Text", "profit2_Text", (-150, 60), (260, 40), 24),
        label("profit2Time_Text", "profit2Time_Text", (150, 60), (300, 40), 24),
        label("Target_Text", "Target_Text", (-150, 10), (260, 40), 24),
        label("award_Text", "award_Text", (-150, -60), (260, 40), 26),
        label("RewardDesc_Text", "RewardDesc_Text", (150, -60), (300, 40), 26),
        down, count))
    write("SpecialEventPanel", "Tovik.SpecialEventPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [backdrop("BG_btn"), body])


def special_event_reward_panel():
    body = N("Frame", (0, 0), (600, 480), [image(PANEL, True)], [
        label("title_text", "title_text", (0, 190), (400, 50), 34),
        btn("Close_btn", "Close_btn", (260, 190), (60, 60)),
        label("award_Text", "award_Text", (-120, 40), (200, 50), 28),
        label("RewardDesc_Text", "RewardDesc_Text", (100, 40), (240, 50), 32),
        btn("Yes_btn", "Yes_btn", (0, -140), (260, 90), GREEN, [
            label("Yes_Text", "Yes_Text", (20, 0), (200, 40), 28),
            N("ads_obj", (-100, 0), (40, 40), [image(WHITE)], bind=[("ads_obj", None)])])])
    write("SpecialEventRewardPanel", "Tovik.SpecialEventRewardPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [N("BG", (0, 0), (720, 1280), [image(DARK, True)]), body])


def touch_ad_panel():
    ad, ad_max = com_button("Ad_Nbtn", "Ad_Nbtn", (0, -170), "Btn_Text", size=(280, 90))
    ad.kids.append(N("AdIcon_btn", (-110, 0), (44, 44), [image(WHITE, True), {"type": "Button"}],
                     bind=[("AdIcon_btn", "Button")]))
    body = N("Frame", (0, 60), (620, 620), [image(PANEL, True)], flat(
        label("Name_text", "Name_text", (0, 270), (400, 50), 34),
        btn("Close_btn", "Close_btn", (270, 270), (60, 60)),
        N("icon_img", (0, 150), (160, 160), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Desc_Text", "Desc_Text", (0, 40), (560, 60), 24),
        label("RewardUpDesc_text", "RewardUpDesc_text", (0, -20), (560, 50), 24),
        N("RewardDescbg_obj", (0, -80), (420, 60), [image(FRAME)], [
            label("Profit_Text", "Profit_Text", (-110, 0), (180, 50), 26),
            label("RewardDesc_Text", "RewardDesc_Text", (90, 0), (220, 50), 28)], bind=[("RewardDescbg_obj", None)]),
        N("ShopReward_obj", (0, -80), (420, 60), [image(FRAME)], [
            label("ProfitGold_Text", "ProfitGold_Text", (-110, 0), (180, 50), 26),
            label("RewardGoldCount_Text", "RewardGoldCount_Text", (90, 0), (220, 50), 28)],
          bind=[("ShopReward_obj", None)], active=False),
        ad, ad_max))
    free = N("freeAds_obj", (0, -340), (620, 110), [image(FRAME)], [
        label("freeAds_Text", "freeAds_Text", (-90, 0), (400, 90), 22),
        btn("freeAds_btn", "freeAds_btn", (210, 0), (180, 70), GOLD,
            [label("freeAdsBtn_Text", "freeAdsBtn_Text", (0, 0), (170, 40), 24)])], bind=[("freeAds_obj", None)])
    write("TouchAdPanel", "Tovik.TouchAdPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [backdrop("BgCloseBtn"), body, free])


def lottery_panel():
    room_panels.LISTS.add("ItemArr")
    sectors = []
    for k in range(6):
        a = math.radians(60 * k)
        t = N(f"Sector{k + 1}", (round(170 * math.sin(a)), round(170 * math.cos(a))), (120, 120),
              [{"type": "Tovik.LotteryItem", "fields": {}}], [
                  N("choose_obj", (0, 0), (130, 130), [image(GOLD)], bind=[("choose_obj", None)], active=False),
                  N("icon_img", (0, 14), (70, 70), [image(WHITE)], bind=[("icon_img", "Image")]),
                  label("num_Text", "num_Text", (0, -40), (120, 32), 22),
                  N("hasReward_obj", (0, 0), (60, 60), [image(DARK)], bind=[("hasReward_obj", None)], active=False)])
        t.owner = "Tovik.LotteryItem"
        t.outer = [("ItemArr", "Tovik.LotteryItem")]
        sectors.append(t)
    roll, roll_max = com_button("Roll_Nbtn", "Roll_Nbtn", (0, -330), "btn_Text", size=(260, 90))
    roll.kids += [N("jewelIcon_obj", (-100, 0), (40, 40), [image(GOLD)], bind=[("jewelIcon_obj", None)], active=False),
                  N("adIcon_obj", (-100, 0), (40, 40), [image(WHITE)], bind=[("adIcon_obj", None)])]
    marks = [N(f"mark{i}_obj", (-180 + 120 * i, 0), (30, 30), [image(GREEN)], bind=[(f"mark{i}_obj", None)],
               active=False) for i in (1, 2, 3)]
    progress = N("Progress", (-40, -430), (420, 60), [], [
        N("Bar", (0, 0), (360, 20), [image(DARK)],
          [N("Fill_img", (0, 0), (360, 20), [image(GREEN, fill=True)], bind=[("progress_img", "Image")])])] + marks)
    bonus = N("Bonus", (230, -430), (100, 100), [], [
        N("bonusGlow_obj", (0, 0), (110, 110), [image(GOLD)], bind=[("bonusGlow_obj", None)]),
        N("bonus_img", (0, 0), (80, 80), [image(WHITE)], bind=[("bonus_img", "Image")]),
        label("bonusNum_Text", "bonusNum_Text", (0, -45), (100, 30), 22),
        N("bonusDone_obj", (30, 30), (36, 36), [image(GREEN)], bind=[("bonusDone_obj", None)])])
    body = N("Frame", (0, 0), (680, 1040), [image(PANEL, True)], flat(
        label("title_Text", "title_Text", (0, 470), (400, 50), 36),
        btn("Close_btn", "Close_btn", (300, 470), (60, 60)),
        label("desc_Text", "desc_Text", (0, 400), (600, 60), 22),
        label("count_Text", "count_Text", (0, 340), (400, 40), 26),
        N("Wheel", (0, 40), (460, 460), [image(FRAME)], sectors, bind=[("wheel_trans", "Transform")]),
        N("Pointer", (0, 290), (40, 60), [image(GOLD)]),
        roll, roll_max, progress, bonus))
    prize = N("prize_obj", (0, 0), (720, 1280), [image(DARK, True)], [
        N("Card", (0, 0), (460, 420), [image(PANEL)], [
            N("prizeIcon_img", (0, 70), (140, 140), [image(WHITE)], bind=[("prizeIcon_img", "Image")]),
            label("prizeNum_Text", "prizeNum_Text", (0, -40), (300, 50), 34),
            btn("prize_btn", "prize_btn", (0, -140), (240, 80), GREEN,
                [label("prizeBtn_Text", "prizeBtn_Text", (0, 0), (220, 40), 28)])])],
        bind=[("prize_obj", None)], active=False)
    write("LotteryPanel", "Tovik.LotteryPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [backdrop("BG_btn"), body, prize])


def node3d(name, components=(), children=(), position=(0, 0, 0), active=True, tag=None):
    d = {"name": name}
    if tag:
        d["tag"] = tag
    d.update({"active": active, "transform": {"position": list(position), "euler": [0, 0, 0], "scale": [1, 1, 1]},
              "components": list(components), "children": list(children)})
    return d


def dump(name, d):
    path = os.path.join(room_panels.BUNDLES, name, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def load(name):
    with open(os.path.join(room_panels.BUNDLES, name, name + ".json")) as f:
        return json.load(f)


def wish_house_scene():
    """The gift on the scene's house, the countdown's text on its countdown
    object, and the two planes with their animators."""
    house = load("WishHouse")
    # The component itself joins at run time (the mall's own tests load the
    # house without the windows' library); it finds these by name.
    house["components"] = [c for c in house["components"] if c["type"] != "Tovik.WishHouseOpenBtn"]
    house["children"] = [c for c in house["children"] if c["name"] != "Gift"]
    house["children"].append(node3d("Gift", [{"type": "SpriteRenderer", "fields": {}}], position=(0, 2.2, 0),
                                    active=False))
    dump("WishHouse", house)
    countdown = load("WishHouseDownTime")
    text = {"name": "Time_Text", "active": True, "rect": room_panels.rect((0, 0), (200, 60)), "components": [
        {"type": "Text", "fields": {"text": "", "fontSize": 34, "alignment": "MiddleCenter", "raycastTarget": False}}],
        "children": []}
    canvas = {"name": "Canvas", "active": True, "rect": room_panels.rect((0, 0), (220, 80)),
              "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}], "children": [text]}
    countdown["children"] = [canvas]
    dump("WishHouseDownTime", countdown)
    animator = {"type": "Animator", "fields": {}}
    # Chapter 1's plane animates on its root, chapter 2's on its first child;
    # the model inside animates two levels down in both.
    dump("airplane1", node3d("airplane1", [animator], [
        node3d("body", [], [node3d("model", [animator, {"type": "SpriteRenderer", "fields": {}}])])],
        position=(0, 6, 0)))
    dump("airplane2", node3d("airplane2", [], [
        node3d("plane", [animator], [node3d("model", [animator, {"type": "SpriteRenderer", "fields": {}}])])],
        position=(0, 6, 0)))


def wish_house_panel():
    room_panels.LISTS.update({"gift_btns", "giftItems"})
    skeleton = {"skins": ["default", "ui1", "ui2", "ui3"],
                "animations": {"1_up": {"duration": 0.8}, "2_up": {"duration": 0.8}}}
    os.makedirs(os.path.join(room_panels.BUNDLES, "WishHousePanel"), exist_ok=True)
    with open(os.path.join(room_panels.BUNDLES, "WishHousePanel", "gift.skeleton"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")
    gifts = []
    for i in range(3):
        b = N(f"Gift{i + 1}", (-200 + 200 * i, 0), (170, 200), [image(GOLD, True), {"type": "Button"}])
        b.outer = [("gift_btns", "Button")]
        gifts.append(b)
    items = []
    for i in range(3):
        t = N(f"GiftItem{i + 1}", (-200 + 200 * i, 40), (180, 260), [{"type": "Tovik.GiftItem", "fields": {}}], [
            N("Skeleton", (0, 40), (160, 160), [{"type": "SkeletonGraphic", "fields": {
                "skeletonDataAsset": "wishhousepanel/gift", "initialSkinName": "ui1"}}], bind=[("skeleton", "SkeletonGraphic")]),
            label("count_Text", "count_Text", (0, -70), (170, 40), 28),
            label("add_Text", "add_Text", (0, -105), (170, 32), 22)])
        t.owner = "Tovik.GiftItem"
        t.outer = [("giftItems", "Tovik.GiftItem")]
        items.append(t)
    reveal = N("reveal_obj", (0, -60), (680, 560), [], items + [
        btn("All_btn", "All_btn", (-130, -220), (240, 90), GREEN, [
            label("AllBtn_Text", "AllBtn_Text", (20, 0), (190, 40), 26),
            N("adIcon_obj", (-95, 0), (40, 40), [image(WHITE)], bind=[("adIcon_obj", None)])]),
        btn("Take_btn", "Take_btn", (130, -220), (240, 90), FRAME, [
            label("TakeBtn_Text", "TakeBtn_Text", (0, 0), (200, 40), 26)])], bind=[("reveal_obj", None)], active=False)
    choose = N("choose_obj", (0, -60), (680, 400), [], gifts, bind=[("choose_obj", None)], active=False)
    body = N("Frame", (0, 0), (700, 760), [image(PANEL, True)], [
        label("Title_Text", "Title_Text", (0, 330), (400, 50), 36),
        btn("Close_btn", "Close_btn", (310, 330), (60, 60)), choose, reveal])
    write("WishHousePanel", "Tovik.WishHousePanel", {"uiLevel": "Dialog", "showMode": "DoNothing"},
          [N("bg_obj", (0, 0), (720, 1280), [image(DARK, True)], bind=[("bg_obj", None)]), body])


def main():
    scene_events_panel()
    special_event_panel()
    special_event_reward_panel()
    touch_ad_panel()
    lottery_panel()
    wish_house_scene()
    wish_house_panel()


if __name__ == "__main__":
    main()

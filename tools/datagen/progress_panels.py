#!/usr/bin/env python3
"""The progression windows' templates: the new-card reveal, the technology
tree, the collection book with its worker list, the star panel, the chapter
map and the loading bar, written into content/bundles/<Name>/<Name>.json.
Called from hud_panels.py; laid out for the 720 x 1280 canvas."""

import json
import os

import room_panels
from room_panels import BUNDLES, emit, DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, flat, image, label, \
    particle, text, write

ORANGE = [1.0, 0.6, 0.1, 1]
room_panels.LISTS.add("starFillList")


def skeleton_view(name, field, pos, size):
    """A card's skeleton view and its loader."""
    return N(name, pos, size, [{"type": "SkeletonGraphic", "fields": {}},
                               {"type": "Tovik.SpineHelp_SkeletonGraphic", "fields": {}}],
             bind=[(field, "Tovik.SpineHelp_SkeletonGraphic")])


def unlock_new_card_panel():
    middle = N("Middle_obj", (0, 0), (620, 900), [], [
        skeleton_view("RoleSkeleton", "roleSkeleton", (0, 120), (420, 520)),
        label("Name_Text", "Name_Text", (0, -200), (560, 60), 40),
        label("Desc_Text", "Desc_Text", (0, -280), (560, 90), 26),
        N("Collect_btn", (0, -400), (260, 90), [image(GREEN, True), button()],
          [label("Collect_Text", "Collect_Text", (0, 0), (240, 60), 32)], bind=[("Collect_btn", "Button")])],
        bind=[("Middle_obj", None)])
    arena = N("ArenaUnlock_btn", (0, 0), (560, 640), [image(PANEL, True), button()], [
        N("ArenaGlow_obj", (0, 80), (380, 380), [image(GOLD)], bind=[("ArenaGlow_obj", None)], active=False),
        N("ArenaImg", (0, 80), (300, 300), [image(FRAME)], bind=[("ArenaImg_trans", "Transform")]),
        label("ArenaTitle_Text", "ArenaTitle_Text", (0, -140), (520, 60), 36),
        label("ArenaDesc_Text", "ArenaDesc_Text", (0, -220), (520, 80), 26)],
        bind=[("ArenaUnlock_btn", "Button")], active=False)
    # The background sits in the shown group: a waiting reveal blocks no other window.
    kids = [N("Show_obj", (0, 0), (720, 1280), [], [
                btn("Bg_btn", "Bg_btn", (0, 0), (720, 1280), DARK),
                middle,
                N("Token", (0, 0), (90, 90), [image(GOLD)], [N("TokenEff", (0, 0), (10, 10), [{"type": "ParticleSystem"}])],
                  bind=[("Token_trans", "Transform")], active=False),
                arena], bind=[("Show_obj", None)])]
    write("UnlockNewCardPanel", "Tovik.UnlockNewCardPanel", {"uiLevel": "Front", "showMode": "DoNothing"}, kids)


def money_icon():
    """The currency icon: a look-only button, its max sign never shown."""
    b, m = com_button("Money_btn", "money_btn", (120, -60), "money_btn_caption", size=(50, 50))
    b.kids = []
    return [b, m]


def scroll(name, pos, size, content_name, content_field, kids, path):
    """A vertical list: the scroll rect, its viewport and the content that holds the rows."""
    sr = {"type": "ScrollRect", "fields": {
        "content": {"ref": f"{path}/{name}/Viewport/{content_name}", "component": "RectTransform"},
        "viewport": {"ref": f"{path}/{name}/Viewport", "component": "RectTransform"}, "horizontal": False}}
    return N(name, pos, size, [image(DARK, True), sr], [
        N("Viewport", (0, 0), size, [], [
            N(content_name, (0, 0), size, [{"type": "VerticalLayoutGroup", "fields": {"spacing": 8}}], kids,
              bind=[(content_field, "Transform")] if content_field else [])])])


def fruit_item():
    kids = flat(
        N("IconBg_img", (-230, 10), (120, 120), [image(FRAME)], [
            N("Icon_img", (0, 0), (100, 100), [image(WHITE)], bind=[("icon_img", "Image")])],
          bind=[("iconBg_img", "Image")]),
        label("Name_Text", "name_Text", (-40, 60), (240, 40), 28),
        label("Effect_Text", "effect_Text", (120, 60), (160, 40), 26),
        label("NextDesc_Text", "nextDesc_Text", (-20, 10), (360, 40), 22),
        label("Level_Text", "level_Text", (-230, -60), (100, 36), 24),
        N("LevelBar", (-20, -40), (248, 20), [image(DARK)], [
            N("Fill_img", (0, 0), (248, 20), [image(GREEN, fill=True)], bind=[("levelFill_img", "Image")])],
          bind=[("levelBar_trans", "Transform")]),
        N("Learned_obj", (240, 60), (50, 50), [image(GREEN)], bind=[("learned_obj", None)], active=False),
        N("Lock_obj", (200, -30), (80, 80), [image(DARK)], bind=[("lock_obj", None)], active=False),
        money_icon(),
        com_button("Up_btn", "up_btn", (220, -30), "btn_Text", "price_Text", size=(180, 80)))
    t = N("FruitItem", (0, 0), (660, 180), [image(PANEL), {"type": "Tovik.FruitItem", "fields": {}}], kids)
    t.owner = "Tovik.FruitItem"
    t.outer = [("item", "Tovik.FruitItem")]
    return t


def techtree_panel():
    body = N("Frame", (0, -40), (700, 1120), [image(PANEL, True)], [
        label("Title_Text", "Title_Text", (0, 520), (400, 60), 38),
        btn("Close_btn", "Close_btn", (300, 520), (70, 70)),
        label("FruitLabel_Text", "FruitLabel_Text", (-180, 450), (220, 44), 26),
        label("Fruit_Text", "Fruit_Text", (40, 450), (200, 44), 28),
        scroll("Scroll", (0, -60), (680, 940), "Content_trans", "Content_trans", [fruit_item()], "Frame"),
        particle("UnlockEff", "unlockEff"),
        particle("LevelUpEff", "levelUpEff"),
        particle("LevelBarEff", "levelBarEff")])
    kids = [N("Bg", (0, 0), (720, 1280), [image(DARK, True)]), body]
    write("TechtreePanel", "Tovik.TechtreePanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)



def worker_item():
    stars = [N(f"Star{i}", (-300 + 24 * i, -70), (22, 22), [image(GOLD)], bind=[("starList", None)]) for i in range(5)]
    lock = N("LockCover_obj", (60, 0), (480, 160), [image(DARK)], [
        label("LockedSkill_Text", "lockedSkill_Text", (0, 60), (460, 30), 20),
        label("Cond1_Text", "cond1_Text", (-120, 20), (220, 30), 20),
        label("Cond1Count_Text", "cond1Count_Text", (110, 20), (120, 30), 20),
        bar("Cond1Bar", "cond1Fill_img", (0, -5), (440, 12)),
        btn("Cond1_btn", "cond1_btn", (200, 20), (36, 36)),
        label("Cond2_Text", "cond2_Text", (-120, -30), (220, 30), 20),
        label("Cond2Count_Text", "cond2Count_Text", (110, -30), (120, 30), 20),
        bar("Cond2Bar", "cond2Fill_img", (0, -55), (440, 12)),
        btn("Cond2_btn", "cond2_btn", (200, -30), (36, 36))], bind=[("lockCover_obj", None)])
    kids = flat(
        N("Avatar_img", (-280, 10), (100, 100), [image(WHITE)], [
            N("AvatarGray_img", (0, 0), (100, 100), [image(WHITE)], bind=[("avatarGray_img", "Image")]),
            particle("WorkerEff", "workerEff")], bind=[("avatar_img", "Image")]),
        N("RoomIcon_img", (-220, 60), (40, 40), [image(WHITE)], bind=[("roomIcon_img", "Image")]),
        label("Name_Text", "name_Text", (-100, 70), (240, 34), 26),
        stars,
        label("Skill1Title_Text", "skill1Title_Text", (-60, 30), (200, 28), 20),
        label("Skill2Title_Text", "skill2Title_Text", (-60, -10), (200, 28), 20),
        N("CurValues_obj", (70, 10), (80, 70), [], [
            label("Skill1_Text", "skill1_Text", (0, 20), (80, 28), 20),
            label("Skill2_Text", "skill2_Text", (0, -20), (80, 28), 20)], bind=[("curValues_obj", None)]),
        label("Skill1Next_Text", "skill1Next_Text", (150, 30), (80, 28), 20),
        label("Skill2Next_Text", "skill2Next_Text", (150, -10), (80, 28), 20),
        N("LevelCond_obj", (-20, -50), (360, 40), [], [
            label("LevelCond_Text", "levelCond_Text", (-60, 0), (240, 30), 18),
            label("LevelCondCount_Text", "levelCondCount_Text", (120, 0), (120, 30), 18),
            bar("LevelCondBar", "levelCondFill_img", (0, -18), (340, 8))], bind=[("levelCond_obj", None)]),
        lock,
        com_button("Worker_btn", "worker_btn", (250, 0), "workerBtn_Text", size=(140, 70)),
        N("Price_btn", (250, -55), (140, 36), [image(FRAME, True), button()], [
            label("Price_Text", "price_Text", (0, 0), (130, 30), 20)], bind=[("price_btn", "Button")]),
        N("StarCost_obj", (250, -55), (140, 36), [image(GOLD)], [
            label("StarCost_Text", "starCost_Text", (0, 0), (130, 30), 20)], bind=[("starCost_obj", None)],
          active=False))
    t = N("WorkerItem", (0, 0), (680, 170), [image(PANEL), {"type": "Tovik.WorkerItem", "fields": {}}], kids)
    t.owner = "Tovik.WorkerItem"
    t.outer = [("item", "Tovik.WorkerItem")]
    return t


def car_tab():
    t = N("Car_Tab", (0, 0), (200, 260), [image(FRAME, True), button(), {"type": "Tovik.Car_Tab", "fields": {}}], [
        N("Icon_img", (0, 20), (180, 200), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Power_Text", "power_Text", (0, -110), (180, 30), 22),
        N("Lock_obj", (0, 0), (200, 260), [image(DARK)], bind=[("lock_obj", None)])], bind=[("click_btn", "Button")])
    t.owner = "Tovik.Car_Tab"
    t.outer = [("tab", "Tovik.Car_Tab")]
    return t


def up_star_button():
    """The star-up button: its price only (the label beside it names it)."""
    b, m = com_button("UpStar_btn", "upStar_btn", (80, -380), "caption", "upStarPrice_Text", size=(220, 90))
    b.kids = b.kids[1:]
    return [b, m]


def car_infor():
    stars = []
    for i in range(5):
        stars.append(N(f"Star{i}", (-120 + 60 * i, 250), (50, 50), [image(DARK)], [
            N("Fill_img", (0, 0), (50, 50), [image(GOLD, fill=True)], bind=[("starFillList", "Image")])],
            bind=[("starList", None)]))
    values = []
    for i in range(1, 5):
        y = -80 - 40 * (i - 1)
        values += [label(f"Label{i}_Text", f"label{i}_Text", (-120, y), (200, 34), 24),
                   label(f"Value{i}_Text", f"value{i}_Text", (120, y), (200, 34), 24)]
    body = N("Frame", (0, 0), (660, 1000), [image(PANEL, True)], flat(
        btn("Close_btn", "close_btn", (290, 460), (60, 60)),
        label("Name_Text", "name_Text", (0, 450), (400, 50), 34),
        label("Lv_Text", "lv_Text", (-240, 390), (140, 40), 28),
        label("Power_Text", "power_Text", (200, 390), (200, 40), 28),
        stars,
        skeleton_view("RoleSkeleton", "roleSkeleton", (0, 60), (360, 360)),
        values,
        label("LevelTip_Text", "levelTip_Text", (0, -250), (560, 34), 22),
        bar("ExpBar", "expFill_img", (0, -290), (500, 24)),
        label("Exp_Text", "exp_Text", (0, -290), (500, 24), 20),
        label("UpStarLabel_Text", "upStarLabel_Text", (-200, -380), (180, 40), 26),
        up_star_button(),
        N("Ready_obj", (180, -350), (30, 30), [image([0.9, 0.2, 0.2, 1])], bind=[("ready_obj", None)]),
        btn("Last_btn", "last_btn", (-300, 60), (60, 120)),
        btn("Next_btn", "next_btn", (300, 60), (60, 120))))
    t = N("CarInfor", (0, 0), (720, 1280), [{"type": "Tovik.CarInfor", "fields": {}}], [
        btn("Bg_btn", "bg_btn", (0, 0), (720, 1280), DARK), body], active=False)
    t.owner = "Tovik.CarInfor"
    t.outer = [("carInfor", "Tovik.CarInfor")]
    return t


def pictorial_book_panel():
    grid = {"type": "GridLayoutGroup", "fields": {"cellSize": [200, 260], "spacing": [20, 20],
                                                  "constraint": "FixedColumnCount", "constraintCount": 3}}
    cards = N("Card_obj", (0, -60), (700, 1000), [], [
        label("PowerLabel_Text", "PowerLabel_Text", (-200, 460), (200, 40), 26),
        label("Power_Text", "Power_Text", (0, 460), (200, 40), 28),
        N("Scroll", (0, -40), (680, 900), [image(DARK, True), {"type": "ScrollRect", "fields": {
            "content": {"ref": "Frame/Card_obj/Scroll/Viewport/Content_trans", "component": "RectTransform"},
            "viewport": {"ref": "Frame/Card_obj/Scroll/Viewport", "component": "RectTransform"},
            "horizontal": False}}], [
            N("Viewport", (0, 0), (680, 900), [], [
                N("Content_trans", (0, 0), (680, 900), [grid], [car_tab()], bind=[("Content_trans", "Transform")])])])],
        bind=[("Card_obj", None)])
    workers = N("WorkerPanel", (0, -60), (700, 1000), [{"type": "Tovik.WorkerPanel", "fields": {}}], [
        label("Title_Text", "title_Text", (0, 460), (400, 44), 30),
        scroll("Scroll", (0, -40), (680, 900), "Content_trans", None, [worker_item()],
               "Frame/WorkerPanel")])
    workers.owner = "Tovik.WorkerPanel"
    workers.outer = [("workerPanel", "Tovik.WorkerPanel")]
    body = N("Frame", (0, -40), (700, 1160), [image(PANEL, True)], [
        btn("Close_btn", "Close_btn", (300, 540), (70, 70)),
        N("CardTab_btn", (-150, 540), (200, 70), [image(GREEN, True), button()],
          [label("CardTab_Text", "CardTab_Text", (0, 0), (190, 60), 28)], bind=[("CardTab_btn", "Button")]),
        N("WorkerTab_btn", (80, 540), (200, 70), [image(GREEN, True), button()],
          [label("WorkerTab_Text", "WorkerTab_Text", (0, 0), (190, 60), 28)], bind=[("WorkerTab_btn", "Button")]),
        label("FruitLabel_Text", "FruitLabel_Text", (-200, 480), (200, 40), 24),
        label("Fruit_Text", "Fruit_Text", (0, 480), (200, 40), 26),
        cards, workers])
    kids = [N("Bg", (0, 0), (720, 1280), [image(DARK, True)]), body, car_infor()]
    write("PictorialBookPanel", "Tovik.PictorialBookPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def mall_star_panel():
    body = N("Frame", (0, 0), (600, 460), [image(PANEL, True)], [
        label("Title_Text", "Title_Text", (0, 180), (400, 50), 36),
        btn("CloseBtn_Btn", "CloseBtn_Btn", (260, 180), (60, 60)),
        label("Dec_Text", "Dec_Text", (0, 90), (540, 80), 24),
        N("Star", (-160, -20), (70, 70), [image(GOLD)]),
        label("Score_Text", "score_Text", (40, -20), (300, 60), 36),
        label("RewardDec_Text", "rewardDec_Text", (0, -130), (540, 50), 28)])
    kids = [btn("Bg_btn", "bg_btn", (0, 0), (720, 1280), DARK), body]
    write("MallStarPanel", "Tovik.MallStarPanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def map_item(i):
    y = 380 - 200 * i
    lock_row = N("DownTime_obj", (120, -40), (200, 30), [], [
        label("DownTime_text", "downTime_text", (0, 0), (200, 30), 20)])
    gold_row = N("Gold_obj", (-150, -40), (240, 30), [], [
        N("GoldIcon_obj", (-100, 0), (30, 30), [image(GOLD)], bind=[("goldIcon_obj", None)]),
        label("MallRevenue_text", "mallRevenue_text", (20, 0), (200, 30), 20)])
    b, m = com_button("Green_Btn", "green_Btn", (230, 0), "greenBtn_text", size=(160, 70))
    t = N(f"MapUIPanelItem{i}", (0, y), (660, 180), [image(FRAME), {"type": "Tovik.MapUIPanelItem", "fields": {}}], [
        label("Name_text", "name_Text", (-150, 60), (300, 40), 30),
        label("Desc_text", "desc_text", (-100, 20), (400, 36), 20),
        gold_row, lock_row,
        label("VIP_text", "VIP_text", (-230, -75), (140, 30), 20),
        label("VIPCount_text", "VIPCount_text", (-110, -75), (100, 30), 20),
        label("Star_Text", "star_Text", (20, -75), (120, 30), 20),
        label("StarNum_Text", "starNum_Text", (130, -75), (100, 30), 20),
        label("Demand_text", "Demand_text", (100, 60), (140, 30), 20),
        label("DemandCount_text", "DemandCount_text", (200, 60), (100, 30), 20),
        N("ShadeObj", (0, 0), (660, 180), [image(DARK)], bind=[("ShadeObj", None)]),
        b, m])
    t.owner = "Tovik.MapUIPanelItem"
    t.outer = [("mapItemList", "Tovik.MapUIPanelItem")]
    return t


def map_achievement():
    """The map's display part: its texts, its image and its (empty) map buttons; nothing shows it."""
    t = N("MapAchievementPanel", (0, 0), (600, 400), [image(PANEL), {"type": "Tovik.MapAchievementPanel",
                                                                       "fields": {}}], [
        label("Title_Text", "title_Text", (0, 150), (500, 50), 32),
        label("Desc_Text", "desc_Text", (0, 60), (500, 80), 24),
        N("Icon_img", (0, -80), (160, 160), [image(WHITE)], bind=[("icon_img", "Image")])], active=False)
    t.owner = "Tovik.MapAchievementPanel"
    return t


def map_exploration_panel():
    room_panels.LISTS.add("mapItemList")
    body = N("Frame", (0, -40), (700, 1160), [image(PANEL, True)], [
        label("Title_Text", "Title_Text", (0, 540), (400, 56), 38),
        btn("CloseBtn_Btn", "CloseBtn_Btn", (300, 540), (70, 70))] + [map_item(i) for i in range(5)] + [
        map_achievement()])
    kids = [N("Bg", (0, 0), (720, 1280), [image(DARK, True)]), body]
    write("MapExplorationPanel", "Tovik.MapExplorationPanel", {"uiLevel": "View", "showMode": "DoNothing"}, kids)


def loading_panels():
    kids = [N("Bg", (0, 0), (720, 1280), [image(DARK, True)]),
            bar("Imagebar", "Imagebar_Img", (0, -400), (560, 30)),
            label("Load_text", "load_text", (0, -350), (300, 50), 30)]
    write("LoadingPanel", "Tovik.LoadingPanel", {"uiLevel": "Front", "showMode": "DoNothing", "LoadingStr": ""},
          kids)
    kids = [N("Bg", (0, 0), (720, 1280), [image(DARK, True)]),
            bar("ProgramFill", "ProgramFill_img", (0, -400), (560, 30)),
            label("Prgram_Text", "Prgram_Text", (0, -350), (300, 50), 30)]
    write("JumpScenePanel", "Tovik.JumpScenePanel", {"uiLevel": "Front", "showMode": "DoNothing"}, kids)


def main():
    unlock_new_card_panel()
    techtree_panel()
    pictorial_book_panel()
    mall_star_panel()
    map_exploration_panel()
    loading_panels()


if __name__ == "__main__":
    main()

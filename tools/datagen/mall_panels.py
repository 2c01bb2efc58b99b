#!/usr/bin/env python3
"""Writes the mall-wide window templates (the car park with its customer flow,
the customer-flow window, the management window with its tabs and rows, the
build routine's panel) into content/bundles/<Panel>/<Panel>.json.

Run from anywhere: python3 tools/datagen/mall_panels.py. Laid out for the
720 x 1280 canvas; every bound widget names its field here."""

import json
import os

from room_panels import (BUNDLES, DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, emit,
                         flat, image, label, rect, text)

FLOW = "Tovik.CustomerFlowController"
FLOW_FIELDS = {
    "passengerFlow_Text", "GroundDec_Text", "Level_Text", "LevFilled_Img", "UpLv_Nbtn", "UpRoom_text",
    "UpRoomGold_text", "adSpeed1_Nbtn", "adSpeed2_Nbtn", "adSpeed3_Nbtn", "adSpeed4_Nbtn", "adSpeed_Nbtn",
    "addSpeedbtn1_obj", "addSpeedbtn2_obj", "addSpeedbtn3_obj", "adSpeed_text", "adSpeed2_text", "adSpeed3_text",
    "adSpeedGold_text", "adSpeedGold_btn", "addProp_text", "AddSpeedTime_Text", "passengerFlow_btn",
    "passengerFlowDec_obj", "CloseBtn2_Btn", "Title2_Text", "passengerFlowDec_Text", "passengerFlowDec2_Text",
    "dec_Text", "GroundHead_Text", "activity_Text", "activity2_Text", "FlowDec_Text", "parkingspaceNum2_Text",
    "AddSpeedIng_Text", "AddSpeedTimeFill_img"} | {f"prob{i}Name_text" for i in range(1, 6)} | {
    f"condition{i}_Text" for i in range(1, 6)}


def write_root(name, comps, kids, moved=None):
    """A panel template whose root carries comps; bindings go to the first of
    them, except the fields in moved, which go to the component of that type."""
    root = N(name, stretch=True, comps=comps, kids=kids)
    root.owner = comps[0]["type"]
    d = emit(root, "", [])
    if moved:
        kind, names = moved
        first = d["components"][0]["fields"]
        target = next(c for c in d["components"] if c["type"] == kind)
        target.setdefault("fields", {})
        for f in sorted(names & set(first)):
            target["fields"][f] = first.pop(f)
    os.makedirs(os.path.join(BUNDLES, name), exist_ok=True)
    with open(os.path.join(BUNDLES, name, name + ".json"), "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def group(name, field, pos, size, kids, active=True, color=None):
    return N(name, pos, size, [image(color)] if color else [], kids, bind=[(field, None)], active=active)


def flow_half(park):
    """The customer-flow controls; the car park's copy adds its repeated rate,
    flow explanation, boost-running label and time bar. The price label's
    button is a look only: taps on it reach the buy button under it."""
    boosts = []
    for i in range(4):
        boosts += com_button(f"AdSpeed{i + 1}_Nbtn", f"adSpeed{i + 1}_Nbtn", (-240 + 160 * i, -90), f"boostName{i + 1}",
                             size=(140, 70))
    for b in boosts[::2]:
        b.kids[0].bind = []  # a plain caption, not a field
    buy = N("AdSpeed_Nbtn", (160, -190), (260, 80), [image(GREEN, True), button(),
                                                     {"type": "Tovik.ComButton", "fields": {}}], [
        group("Price_obj", "addSpeedbtn1_obj", (0, 0), (240, 70), [
            label("Caption_Text", "adSpeed_text", (-60, 0), (110, 36), 22),
            N("Gold_btn", (60, 0), (120, 50), [image(FRAME), button()],
              [label("Price_Text", "adSpeedGold_text", (0, 0), (110, 40), 22)], bind=[("adSpeedGold_btn", "Button")])]),
        group("Ad_obj", "addSpeedbtn2_obj", (0, 0), (240, 70), [
            label("Caption_Text", "adSpeed2_text", (0, 0), (220, 36), 24)], active=False),
        group("Free_obj", "addSpeedbtn3_obj", (0, 0), (240, 70), [
            label("Caption_Text", "adSpeed3_text", (0, 0), (220, 36), 24)], active=False)],
        bind=[("adSpeed_Nbtn", "Tovik.ComButton")])
    buy.max_sign = "AdSpeedMax_obj"
    bands = []
    for i in range(5):
        y = 120 - 50 * i
        bands += [label(f"Prob{i + 1}Name_text", f"prob{i + 1}Name_text", (-90, y), (360, 40), 22),
                  label(f"Condition{i + 1}_Text", f"condition{i + 1}_Text", (180, y), (140, 40), 22)]
    dec = N("FlowDec_obj", (0, 0), (620, 560), [image(PANEL, True)], flat(
        label("Title2_Text", "Title2_Text", (0, 240), (500, 44), 30),
        label("FlowDec_Text", "passengerFlowDec_Text", (0, 180), (560, 60), 22),
        bands,
        label("FlowDec2_Text", "passengerFlowDec2_Text", (0, -170), (560, 60), 22),
        btn("Close_btn", "CloseBtn2_Btn", (270, 240), (50, 50))), bind=[("passengerFlowDec_obj", None)],
        active=False)
    kids = flat(
        label("Dec_Text", "dec_Text", (-150, 250), (300, 36), 24),
        label("PassengerFlow_Text", "passengerFlow_Text", (-150, 205), (340, 40), 26),
        btn("PassengerFlow_btn", "passengerFlow_btn", (40, 250), (40, 40)),
        label("GroundHead_Text", "GroundHead_Text", (170, 250), (260, 36), 24),
        label("Level_Text", "Level_Text", (170, 205), (200, 36)),
        bar("LevelBar", "LevFilled_Img", (170, 170), (240, 20)),
        label("GroundDec_Text", "GroundDec_Text", (-150, 160), (340, 36), 22),
        com_button("UpLv_Nbtn", "UpLv_Nbtn", (170, 110), "UpRoom_text", "UpRoomGold_text", size=(220, 70)),
        label("Activity_Text", "activity_Text", (-150, 40), (340, 36), 24),
        label("Activity2_Text", "activity2_Text", (-150, 0), (340, 36), 22),
        boosts,
        label("AddProp_text", "addProp_text", (-200, -170), (200, 36)),
        label("AddSpeedTime_Text", "AddSpeedTime_Text", (-200, -210), (260, 36), 22),
        buy, N("AdSpeedMax_obj", (160, -190), (260, 80), [image(GOLD)], active=False))
    if park:
        kids += [label("FlowDec_Text", "FlowDec_Text", (-150, 120), (340, 36), 20),
                 label("ParkingspaceNum2_Text", "parkingspaceNum2_Text", (170, 40), (200, 36), 22),
                 label("AddSpeedIng_Text", "AddSpeedIng_Text", (160, -190), (260, 40)),
                 bar("AddSpeedTimeBar", "AddSpeedTimeFill_img", (-200, -240), (240, 16))]
    return kids, dec


def parking_lot_panel():
    park = N("Park", (0, 300), (680, 420), [image(PANEL, True)], flat(
        label("Title_Text", "Title_Text", (0, 180), (400, 44), 32),
        label("ParkName_Text", "parkName_Text", (-170, 120), (300, 40), 28),
        label("ParkDec_Text", "parkDec_Text", (-170, 70), (300, 60), 20),
        label("SpaceDec_Text", "spaceDec_Text", (170, 120), (260, 36), 22),
        label("TimeNum2_Text", "TimeNum2_Text", (170, 80), (200, 36)),
        label("ParkingspaceNum_Text", "parkingspaceNum_Text", (-170, 0), (240, 40)),
        label("Lv_Text", "Lv_Text", (170, 20), (160, 36)),
        bar("LevelBar", "LevFill_img", (170, -15), (240, 20)),
        N("NextLv_obj", (-170, -90), (320, 40), [], [
            label("NextLvDec_Text", "NextLvDec_Text", (0, 0), (320, 40), 22)]),
        com_button("UpSpace_Nbtn", "UpSpace_Nbtn", (170, -110), "UpSpace_text", "UpSpaceGold_text", size=(220, 80)),
        N("Guide_trans", (0, -150), (10, 10), [], bind=[("guide_trans", "Transform")])))
    flow_kids, dec = flow_half(True)
    with_looks(flow_kids, looks("ParkingLotPanel"))
    flow = N("Flow", (0, -220), (680, 560), [image(PANEL, True)], flow_kids)
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 560), (70, 70)), park, flow, dec]
    comps = [{"type": "Tovik.ParkingLotPanel", "fields": {
        "uiLevel": "View", "showMode": "DoNothing", "flow": {"ref": "", "component": FLOW}}},
             {"type": FLOW, "fields": {}}]
    write_root("ParkingLotPanel", comps, kids, (FLOW, FLOW_FIELDS))


def customer_flow_panel():
    flow_kids, dec = flow_half(False)
    with_looks(flow_kids, looks("CustomerFlowPanel"))
    body = N("Body", (0, -40), (680, 680), [image(PANEL, True)], flat(
        label("Head_Text", "Head_Text", (0, 300), (400, 44), 32),
        btn("Close_btn", "Close_btn", (300, 300), (60, 60)),
        N("Flow", (0, -40), (680, 560), [], flow_kids)))
    kids = [btn("Close2_btn", "Close2_btn", (0, 0), (720, 1280), DARK), body, dec]
    comps = [{"type": "Tovik.CustomerFlowPanel", "fields": {
        "uiLevel": "Dialog", "showMode": "DoNothing", "flow": {"ref": "", "component": FLOW}}},
             {"type": FLOW, "fields": {}}]
    write_root("CustomerFlowPanel", comps, kids, (FLOW, FLOW_FIELDS))


LOOKS = {"ButtonNormal": [0.25, 0.7, 0.35], "ButtonOrange": [0.98, 0.55, 0.15]}


def looks(bundle):
    """The normal and orange sprites of a window's purchase and look buttons, in its own bundle."""
    folder = os.path.join(BUNDLES, bundle)
    os.makedirs(folder, exist_ok=True)
    for name, colour in LOOKS.items():
        for file, value in ((name + "Tex.texture", {"width": 16, "height": 16, "color": colour}),
                            (name + ".sprite", {"texture": name + "Tex", "rect": [0, 0, 16, 16]})):
            with open(os.path.join(folder, file), "w") as f:
                json.dump(value, f, indent=1)
                f.write("\n")
    return {"m_NormalSprite": f"{bundle}/ButtonNormal", "m_orangSprite": f"{bundle}/ButtonOrange"}


def with_looks(nodes, sprites):
    for n in nodes:
        for c in n.comps:
            if c["type"] == "Tovik.ComButton":
                c["fields"].update(sprites)
    return nodes


def toggle(name, field, caption, pos, on):
    return N(name, pos, (200, 70), [image(FRAME, True), {"type": "Toggle", "fields": {
        "isOn": on, "group": {"ref": "Toggles", "component": "ToggleGroup"}}}],
             [label("Caption_Text", caption, (0, 0), (190, 50))], bind=[(field, "Toggle")])


def building_item():
    t = N("Item", (0, 0), (215, 270), [image(FRAME), {"type": "Tovik.BuildingItem", "fields": {}}], flat(
        N("Icon_img", (0, 80), (100, 100), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Name_Text", "name_Text", (0, 15), (200, 32), 24),
        label("Dec_Text", "dec_Text", (0, -20), (200, 40), 16),
        N("Require_obj", (0, -55), (200, 30), [], [
            label("Caption_Text", "requireCaption_Text", (-40, 0), (120, 28), 18),
            label("Value_Text", "require_Text", (60, 0), (70, 28), 18)], bind=[("require_obj", None)]),
        com_button("Buy_Nbtn", "buy_Nbtn", (0, -100), "btn_Text", "price_Text", size=(180, 60)),
        N("Lock_obj", (0, -100), (200, 64), [image(DARK)], [
            label("Lock_Text", "lock_Text", (0, 0), (190, 56), 16)], bind=[("lock_obj", None)], active=False)))
    t.owner = "Tovik.BuildingItem"
    t.outer = [("item", "Tovik.BuildingItem")]
    return t


def school_data_tab():
    t = N("Tab", (0, 0), (660, 50), [image(FRAME), {"type": "Tovik.SchoolDataUITab", "fields": {}}], [
        N("Icon_img", (-300, 0), (44, 44), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Lv_Text", "lv_Text", (-230, 0), (90, 40), 20),
        label("Name_Text", "name_Text", (-120, 0), (140, 40), 20),
        label("ProbCaption_Text", "probCaption_Text", (10, 0), (100, 40), 18),
        label("Prob_Text", "prob_Text", (90, 0), (60, 40), 20),
        label("IncomeCaption_Text", "incomeCaption_Text", (170, 0), (90, 40), 18),
        label("Income_Text", "income_Text", (260, 0), (100, 40), 20),
        N("Pos", (310, 0), (10, 10), [], bind=[("pos", "Transform")])])
    t.owner = "Tovik.SchoolDataUITab"
    t.outer = [("tab", "Tovik.SchoolDataUITab")]
    return t


def stat_line(i, y, bound, sprites):
    kids = [label(f"Line{i}Caption_Text", f"line{i}Caption_Text", (-200, y), (240, 36), 22)]
    num = label("Value_Text", f"line{i}_Text", (0, 0), (150, 36), 22)
    if not bound:
        num.bind = []
        num.comps = [text(22, "-")]
    b = N(f"Line{i}_btn", (40, y), (170, 44), [image(GREEN, True), button(),
                                              {"type": "Tovik.ComButton", "fields": dict(sprites)}], [num],
          bind=[(f"line{i}_btn", "Tovik.ComButton")] if bound else [])
    b.max_sign = f"Line{i}Max_obj"
    e = N(f"Line{i}Emoji_btn", (170, y), (44, 44), [image(GREEN, True), button(),
                                                    {"type": "Tovik.ComButton", "fields": dict(sprites)}],
          bind=[(f"line{i}Emoji_btn", "Tovik.ComButton")] if bound else [])
    e.max_sign = f"Line{i}EmojiMax_obj"
    if not bound:
        for n in (b, e):
            n.comps = n.comps[:2]
        return kids + [b, e]
    # Never at a top level: the max signs stay hidden.
    signs = [N(n.max_sign, n.pos, n.size, [image(GOLD)], active=False) for n in (b, e)]
    return kids + [b, e] + signs


def evaluate_item(sprites):
    t = N("Item", (0, 0), (640, 80), [image(FRAME), {"type": "Tovik.EvaluateItem", "fields": {}}], [
        N("Bg_btn", (0, 0), (640, 80), [image(GREEN), button(), {"type": "Tovik.ComButton", "fields": dict(sprites)}],
          bind=[("bg_btn", "Tovik.ComButton")]),
        N("Icon_img", (-280, 0), (64, 64), [image(WHITE)], bind=[("icon_img", "Image")]),
        label("Dec_Text", "dec_Text", (40, 0), (540, 70), 20)])
    t.kids[0].max_sign = "Bg_btn"
    t.owner = "Tovik.EvaluateItem"
    t.outer = [("item", "Tovik.EvaluateItem")]
    return t


def school_managt_panel():
    sprites = looks("SchoolManagtPanel")
    toggles = N("Toggles", (0, 470), (680, 80), [{"type": "ToggleGroup", "fields": {}}], [
        toggle("Toggle0", "toggle0", "toggle0_Text", (-220, 0), True),
        toggle("Toggle1", "toggle1", "toggle1_Text", (0, 0), False),
        toggle("Toggle2", "toggle2", "toggle2_Text", (220, 0), False)])
    building = N("BuildingPanel", (0, -80), (680, 900), [image(PANEL), {"type": "Tovik.BuildingPanel", "fields": {
        "toggle_Text": {"ref": "Toggles/Toggle0/Caption_Text", "component": "Text"}}}], [
        label("Title_Text", "title_Text", (0, 410), (400, 44), 30),
        N("Grid", (0, -30), (680, 830), [{"type": "GridLayoutGroup", "fields": {
            "cellSize": [215, 270], "spacing": [10, 10], "constraint": "FixedColumnCount", "constraintCount": 3}}],
          [building_item()])])
    building.owner = "Tovik.BuildingPanel"
    labels = [N(f"Label{i}", (300, 300), (90, 40), [image(GOLD)], [
        label("Caption_Text", f"label{i}_Text", (0, 0), (88, 36), 18)], bind=[(f"Label{i}", None)]) for i in (1, 2)]
    data = N("SchoolDataPanel", (0, -80), (680, 900), [image(PANEL), {"type": "Tovik.SchoolDataPanel", "fields": {
        "toggle_Text": {"ref": "Toggles/Toggle1/Caption_Text", "component": "Text"}}}], flat(
        label("Head_Text", "head_Text", (-150, 410), (300, 44), 28),
        label("Income_Text", "income_Text", (150, 410), (300, 44), 28),
        stat_line(1, 350, True, sprites), stat_line(2, 300, False, sprites), stat_line(3, 250, False, sprites),
        stat_line(4, 200, True, sprites),
        btn("VipRoom_btn", "vipRoom_btn", (280, 200), (100, 44), GOLD),
        N("Rows", (0, -150), (680, 560), [{"type": "VerticalLayoutGroup", "fields": {"spacing": 6}}],
          [school_data_tab()]),
        labels), active=False)
    data.owner = "Tovik.SchoolDataPanel"
    reviews = N("EvaluatePanel", (0, -80), (680, 900), [image(PANEL), {"type": "Tovik.EvaluatePanel", "fields": {
        "toggle_Text": {"ref": "Toggles/Toggle2/Caption_Text", "component": "Text"}}}], flat(
        label("Title_Text", "title_Text", (0, 410), (400, 44), 30),
        btn("Close_btn", "close_btn", (300, 410), (50, 50)),
        label("Head_Text", "head_Text", (-180, 360), (300, 36), 24),
        label("Head2_Text", "head2_Text", (180, 360), (300, 36), 24),
        bar("GoodBar", "goodFill_img", (-100, 310), (360, 24)),
        label("Good_Text", "good_Text", (200, 310), (200, 36), 22),
        label("SliderCaption_Text", "sliderCaption_Text", (-100, 260), (360, 36), 22),
        N("Dialogue_slider", (200, 260), (120, 36), [image(DARK, True), {"type": "Slider", "fields": {
            "minValue": 0, "maxValue": 1, "wholeNumbers": True, "value": 1}}], bind=[("dialogue_slider", "Slider")]),
        N("Viewport", (0, -160), (660, 780), [image(DARK, True), {"type": "Mask"}], [
            N("Content", (0, 0), (660, 780), [{"type": "VerticalLayoutGroup", "fields": {"spacing": 6}}],
              [evaluate_item(sprites)], bind=[("content", "Transform")])])), active=False)
    reviews.owner = "Tovik.EvaluatePanel"
    kids = [N("Bg", stretch=True, comps=[image([0, 0, 0, 0.35], True)]),
            btn("Close_btn", "close_btn", (310, 580), (70, 70)), toggles, building, data, reviews]
    comps = [{"type": "Tovik.SchoolManagtPanel", "fields": {
        "uiLevel": "View", "showMode": "DoNothing",
        "buildingPanel": {"ref": "BuildingPanel", "component": "Tovik.BuildingPanel"},
        "schoolDataPanel": {"ref": "SchoolDataPanel", "component": "Tovik.SchoolDataPanel"},
        "evaluatePanel": {"ref": "EvaluatePanel", "component": "Tovik.EvaluatePanel"}}}]
    write_root("SchoolManagtPanel", comps, kids)


def one_by_one_building():
    write_root("OneByOneBuilding", [{"type": "Tovik.OneByOneBuilding", "fields": {
        "uiLevel": "Front", "showMode": "DoNothing"}}], [])



def main():
    parking_lot_panel()
    customer_flow_panel()
    school_managt_panel()
    one_by_one_building()


if __name__ == "__main__":
    main()

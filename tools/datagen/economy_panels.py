#!/usr/bin/env python3
"""Writes the economy window templates (offline revenue, the tap blocker, double
income, the store with its rows and purchase popup, the old rating dialog) into
content/bundles/<Name>/<Name>.json. Called from hud_panels.py; laid out for the
720 x 1280 canvas, every bound widget names its field here."""

import room_panels
from room_panels import (DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, flat, image, label,
                         particle, text, write)

# The double-income panel's progress marks are a list field.
room_panels.LISTS.add("tabCount")

CLEAR = [0, 0, 0, 0.01]


def offline_revenue_panel():
    body = N("Body", (0, 0), (640, 820), [image(PANEL, True)], flat(
        label("Title_Text", "Title_Text", (0, 360), (440, 56), 36),
        btn("CloseBtn_Btn", "CloseBtn_Btn", (280, 360), (64, 64)),
        label("DuringSchool_Text", "DuringSchool_Text", (0, 280), (560, 44), 26),
        N("RevenueIcon", (-150, 200), (70, 70), [image(GOLD)]),
        label("Revenue_Text", "Revenue_Text", (20, 200), (260, 64), 44),
        label("x2Text_text", "x2Text_text", (210, 200), (100, 56), 36),
        label("Tips_Text", "Tips_Text", (0, 120), (560, 40), 26),
        label("MaxTime_Text", "MaxTime_Text", (0, 70), (560, 40), 24),
        label("Bonus_Text", "Bonus_Text", (0, 20), (560, 40), 24),
        N("NotBuyBG_obj", (0, -120), (580, 170), [image(FRAME)], flat(
            label("Name_Text", "Name_Text", (-80, 45), (380, 44), 28),
            label("Desc_Text", "Desc_Text", (-80, -20), (380, 70), 22),
            com_button("Buy_Nbtn", "Buy_Nbtn", (190, 0), "BuyBtn_Text", size=(170, 80))),
          bind=[("NotBuyBG_obj", None)]),
        btn("Ad_Btn", "Ad_Btn", (-150, -310), (240, 90), GREEN, [
            label("AdBtn_Text", "AdBtn_Text", (20, 0), (180, 50), 28),
            N("AdIcon_btn", (-90, 0), (50, 50), [image(GOLD)], bind=[("AdIcon_btn", None)])]),
        com_button("Jewel_Nbtn", "Jewel_Nbtn", (-150, -310), "JewelBtn_Text", "JewelCount_text", size=(240, 90)),
        btn("Continue_btn", "Continue_btn", (150, -310), (240, 90), GREEN,
            [label("ContinueBtn_Text", "ContinueBtn_Text", (0, 0), (220, 50), 28)])))
    kids = [N("BG", (0, 0), (720, 1280), [image(DARK, True)], stretch=True), body]
    write("OfflineRevenuePanel", "Tovik.OfflineRevenuePanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def covering_panel():
    kids = [N("Block", (0, 0), (720, 1280), [image(CLEAR, True)], stretch=True)]
    write("CoveringPanel", "Tovik.CoveringPanel", {"uiLevel": "Front", "showMode": "DoNothing"}, kids)


def double_income_panel():
    marks = [N(f"Mark{i + 1}", (-200 + i * 80, 0), (60, 24), [image(GOLD)], bind=[("tabCount", None)], active=False)
             for i in range(6)]
    ad = com_button("Ad_Nbtn", "Ad_Nbtn", (0, -200), "Btn_Text", size=(300, 90))
    ad[0].kids += [
        N("AdIconGroup", (-120, 0), (50, 50), kids=[N("AdIcon_obj", (0, 0), (50, 50), [image(GOLD)],
                                                      bind=[("AdIcon_obj", None)])]),
        N("PriceGroup", (100, 0), (110, 50), kids=[
            N("JewelIcon", (-35, 0), (36, 36), [image(WHITE)]),
            label("Btn2_Text", "Btn2_Text", (20, 0), (70, 40), 24)], active=False)]
    ads = N("AdsDescbg_obj", (0, -120), (620, 580), [image(FRAME)], flat(
        N("TimeBar", (0, 230), (500, 30), [image(DARK)], [
            N("Fill_img", (0, 0), (500, 30), [image(GREEN, fill=True)], bind=[("TimeFill_img", "Image")]),
            label("timeFill_Text", "timeFill_Text", (0, 0), (200, 30), 22)]),
        label("Profit2_Text", "Profit2_Text", (0, 170), (300, 44), 30),
        N("OverGroup", (0, 60), (580, 140), [], marks + [
            label("playAdGetJewel_Text", "playAdGetJewel_Text", (0, 40), (540, 36), 22),
            N("JewelGroup", (0, -45), (160, 40), kids=[
                N("JewelIcon", (-50, 0), (36, 36), [image(WHITE)]),
                label("GetJewelNum_Text", "GetJewelNum_Text", (20, 0), (100, 36), 24)]),
            N("over_obj", (0, -45), (160, 40), [image(GREEN)], [N("Done", (0, 0), (160, 40), [text(22, "OK")])],
              bind=[("over_obj", None)], active=False)]),
        ad,
        N("Effect", (0, 40), (200, 200), [{"type": "Animator"}], [particle("DoubleEff", "doubleTime_Eff")],
          bind=[("doubleTime_Animator", "Animator")])),
      bind=[("AdsDescbg_obj", None)])
    buy = N("buy_obj", (0, -460), (620, 120), [], com_button("Buy_Nbtn", "Buy_Nbtn", (180, 0), "Buy_Text",
                                                             size=(200, 80)) + [
        label("DirectorName", "name_text", (-120, 20), (320, 40), 26)], bind=[("buy_obj", None)])
    mid = N("Mid_trans", (0, 0), (660, 1040), [image(PANEL, True)], flat(
        label("title_text", "title_text", (0, 470), (440, 56), 36),
        btn("Close_btn", "Close_btn", (290, 470), (64, 64)),
        N("Director_obj", (-220, 360), (130, 130), [image(GOLD)], bind=[("Director_obj", None)]),
        label("Desc_text", "Desc_text", (80, 380), (420, 80), 24),
        N("RewardGoldbg_obj", (80, 300), (420, 60), [image(FRAME)], [
            label("RewardDesc_Text", "RewardDesc_Text", (-80, 0), (240, 40), 24),
            label("Profit_Text", "Profit_Text", (130, 0), (140, 40), 28)], bind=[("RewardGoldbg_obj", None)]),
        label("rightDownDec_Text", "rightDownDec_Text", (0, 240), (560, 40), 24),
        ads,
        N("Down_obj", (0, -300), (620, 80), [image(FRAME)], [
            label("leftDownDec_Text", "leftDownDec_Text", (-150, 0), (260, 40), 24),
            label("leftDownDec2_Text", "leftDownDec2_Text", (150, 0), (200, 40), 28)],
          bind=[("Down_obj", None)], active=False),
        buy), bind=[("Mid_trans", "RectTransform")])
    kids = [btn("BG_btn", "BG_btn", (0, 0), (720, 1280), DARK), mid]
    write("DoubleIncomePanel", "Tovik.DoubleIncomePanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def main():
    offline_revenue_panel()
    covering_panel()
    double_income_panel()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the economy window templates (offline revenue, the tap blocker, double
income, the store with its rows and purchase popup, the old rating dialog) into
content/bundles/<Name>/<Name>.json. Called from hud_panels.py; laid out for the
720 x 1280 canvas, every bound widget names its field here."""

from room_panels import (DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, btn, button, com_button, flat, image, label,
                         text, write)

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


def main():
    offline_revenue_panel()
    covering_panel()


if __name__ == "__main__":
    main()

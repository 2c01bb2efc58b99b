#!/usr/bin/env python3
"""Writes the templates of the event and reward windows (the monster fight, the
reporter event and its reward, the touch offer, the prize wheel, the wish
house) into content/bundles/<Name>/<Name>.json.

Called from hud_panels.py; laid out for the 720 x 1280 canvas. Every bound
widget names its field here."""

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


def main():
    scene_events_panel()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The progression windows' templates: the new-card reveal, the technology
tree, the collection book with its worker list, the star panel, the chapter
map and the loading bar, written into content/bundles/<Name>/<Name>.json.
Called from hud_panels.py; laid out for the 720 x 1280 canvas."""

from room_panels import DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, flat, image, label, \
    particle, text, write

ORANGE = [1.0, 0.6, 0.1, 1]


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
    kids = [btn("Bg_btn", "Bg_btn", (0, 0), (720, 1280), DARK),
            N("Show_obj", (0, 0), (720, 1280), [], [
                middle,
                N("Token", (0, 0), (90, 90), [image(GOLD)], [N("TokenEff", (0, 0), (10, 10), [{"type": "ParticleSystem"}])],
                  bind=[("Token_trans", "Transform")], active=False),
                arena], bind=[("Show_obj", None)])]
    write("UnlockNewCardPanel", "Tovik.UnlockNewCardPanel", {"uiLevel": "Front", "showMode": "DoNothing"}, kids)


def main():
    unlock_new_card_panel()


if __name__ == "__main__":
    main()

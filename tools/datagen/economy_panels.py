#!/usr/bin/env python3
"""Writes the economy window templates (offline revenue, the tap blocker, double
income, the store with its rows and purchase popup, the old rating dialog) into
content/bundles/<Name>/<Name>.json. Called from hud_panels.py; laid out for the
720 x 1280 canvas, every bound widget names its field here."""

import json
import os

import room_panels
from room_panels import (DARK, FRAME, GOLD, GREEN, PANEL, WHITE, N, bar, btn, button, com_button, flat, image, label,
                         particle, text, write)

# The double-income panel's progress marks and the store's rows are list fields.
room_panels.LISTS.update({"tabCount", "storeItems", "vipItems", "giftPacks"})

CLEAR = [0, 0, 0, 0.01]


def offline_revenue_panel():
    body = N("Body", (0, 0), (640, 900), [image(PANEL, True)], flat(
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
        btn("Ad_Btn", "Ad_Btn", (-150, -290), (240, 90), GREEN, [
            label("AdBtn_Text", "AdBtn_Text", (20, 0), (180, 50), 28),
            N("AdIcon_btn", (-90, 0), (50, 50), [image(GOLD)], bind=[("AdIcon_btn", None)])]),
        com_button("Jewel_Nbtn", "Jewel_Nbtn", (-150, -395), "JewelBtn_Text", "JewelCount_text", size=(240, 90)),
        btn("Continue_btn", "Continue_btn", (150, -340), (240, 90), GREEN,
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


def row(name, comp, store_type, pos, size, kids, outer):
    r = N(name, pos, size, [image(FRAME), {"type": comp, "fields": {"storeType": store_type}}], kids)
    r.owner = comp
    r.outer = [(outer, comp)]
    return r


def vip_row(t, y):
    return row(f"Vip{t}", "Tovik.StoreVIPItem", t, (0, y), (620, 140), [
        label("Name", "name_Text", (-120, 40), (340, 40), 28),
        label("Desc", "desc_Text", (-120, 0), (340, 36), 20),
        label("Desc2", "desc2_Text", (-120, -40), (340, 36), 20),
        btn("Buy", "buy_btn", (210, 0), (170, 80), GREEN, [label("Price", "price_Text", (0, 0), (160, 40), 24)])],
        "vipItems")


def store_item(t, y):
    kids = [label("Name", "name_Text", (-150, 30), (260, 40), 26),
            label("Desc", "desc_Text", (-150, -20), (260, 32), 20)]
    if 6 <= t <= 10:
        kids += [label("Amount", "amount_Text", (10, 30), (120, 40), 26),
                 N("FirstBadge", (10, -20), (200, 40), [image(GOLD)], [
                     label("BonusLabel", "bonusLabel_Text", (-40, 0), (120, 36), 18),
                     label("Bonus", "bonus_Text", (60, 0), (80, 36), 20)], bind=[("firstBadge_obj", None)])]
    kids += com_button("Buy_Nbtn", "buy_Nbtn", (210, 0), "price_Text", size=(170, 80))
    return row(f"Item{t}", "Tovik.StoreItem", t, (0, y), (620, 120), kids, "storeItems")


def gift_row(t, y):
    kids = [label("Title", "title_Text", (-100, 80), (380, 44), 30),
            label("Promo", "promo_Text", (240, 80), (120, 70), 20),
            N("JewelIcon", (-250, 10), (40, 40), [image(WHITE)]),
            label("Jewel", "jewel_Text", (-170, 10), (120, 40), 24),
            N("GoldIcon", (-80, 10), (40, 40), [image(GOLD)]),
            label("Gold", "gold_Text", (10, 10), (140, 40), 24),
            label("Third", "third_Text", (170, 10), (180, 40), 22),
            label("Struck", "struckPrice_Text", (-120, -70), (200, 36), 22),
            btn("Buy", "buy_btn", (170, -70), (200, 70), GREEN, [label("Price", "price_Text", (0, 0), (180, 40), 24)])]
    if t == 4:
        kids += [N(n, (0, -110 - 30 * i), (600, 30), [text(20)])
                 for i, n in enumerate(["Gift2Title_Text", "Gift2Perk1_Text", "Gift2Perk2_Text", "Gift2Perk3_Text"])]
        kids += [N("Gift2Head_Text", (-220, 130), (160, 36), [text(22)]),
                 N("Gift2Jewel_Text", (-170, -20), (120, 30), [text(20)]),
                 N("Gift2Gold_Text", (10, -20), (140, 30), [text(20)])]
    return row(f"Gift{t - 2}", "Tovik.HolidayGiftPack", t, (0, y), (620, 420 if t == 4 else 200), kids, "giftPacks")


def store_panel():
    single = N("Single_obj", (0, -40), (660, 1000), [], flat(
        label("Head_Text", "Head_Text", (0, 420), (560, 50), 34),
        N("FreeAdsPic_obj", (0, 250), (260, 260), [image(GOLD)], bind=[("FreeAdsPic_obj", None)]),
        N("OfflinePic_obj", (0, 250), (260, 260), [image(GREEN)], bind=[("OfflinePic_obj", None)]),
        N("DirectorPic_obj", (0, 250), (260, 260), [image(FRAME)], bind=[("DirectorPic_obj", None)]),
        N("Discount_obj", (160, 360), (100, 60), [image([0.9, 0.2, 0.2, 1])], bind=[("Discount_obj", None)]),
        label("DesHead_Text", "DesHead_Text", (0, 80), (580, 44), 28),
        N("FreeAdsIcon_obj", (-260, 0), (50, 50), [image(WHITE)], bind=[("FreeAdsIcon_obj", None)]),
        N("TimeIcon_obj", (-260, 0), (50, 50), [image(WHITE)], bind=[("TimeIcon_obj", None)]),
        N("MoneyIcon_obj", (-260, 0), (50, 50), [image(GOLD)], bind=[("MoneyIcon_obj", None)]),
        label("Des1_Text", "Des1_Text", (30, 0), (520, 40), 24),
        label("Des2_Text", "Des2_Text", (30, -60), (520, 40), 24),
        label("Des3_Text", "Des3_Text", (30, -120), (520, 40), 24),
        com_button("Buy_Nbtn", "Buy_Nbtn", (0, -360), "BuyPrice_Text", size=(300, 100))),
        bind=[("Single_obj", None)])
    daily = N("DailyGift", (0, -120), (620, 200), [image(FRAME), {"type": "Tovik.DailyGiftPack", "fields": {}}], flat(
        label("Head", "name_Text", (-120, 60), (340, 40), 28),
        N("GoldIcon", (-250, -10), (40, 40), [image(GOLD)]),
        label("Gold", "gold_Text", (-150, -10), (160, 40), 24),
        N("JewelIcon", (-40, -10), (40, 40), [image(WHITE)]),
        label("Jewel", "jewel_Text", (40, -10), (100, 40), 24),
        com_button("Claim_Nbtn", "claim_Nbtn", (210, -10), "btn_Text", size=(170, 80)),
        [N("AdIcon", (150, 20), (36, 36), [image(GOLD)], bind=[("adIcon_obj", None)])]))
    daily.owner = "Tovik.DailyGiftPack"
    daily.outer = [("dailyGift", "Tovik.DailyGiftPack")]
    content = N("Content_trans", (0, 0), (660, 3000), [], flat(
        label("DailyHead_Text", "DailyHead_Text", (0, -20), (400, 40), 28),
        daily,
        N("GiftHead_obj", (0, -260), (620, 50), [], [label("Gift1Head_Text", "Gift1Head_Text", (0, 0), (400, 40), 28)],
          bind=[("GiftHead_obj", None)]),
        gift_row(3, -400), gift_row(4, -720), gift_row(5, -1040),
        N("VipSection_trans", (0, -1170), (620, 50), [], [], bind=[("VipSection_trans", "RectTransform")]),
        vip_row(0, -1260), vip_row(1, -1410), vip_row(2, -1560),
        N("JewelSection_trans", (0, -1670), (620, 50), [], [label("JewelHead", "JewelHead_Text", (0, 0), (400, 40), 28)],
          bind=[("JewelSection_trans", "RectTransform")]),
        [store_item(t, -1770 - 130 * (t - 6)) for t in range(6, 11)],
        N("GoldSection_trans", (0, -2400), (620, 50), [], [label("GoldHead", "GoldHead_Text", (0, 0), (400, 40), 28)],
          bind=[("GoldSection_trans", "RectTransform")]),
        [store_item(t, -2500 - 130 * (t - 14)) for t in range(14, 17)],
        N("FruitSection_trans", (0, -2900), (620, 50), [], [label("FruitHead", "FruitHead_Text", (0, 0), (400, 40), 28)],
          bind=[("FruitSection_trans", "RectTransform")]),
        [store_item(t, -3000 - 130 * (t - 11)) for t in range(11, 14)]),
        bind=[("Content_trans", "RectTransform")])
    jumps = [btn(f"Jump{i}_btn", f"Jump{i}_btn", (-260 + 130 * (i - 1), 450), (120, 60)) for i in range(1, 6)]
    listing = N("List_obj", (0, -40), (660, 1000), [], jumps + [
        N("Viewport", (0, -40), (660, 900), [], [content])], bind=[("List_obj", None)])
    frame = N("Frame", (0, 0), (680, 1160), [image(PANEL, True)], [
        label("PageHead_Text", "PageHead_Text", (0, 540), (440, 56), 36),
        btn("Close_btn", "Close_btn", (300, 540), (64, 64)), single, listing])
    kids = [N("BG", (0, 0), (720, 1280), [image(DARK, True)], stretch=True), frame]
    write("StorePanel", "Tovik.StorePanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)
    # The tycoon pack's extra texts sit in its row but belong to the window.
    path = os.path.join(room_panels.BUNDLES, "StorePanel", "StorePanel.json")
    with open(path) as f:
        d = json.load(f)
    fields = next(c for c in d["components"] if c["type"] == "Tovik.StorePanel")["fields"]
    # The scrolled content hangs from the viewport's top and its rows from the content's top, so a
    # section's anchored y is its scroll offset.
    content = d["children"][1]["children"][3]["children"][5]["children"][0]
    assert content["name"] == "Content_trans"
    content["rect"].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [660, 3420]})
    for c in content["children"]:
        c["rect"]["anchorMin"] = c["rect"]["anchorMax"] = [0.5, 1]
    for n in ["Gift2Title_Text", "Gift2Perk1_Text", "Gift2Perk2_Text", "Gift2Perk3_Text", "Gift2Head_Text",
              "Gift2Jewel_Text", "Gift2Gold_Text"]:
        fields[n] = {"ref": f"Frame/List_obj/Viewport/Content_trans/Gift2/{n}", "component": "Text"}
    with open(path, "w") as f:
        json.dump(d, f, indent=1, ensure_ascii=False)
        f.write("\n")


def get_goods_panel():
    def gift(i, fruit=False):
        kids = [label("Jewel", f"gift{i}Jewel_Text", (-120, 0), (180, 44), 28),
                label("Gold", f"gift{i}Gold_Text", (100, 0), (200, 44), 28)]
        if fruit:
            kids[1].pos = (40, 0)
            kids.append(label("Fruit", f"gift{i}Fruit_Text", (200, 0), (140, 44), 28))
        return N(f"Gift{i}_obj", (0, 60), (560, 160), [image(FRAME)], kids, bind=[(f"Gift{i}_obj", None)], active=False)

    body = N("Body", (0, 0), (600, 820), [image(PANEL, True)], flat(
        label("header_Text", "header_Text", (0, 360), (440, 56), 36),
        btn("Close_btn", "Close_btn", (260, 360), (64, 64)),
        N("IconBg_trans", (0, 40), (320, 320), [image(FRAME)], [
            N("FreeAdsPic_obj", (0, 0), (260, 260), [image(GOLD)], bind=[("FreeAdsPic_obj", None)]),
            N("OfflinePic_obj", (0, 0), (260, 260), [image(GREEN)], bind=[("OfflinePic_obj", None)]),
            N("DirectorPic_obj", (0, 0), (260, 260), [image(FRAME)], bind=[("DirectorPic_obj", None)]),
            N("Icon_img", (0, 20), (200, 200), [image(WHITE)], bind=[("Icon_img", "Image")]),
            label("amount_Text", "amount_Text", (0, -120), (260, 50), 34)],
          bind=[("IconBg_trans", "RectTransform")]),
        gift(1), gift(2), gift(3, fruit=True),
        N("Confirm_btn", (0, -199), (260, 90), [image(GREEN, True), button()],
          [label("confirm_Text", "confirm_Text", (0, 0), (240, 50), 30)],
          bind=[("Confirm_btn", "Button"), ("Confirm_trans", "RectTransform")])))
    kids = [N("BG", (0, 0), (720, 1280), [image(DARK, True)], stretch=True), body]
    # The jewel packs' pictures, one per pack.
    jewels = room_panels.sprite_sheet("GetGoodsPanel", [f"JewelPack{i}" for i in range(1, 6)], (0.55, 0.8, 1.0, 1))
    write("GetGoodsPanel", "Tovik.GetGoodsPanel", {"uiLevel": "Front", "showMode": "DoNothing",
                                                   "jewelSprites": jewels}, kids)


def google_evaluate_panel():
    body = N("Body", (0, 0), (600, 700), [image(PANEL, True)], flat(
        label("title_text", "title_text", (0, 300), (440, 56), 36),
        label("name_text", "name_text", (0, 220), (520, 44), 28),
        label("profit1_Text", "profit1_Text", (-120, 140), (240, 40), 24),
        label("profit1Time_Text", "profit1Time_Text", (120, 140), (240, 40), 24),
        label("profit2_Text", "profit2_Text", (0, 80), (520, 40), 24),
        label("Desc_text", "Desc_text", (0, 0), (520, 80), 24),
        label("award_Text", "award_Text", (0, -90), (520, 40), 24),
        com_button("No_Nbtn", "No_Nbtn", (-140, -250), "No_Text", size=(220, 80)),
        com_button("Yes_Nbtn", "Yes_Nbtn", (140, -250), "Yes_Text", size=(220, 80))))
    kids = [N("BG", (0, 0), (720, 1280), [image(DARK, True)], stretch=True), body]
    write("GoogleEvaluatePanel", "Tovik.GoogleEvaluatePanel", {"uiLevel": "Dialog", "showMode": "DoNothing"}, kids)


def main():
    offline_revenue_panel()
    covering_panel()
    double_income_panel()
    store_panel()
    get_goods_panel()
    google_evaluate_panel()


if __name__ == "__main__":
    main()

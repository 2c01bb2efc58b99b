#!/usr/bin/env python3
"""Writes the game's authored data from a few balance settings and name lists.

    datagen.py [--root DIR]            write every table asset, the constants, the two
                                       language files and the asset catalogue under content/
    datagen.py [--root DIR] --check    exit 1 (listing the files) when writing would change content/

The column lists come from the table declarations (src/tables/decl) through the
table generator's own parser, so a row can never carry a column the game does
not declare, nor miss one. Every number comes from a formula of
tools/datagen/balance.json; every text from tools/datagen/names.json. The
output depends on nothing else (no clock, no randomness without a fixed seed).
"""

import argparse
import json
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tablegen"))
import tablegen  # noqa: E402

INT_MAX = 2**31 - 1


# ---------------------------------------------------------------- number helpers

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def nice(x, digits=2):
    """Rounds a positive amount to `digits` significant digits, so prices read well."""
    x = float(x)
    if x <= 0:
        return 0
    if x < 10:
        return max(1, int(round(x)))
    mag = 10 ** (int(math.floor(math.log10(x))) - digits + 1)
    return int(round(x / mag)) * mag


class Big(int):
    """A gold amount: written as a JSON integer of any length."""


def fmt_float(x):
    # Plain decimal notation, never an exponent; enough digits for a 32-bit float.
    text = f"{float(x):.6f}".rstrip("0")
    return text + "0" if text.endswith(".") else text


def dump_value(v):
    if v is None:
        return "null"
    if isinstance(v, bool):
        raise TypeError("booleans are not table values")
    if isinstance(v, int):
        return str(int(v))
    if isinstance(v, float):
        return fmt_float(v)
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(dump_value(e) for e in v) + "]"
    raise TypeError(f"cannot write {type(v).__name__}")


# ---------------------------------------------------------------- schema from the declarations

class Schema:
    def __init__(self, decl_dir):
        self.tables = {}
        self.records = {}
        for item in tablegen.parse_decls(decl_dir):
            if isinstance(item, tablegen.Table):
                self.tables[item.name] = item
            else:
                self.records[item.asset] = item

    def check_cell(self, where, col, v):
        kind = col.kind
        base = kind[:-2] if kind.endswith("[]") else kind
        if kind.endswith("[]"):
            if v is None:
                return
            if not isinstance(v, (list, tuple)):
                raise ValueError(f"{where}: {col.name} ({kind}) needs a list, got {v!r}")
            for e in v:
                self.check_scalar(where, col.name, base, e)
        else:
            self.check_scalar(where, col.name, base, v)

    @staticmethod
    def check_scalar(where, name, kind, v):
        if kind == "int":
            if not isinstance(v, int) or isinstance(v, bool) or not (-2**31 <= v <= INT_MAX):
                raise ValueError(f"{where}: {name} (int) cannot take {v!r}")
        elif kind == "float":
            if not isinstance(v, (int, float)) or isinstance(v, bool) or not math.isfinite(v):
                raise ValueError(f"{where}: {name} (float) cannot take {v!r}")
        elif kind == "big":
            if not isinstance(v, int) or isinstance(v, bool):
                raise ValueError(f"{where}: {name} (big) cannot take {v!r}")
        elif kind == "string":
            if not isinstance(v, str):
                raise ValueError(f"{where}: {name} (string) cannot take {v!r}")

    def table_text(self, name, rows):
        t = self.tables[name]
        names = [c.name for c in t.columns]
        lines = []
        for i, row in enumerate(rows):
            extra = set(row) - set(names)
            missing = [n for n in names if n not in row]
            if extra or missing:
                raise ValueError(f"{name} row {i}: extra {sorted(extra)}, missing {missing}")
            for c in t.columns:
                self.check_cell(f"{name} row {i}", c, row[c.name])
            cells = ", ".join(f"{json.dumps(n)}: {dump_value(row[n])}" for n in names)
            lines.append("  {" + cells + "}")
        if not lines:
            raise ValueError(f"{name}: every table variant ships with at least one row")
        return "[\n" + ",\n".join(lines) + "\n]\n"

    def record_text(self, asset, values):
        r = self.records[asset]
        names = [c.name for c in r.columns]
        extra = set(values) - set(names)
        missing = [n for n in names if n not in values]
        if extra or missing:
            raise ValueError(f"{asset}: extra {sorted(extra)}, missing {missing}")
        for c in r.columns:
            self.check_cell(asset, c, values[c.name])
        return "{\n" + ",\n".join(f"  {json.dumps(n)}: {dump_value(values[n])}" for n in names) + "\n}\n"


# ---------------------------------------------------------------- texts and assets

class TextBook:
    """The language tables behind every text reference of the data: [table, row] pairs."""

    def __init__(self, base, fixed=None):
        self.base = base
        self.order = []          # table keys in the order first used
        self.rows = {}           # key -> list of (en, zh)
        self.index = {}          # (key, en, zh) -> row
        # Tables the code names by number (panel texts), below the data's own ids.
        self.fixed = {}
        for table, rows in (fixed or {}).items():
            if table.startswith("_"):
                continue
            if not 1 <= int(table) < base:
                raise ValueError(f"names.json ui_tables: table {table} must lie below {base}")
            self.fixed[int(table)] = [(r[0], r[1]) for r in rows]

    def ref(self, key, pair):
        en, zh = pair[0], pair[1]
        if key not in self.rows:
            self.order.append(key)
            self.rows[key] = []
        k = (key, en, zh)
        if k not in self.index:
            self.rows[key].append((en, zh))
            self.index[k] = len(self.rows[key])
        return [self.table_id(key), self.index[k]]

    def table_id(self, key):
        return self.base + self.order.index(key)

    def language_text(self, lang):
        col = 0 if lang == "en" else 1
        data = {str(t): [r[col] for r in rows] for t, rows in sorted(self.fixed.items())}
        data.update({str(self.table_id(k)): [r[col] for r in self.rows[k]] for k in self.order})
        return json.dumps({"_languageData": data}, ensure_ascii=False, indent=1) + "\n"


class Catalogue:
    """Every asset name the tables refer to, by where the game looks it up."""

    def __init__(self):
        self.entries = {}

    def add(self, where, name):
        self.entries.setdefault(where, set()).add(name)
        return name

    def text(self):
        return json.dumps({k: sorted(v) for k, v in sorted(self.entries.items())}, indent=1) + "\n"


# ---------------------------------------------------------------- the shop-room economy

class ShopModel:
    """Every derived number of one chapter's shop rooms, and the rules that read them."""

    def __init__(self, ch, cfg, first_room=None):
        self.ch = ch
        self.cfg = cfg
        self.rooms = []
        for k in range(9):
            if k == 0 and first_room is not None:
                self.rooms.append(first_room)
                continue
            self.rooms.append(self.make_room(k))

    def make_room(self, k):
        c = self.cfg
        # Room 0 of every chapter is the chapter-one bakery (see Generator); the
        # chapter's own scale starts with room 1.
        base = nice(c["income_base"] * c["room_income_growth"] ** (k - 1 if self.ch > 1 else k))
        stages = []
        for s in range(10):
            inc = nice(base * c["level_step"] * c["stage_income_growth"] ** s)
            promote = nice(inc * 10 * c["promote_ratio"] / 2)
            cost = nice(base * c["level_cost_step"] * c["stage_cost_growth"] ** s)
            stages.append({"inc": inc, "promote": promote, "cost": cost,
                           "rate": min(97, c["success_base"] + c["success_per_stage"] * s)})
        basic_cost = nice(base * c["level_cost_ratio"])
        room = {"k": k, "base": base, "basic_cost": basic_cost, "stages": stages}
        # The stage step price is a multiple of the plain price at that level.
        for s in range(1, 10):
            plain = self._plain_price(room, 10 * s - 1)
            stages[s]["prote"] = nice(plain * c["stage_gate_factor"])
        stages[0]["prote"] = 0
        t0 = c["service_time_base"] + c["service_time_per_room"] * k
        r = c["time_reduce"]
        levels = c["time_levels_base"] + k // 2
        room["study"] = t0
        room["reduce"] = r
        # Half a step below the last full step: the last time level has a real gain
        # and every level keeps a positive time.
        room["limit"] = t0 - r * (levels - 2) - r / 2
        assert room["limit"] > 0.5
        room["time_cost"] = nice(base * c["time_cost_ratio"])
        room["time_inc"] = nice(base * c["time_cost_step"])
        room["time_rate"] = c["time_cost_rate"]
        seats = c["seat_counts"][k]
        room["seats"] = seats
        room["seat_costs"] = [nice(base * c["seat_cost_ratio"] * c["seat_cost_growth"] ** n) for n in range(seats - 1)]
        su = c["star_room_unlock"]
        room["star_unlock"] = int(su[0] + su[1] * k)
        room["star_seat"] = int(c["star_seat"][0] + c["star_seat"][1] * k)
        room["star_stage"] = int(c["star_stage"][0] + c["star_stage"][1] * k)
        room["star_time"] = int(c["star_time"][0] + c["star_time"][1] * k)
        return room

    @staticmethod
    def sigma(level):
        return 9 if level >= 100 else level // 10

    @staticmethod
    def _plain_price(room, level):
        return room["basic_cost"] + sum(room["stages"][ShopModel.sigma(j)]["cost"] for j in range(2, level + 1))

    def income(self, room, level):
        st = room["stages"]
        e = room["base"] + sum(st[(i - 1) // 10]["inc"] for i in range(2, level + 1))
        e += sum(st[k - 1]["promote"] for k in range(1, level // 10 + 1))
        return e

    def level_price(self, room, level):
        if 2 <= level <= 98 and (level + 1) % 10 == 0:
            return room["stages"][(level + 1) // 10]["prote"]
        return self._plain_price(room, level)

    @staticmethod
    def time_levels(room):
        s, r, lim = f32(room["study"]), f32(room["reduce"]), f32(room["limit"])
        k = 0
        v = s
        while k < 99:
            v = f32(v - r)
            k += 1
            if v < lim:
                break
        return k + 1

    @staticmethod
    def service_time(room, t):
        s, r, lim = f32(room["study"]), f32(room["reduce"]), f32(room["limit"])
        v = s
        for _ in range(t - 1):
            v = f32(v - r)
            if v < lim:
                return lim
        return v

    @staticmethod
    def mul(x, f):
        # The game's big-integer-by-float product: the factor cut to thousandths.
        return x * int(f32(f) * 1000) // 1000

    def time_price(self, room, t):
        n = t - 1
        return self.mul(room["time_cost"] + self.mul(room["time_inc"], n), f32(f32(room["time_rate"] * n) + 1))

    def max_stars(self, room):
        return (room["star_unlock"] + room["star_seat"] * room["seats"] + room["star_stage"] * 10 + room["star_time"] * 4)


# ---------------------------------------------------------------- pacing estimate

class Pacing:
    """A greedy player on the shop rooms, the customer flow and the car park.

    Each step buys the purchase with the best income gain (plus a small worth per
    star) for its price, after waiting for the gold. It ignores the other
    facilities, workers and technologies, which only make real play faster."""

    STAR_WORTH = 0.02

    def __init__(self, model, flow, parking, gates, init_gold, init_stars, first_buys, extras=(), walker_ratio=0):
        self.m = model
        self.cfg = model.cfg
        self.walker_ratio = walker_ratio
        self.extras = list(extras)
        self.extras_bought = set()
        self.flow = flow
        self.parking = parking
        self.gates = gates
        self.t = 0.0
        self.gold = init_gold
        self.stars = init_stars
        self.rooms = [{"lv": 1, "seats": 1, "tl": 1}]
        self.flow_lv = 1
        self.park_lv = 1
        self.log = []
        self.star_track = []
        for name in first_buys:
            self.buy(self.options(name_filter=name)[0])
        self.t += 60.0  # the tutorial's dialogue and camera moves

    def customers(self, flow_lv=None, park_lv=None):
        """Customers a minute as the spawner's two timers send them.

        The rate a is the flow level's customers scaled by the good-review
        modifier; the car timer fires every 60 / (a / 2) s and the walker
        timer every 60 / (n / 2) s with n the walkers' share of a, each at
        least once a minute. Cars come only as fast as the car park empties:
        its spaces over the time a customer stays in the mall."""
        c = self.cfg
        lv = self.flow_lv if flow_lv is None else flow_lv
        a = math.ceil(self.flow[lv - 1]["Attribute"] * c["review_factor"] / 100)
        n = int((1 - 0.01 * self.walker_ratio) * a)
        cars = 1 if a <= 1 else a // 2
        walkers = 1 if n < 2 else n // 2
        row = self.parking[(self.park_lv if park_lv is None else park_lv) - 1]
        return min(cars, (row["num1"] + row["num2"]) / c["stay_minutes"]) + walkers

    def room_income(self, k, st, c):
        room = self.m.rooms[k]
        t = self.m.service_time(room, st["tl"])
        served = min(c, st["seats"] * 60.0 / t)
        rate = room["stages"][self.m.sigma(st["lv"])]["rate"]
        return served * self.m.income(room, st["lv"]) * rate / 100.0

    def income(self, rooms=None, c=None):
        rooms = self.rooms if rooms is None else rooms
        c = self.customers() if c is None else c
        return sum(self.room_income(k, st, c) for k, st in enumerate(rooms))

    def options(self, name_filter=None):
        out = []
        c = self.customers()
        for k, st in enumerate(self.rooms):
            room = self.m.rooms[k]
            cur = self.room_income(k, st, c)
            if st["lv"] < 100:
                nxt = dict(st, lv=st["lv"] + 1)
                stars = room["star_stage"] if (st["lv"] + 1) % 10 == 0 else 0
                out.append(("level", k, self.m.level_price(room, st["lv"]), self.room_income(k, nxt, c) - cur, stars, nxt))
            if st["seats"] < room["seats"]:
                nxt = dict(st, seats=st["seats"] + 1)
                out.append(("seat", k, room["seat_costs"][st["seats"] - 1], self.room_income(k, nxt, c) - cur,
                            room["star_seat"], nxt))
            top = self.m.time_levels(room)
            if st["tl"] < top:
                nxt = dict(st, tl=st["tl"] + 1)
                stars = room["star_time"] if (st["tl"] + 1) in milestones(top) else 0
                out.append(("time", k, self.m.time_price(room, st["tl"]), self.room_income(k, nxt, c) - cur, stars, nxt))
        if len(self.rooms) < 9:
            k = len(self.rooms)
            room = self.m.rooms[k]
            if self.stars >= self.gates[k]:
                st = {"lv": 1, "seats": 1, "tl": 1}
                out.append(("build", k, room["cost_gold"], self.room_income(k, st, c),
                            room["star_unlock"] + room["star_seat"], st))
        if self.flow_lv < len(self.flow):
            gain = self.income(c=self.customers(self.flow_lv + 1)) - self.income()
            out.append(("flow", -1, self.flow[self.flow_lv - 1]["upNeedGold"], gain, 0, None))
        if self.park_lv < len(self.parking):
            row = self.parking[self.park_lv - 1]
            gain = self.income(c=self.customers(park_lv=self.park_lv + 1)) - self.income()
            out.append(("park", -1, row["price"], gain, row["star"], None))
        for i, e in enumerate(self.extras):
            if i not in self.extras_bought and self.stars >= e["gate"] and len(self.rooms) >= e["rooms"]:
                out.append(("extra", i, e["price"], 0.0, e["stars"], None))
        if name_filter:
            out = [o for o in out if o[0] == name_filter]
        return out

    def buy(self, opt):
        kind, k, price, _, stars, nxt = opt
        self.gold -= price
        self.stars += stars
        if kind in ("level", "seat", "time"):
            self.rooms[k] = nxt
        elif kind == "build":
            self.rooms.append(nxt)
            self.log.append((self.t, f"room {k + 1} built"))
        elif kind == "flow":
            self.flow_lv += 1
        elif kind == "park":
            self.park_lv += 1
        elif kind == "extra":
            self.extras_bought.add(k)
        self.star_track.append((self.t, self.stars))

    def run(self, until_minutes):
        while self.t < until_minutes * 60:
            inc = self.income() / 60.0
            opts = self.options()
            if not opts or inc <= 0:
                break
            worth = self.income() * self.STAR_WORTH

            def score(o):
                return (o[3] + o[4] * worth) / max(1, o[2])
            best = max(opts, key=score)
            wait = max(0.0, (best[2] - self.gold) / inc)
            self.t += wait
            self.gold += wait * inc
            self.buy(best)
        return self

    def time_of_stars(self, stars):
        for t, s in self.star_track:
            if s >= stars:
                return t
        return None

    def stars_at(self, seconds):
        best = 0
        for t, s in self.star_track:
            if t <= seconds:
                best = s
        return best


def milestones(top):
    """The four time-level milestones that award stars: a quarter, half, three quarters and all."""
    return sorted({max(2, round(top * q)) for q in (0.25, 0.5, 0.75)} | {top})


# ---------------------------------------------------------------- the generator

class Generator:
    def __init__(self, root):
        self.root = root
        self.schema = Schema(os.path.join(root, "src", "tables", "decl"))
        with open(os.path.join(HERE, "balance.json"), encoding="utf-8") as fh:
            self.bal = json.load(fh)
        with open(os.path.join(HERE, "names.json"), encoding="utf-8") as fh:
            self.names = json.load(fh)
        self.text = TextBook(self.bal["text_table_base"], self.names.get("ui_tables"))
        self.cat = Catalogue()
        self.out = {}  # relative path -> text
        self.extras = {}
        self.rows = {}  # asset -> rows as written
        self.summary = {}

    # -- helpers
    def T(self, key, pair):
        return self.text.ref(key, pair)

    def table(self, name, rows, chapter=None):
        asset = name if chapter is None else f"{name}_{chapter}"
        self.rows[asset] = rows
        path = f"content/resources/AutoGeneratedCode/GameDatas/{asset}_JsonData.json"
        self.out[path] = self.schema.table_text(name, rows)

    def sprite(self, bundle, name):
        return self.cat.add(f"sprite:{bundle}", name)

    def model(self, name):
        return self.cat.add("model", name)

    # -- everything
    def build(self):
        cfg = self.bal["chapters"]
        self.models = {}
        self.models[1] = ShopModel(1, cfg["1"])
        self.models[2] = ShopModel(2, cfg["2"], first_room=self.models[1].rooms[0])
        for ch in (1, 2):
            self.prepare_builds(ch)
        self.cards()
        for ch in (1, 2):
            self.chapter_tables(ch)
        self.single_tables()
        self.constants()
        self.languages()
        self.out["content/AssetCatalogue.json"] = self.cat.text()
        missing = sorted(set(t for t in self.schema.tables) - self.written_tables())
        if missing:
            raise ValueError(f"no rows authored for: {', '.join(missing)}")
        return self.out

    def written_tables(self):
        done = set()
        for p in self.out:
            if "/GameDatas/" in p:
                asset = os.path.basename(p)[: -len("_JsonData.json")]
                for t in self.schema.tables.values():
                    if asset == t.name or (t.per_chapter and asset in (t.name + "_1", t.name + "_2")):
                        done.add(t.name)
        return done

    # ------------------------------------------------------------ shop rooms, gates and pacing
    def prepare_builds(self, ch):
        c = self.bal["chapters"][str(ch)]
        m = self.models[ch]
        if ch == 1:
            m.rooms[0]["cost_gold"] = 0
        for k in range(1, 9):
            m.rooms[k]["cost_gold"] = nice(c["build_cost_room2"] * c["build_cost_growth"] ** (k - 1))
        # Star gates: a share of the stars the earlier rooms can award at most.
        gates = [0]
        total = 0
        for k in range(1, 9):
            total += m.max_stars(m.rooms[k - 1])
            gates.append(0 if k == 1 and ch == 1 else int(total * c["star_gate_fraction"]))
        if ch == 1:
            # The second room opens on the tutorial's stars alone.
            r0 = m.rooms[0]
            tutorial_stars = c["init_stars"] + r0["star_unlock"] + 2 * r0["star_seat"] + 1
            gates[1] = min(tutorial_stars, 3)
        m.gates = gates
        self.flow_rows(ch)
        self.parking_rows(ch)

    def flow_rows(self, ch):
        c = self.bal["chapters"][str(ch)]
        rows = []
        for lv in range(1, c["flow_levels"] + 1):
            rows.append({"level": lv, "Attribute": c["flow_base"] + c["flow_step"] * (lv - 1),
                         "upNeedGold": Big(nice(c["flow_cost_base"] * c["flow_cost_growth"] ** (lv - 1)))})
        self.models[ch].flow = rows

    def parking_rows(self, ch):
        c = self.bal["chapters"][str(ch)]
        rows = []
        n = c["parking_levels"]
        for lv in range(1, n + 1):
            base = 0 if lv < 4 else 4 * (lv - 3)
            surface = min(20, 4 + 2 * (lv - 1))
            price = nice(c["parking_cost_base"] * c["parking_cost_growth"] ** (lv - 1)) if lv < n else 0
            rows.append({"lv": lv, "num1": base, "num2": surface, "price": Big(price), "star": 1 + lv // 5})
        self.models[ch].parking = rows

    def pacing(self, ch):
        c = self.bal["chapters"][str(ch)]
        m = self.models[ch]
        gold = c["init_gold"]
        if ch == 1:
            # The tutorial's task lesson claims task 1.
            gold += self.task_reward(1, 0, *c["tasks"][0])[0]
        p = Pacing(m, m.flow, m.parking, m.gates, gold, self.init_stars(ch),
                   ["park", "level", "seat"] if ch == 1 else [], self.extras.get(ch, []),
                   self.bal["constants"]["CustomerFlowRatio"])
        return p.run(24 * 60)

    def init_stars(self, ch):
        c = self.bal["chapters"][str(ch)]
        r0 = self.models[ch].rooms[0]
        return c["init_stars"] + r0["star_unlock"] + r0["star_seat"] + self.models[ch].parking[0]["star"]

    # ------------------------------------------------------------ cards (single tables, both chapters)
    def cards(self):
        self.card_ids = {1: list(range(1001, 1013)), 2: list(range(2001, 2013))}
        self.card_rows = []
        self.card_level_rows = []
        for ch in (1, 2):
            for i, cid in enumerate(self.card_ids[ch]):
                name = self.names["cards"][ch - 1][i]
                stem = f"card_{cid}"
                spine_bundle = self.cat.add("skeleton-bundle", f"spine_{cid}")
                self.cat.add(f"skeleton:{spine_bundle}", f"{stem}_SkeletonData")
                # Promoted customers of a card become its pooled runway model.
                self.model(f"model_{cid}")
                base = 10 + 3 * i + 40 * (ch - 1)
                self.card_rows.append({
                    "ID": cid, "Name": self.T("cards", name), "BeiZhu": name[0], "abName": f"model_{cid}",
                    "maxStarLev": 5, "maxLev": 160, "promoteDesc": self.T("cards", self.names["card_desc"]),
                    "DescID": self.T("cards", self.names["card_desc"]),
                    "AttackMagic": float(base), "DefenseMagic": float(base - 2), "TreatmentMagic": float(base - 4),
                    "BlessingMagic": float(base - 6),
                    "BigIcon": self.sprite("RoleImage", f"{stem}_big"), "BigEnIcon": f"{stem}_big",
                    "smallIcon": self.sprite("RoleIcon", f"{stem}_small"), "BigEnIconBG": f"{stem}_big_bg",
                    "smallIconBG": f"{stem}_small_bg", "spineABName": spine_bundle, "spineName": f"{stem}_SkeletonData"})
                for star in range(6):
                    self.card_level_rows.append({
                        "CardId": cid, "level": star, "UpgradeExp": 5 + 5 * star + 2 * i,
                        "UpStarNeedGold1": Big(20 * (star + 1) * ch), "UpStarNeedGold2": Big(10 * (star + 1) * ch),
                        "AttackMagic": 3 + star, "DefenseMagic": 3 + star, "TreatmentMagic": 2 + star, "BlessingMagic": 2 + star,
                        "AttackFac": 1.0 + 0.1 * star, "DefenseFac": 1.0 + 0.1 * star,
                        "TreatmentFacr": 1.0 + 0.1 * star, "BlessingFac": 1.0 + 0.1 * star})
        # Everything a customer review can name: the ordinary customer and every card role.
        self.customer_roles = self.card_ids[1] + self.card_ids[2]

    # ------------------------------------------------------------ per-chapter tables
    def chapter_tables(self, ch):
        self.shop_tables(ch)
        self.worker_tables(ch)
        self.facility_tables(ch)
        self.customer_tables(ch)
        self.event_tables(ch)
        self.task_tables(ch)
        self.tech_tables(ch)
        self.luck_tables(ch)

    def shop_tables(self, ch):
        c = self.bal["chapters"][str(ch)]
        m = self.models[ch]
        basic, sit, stage, time = [], [], [], []
        for k, room in enumerate(m.rooms):
            shop = self.names["shops"][ch - 1][k]
            # The first room is the same bakery in every chapter (see chapter two's decision).
            owner = 1 if k == 0 else ch
            key = shop["key"]
            stem = f"shop_{key}"
            three = k in c["three_seat_models"]
            self.model(stem)
            chair = f"chair_{key}"
            for n in (1, 2, 3) if three else (1, 2):
                self.model(f"{chair}_{n}")
            roles = self.room_roles(ch, k)
            basic.append({
                "ShopRoomID": k + 1, "ShopNameID": self.T("shop_names", shop["name"]),
                "RoomIntro": self.T("shop_intros", shop["intro"]), "Beizhu": shop["name"][0],
                "RequireLv": m.gates[k], "CostGold": Big(room["cost_gold"]), "MaxTimeLv": m.time_levels(room),
                "BasicTuition": Big(room["base"]), "BasicCost": Big(room["basic_cost"]),
                "UnlockRoomAddStart": room["star_unlock"], "StageUpAddStart": room["star_stage"],
                "UnlockSitAddStart": room["star_seat"], "UpTimeAdStar": room["star_time"],
                "prommoteID": roles, "UnLockSkillLv": [2, 3, 4, 5, 0],
                "skillID": [10 * (k + 1) + s for s in range(1, 6)],
                "ChairChangeLv": [1, 30, 70] if three else [1, 40],
                "abName": stem, "chairAbName": chair, "icon": self.sprite(f"RoomIcon{ch}", f"icon_{key}"),
                "TeacherID": k + 1})
            if k == 0 and ch == 2:
                self.sprite("RoomIcon1", f"icon_{key}")
            sit.append({"ShopRoomID": k + 1, "MaxSitCount": room["seats"],
                        "UnlockCost": [Big(v) for v in room["seat_costs"]]})
            for s, st in enumerate(room["stages"]):
                stage.append({
                    "ShopID": k + 1, "ShopName": shop["name"][0], "Stage": s,
                    "StageNameID": self.T("stage_names", self.names["stages"][s]),
                    "StageDescID": self.T("stage_names", self.names["stages"][s]),
                    "TextureName": self.sprite(f"RoomLevelIcon{owner if k == 0 else ch}", f"stage_{key}_{s}"),
                    "IncreaseCost": Big(st["cost"]), "ProteShopCost": Big(st["prote"]),
                    "IncreaseTuition": Big(st["inc"]), "PromoteTuition": Big(st["promote"]),
                    "StudySucRate": st["rate"], "StageNeedStar": 0})
                if k == 0:
                    self.sprite(f"RoomLevelIcon{ch}", f"stage_{key}_{s}")
            time.append({"ShopRoomID": k + 1, "BasicStudyCost": Big(room["time_cost"]), "Increase": Big(room["time_inc"]),
                         "IncreaseRate": room["time_rate"], "StudyTime": room["study"], "ReduceTime": room["reduce"],
                         "LimitTime": room["limit"]})
        self.table("ClassRoomBasic", basic, ch)
        self.table("ClassRoomSit", sit, ch)
        self.table("ClassRoomStage", stage, ch)
        self.table("ClassRoomTime", time, ch)
        self.shop_basic = getattr(self, "shop_basic", {})
        self.shop_basic[ch] = (basic, sit, stage, time)

    def room_roles(self, ch, k):
        # Card roles the shop's served customers take; the first two shops hand out none,
        # so the collection starts with the third.
        promote_roles = self.card_ids[ch][6:]
        if k < 2:
            return [0]
        return [promote_roles[(k - 2) % 6], promote_roles[(k - 1) % 6]]

    def worker_tables(self, ch):
        m = self.models[ch]
        skills, workers, levels = [], [], []
        advancer_roles = self.card_ids[ch][6:]
        for k, room in enumerate(m.rooms):
            ch_of_room = 1 if k == 0 else ch
            for s in range(1, 6):
                sk = self.names["room_skills"][s - 1]
                jewel = s == 5
                skills.append({
                    "ID": 10 * (k + 1) + s, "classRoomId": k + 1, "name": self.T("room_skills", sk["name"]),
                    "dec": self.T("room_skills", sk["desc"]),
                    "icon": self.sprite(f"ClassSkillIcon{ch}", f"skill_{s}"),
                    "successRateRoleID": advancer_roles[(k + s) % len(advancer_roles)],
                    "successRate": 0.0 if jewel else float(2 + s),
                    "RoomIncome": 20.0 if jewel else 0.0, "unlockJewel": 80 + 20 * k if jewel else 0})
            name = self.names["workers"][ch - 1][k]
            wkey = f"worker_{ch_of_room}_{k + 1}"
            self.model(wkey)
            self.sprite("WorkerIcon", f"{wkey}_avatar")
            self.sprite("WorkerIcon", f"{wkey}_avatar_gray")
            hire_level = 5 if k == 0 else 10
            workers.append({
                "ID": k + 1, "ModelNae": wkey, "Name": self.T("workers", name), "Desc": self.T("workers", self.names["worker_desc"]),
                "avatar": f"{wkey}_avatar", "Icon": f"{wkey}_icon", "RecruitType": 1,
                "RecruitCount": Big(nice(room["basic_cost"] * 25)), "maxLevel": 5,
                "unlockProm1": m.gates[k] + 5, "unlockProm2": hire_level})
            for lv in range(1, 6):
                levels.append({
                    "id": k + 1, "level": lv, "RecruitType": 1 if lv < 4 else 2,
                    "RecruitCount": Big(nice(room["basic_cost"] * 60 * 4 ** (lv - 1)) if lv < 4 else 50 * lv),
                    "UpProm1": m.gates[k] + 5 * lv + 5, "UpProm2": 10 + 15 * lv, "UpProm3": 50 * lv * lv,
                    "Skill1ID": 1, "Skill1Effect": float(2 * lv), "Skill2ID": 2, "Skill2Effect": float(5 * lv),
                    "Skill3ID": 0, "Skill3Effect": [0.0]})
        self.table("RoomSkill", skills, ch)
        self.table("Worker", workers, ch)
        self.table("WorkerLevel", levels, ch)
        self.table("WorkerSkill", [{"ID": i + 1, "SkillDesc": self.T("worker_skills", self.names["worker_skills"][i])}
                                   for i in range(2)], ch)
        self.room_skills = getattr(self, "room_skills", {})
        self.room_skills[ch] = skills

    # Gold amounts of the facilities scale with the chapter, from the shop economy.
    def fscale(self, ch):
        return self.bal["chapters"][str(ch)]["facility_scale"]

    def facility_tables(self, ch):
        m = self.models[ch]
        fs = self.fscale(ch)
        g = m.gates
        fac = self.names["facilities"]
        gate_mid = g[3]
        # Toilets.
        tname = self.T("facilities", fac["toilets"]["name"])
        self.model(f"toilets{ch}")
        self.table("ToiletsBasic", [{
            "ID": 1, "NameID": tname, "RoomIntro": self.T("facilities", fac["toilets"]["intro"]), "abName": "toilets",
            "RequireLv": g[3], "CostGold": Big(nice(m.rooms[3]["cost_gold"] * 0.8)), "icon": "toilets_icon",
            "UnlockRoomAddStart": 6, "UnlockSitAddStart": 1, "UnlockProbAddStart": 2, "moodValue": 5,
            "earning": Big(nice(40 * fs)), "baseTime": 8.0, "upLessenTime": 0.25, "timeMaxLv": 20,
            "changeSitTimelv": [1, 8, 15], "probMaxLv": 5, "MaxSitCount": 8,
            "UnlockCost": [Big(nice(300 * fs * 2.2 ** n)) for n in range(7)]}], ch)
        up = []
        for item in range(10):
            names = fac["toilet_items"][item]
            levels = 20 if item == 1 else (1 if item == 0 else 5)
            for p in range(levels):
                price = nice(500 * fs * (1.6 ** p) * (1.3 ** item))
                up.append({
                    "id": item + 1, "lv": p + 1, "UpNeedGold": Big(price), "unlockGold": Big(price),
                    "moodvalue": 0 if item < 2 else 1 + p, "price": Big(0 if item < 2 else nice(15 * fs * (p + 1) * (1 + item / 4))),
                    "icon": self.sprite("wcIcon", f"wc_item_{item + 1}"), "PropNae": self.T("facilities", names["name"]),
                    "PropDesc": self.T("facilities", names["desc"]), "UpProbAddStart": 1 + p // 2})
        self.table("ToiletsUp", up, ch)
        # Runway show.
        runway = self.model(f"tstage_{ch}")
        self.table("TStageBasic", [{"ID": 1, "NameID": self.T("facilities", fac["runway"]["name"]),
                                    "RoomIntro": self.T("facilities", fac["runway"]["intro"]), "RequireLv": g[8] + 10,
                                    "CostGold": Big(nice(m.rooms[8]["cost_gold"] * 1.2)), "UnlockRoomAddStart": 15,
                                    "abName": runway}], ch)
        self.table("TStageUp", [{
            "incomebase": Big(nice(m.rooms[6]["base"] * 3)), "incomeUp": Big(nice(m.rooms[6]["base"] * 0.5)), "maxIncomeLv": 50,
            "UpIncomeGold": Big(nice(m.rooms[6]["basic_cost"] * 2)), "addIncomeGold": Big(nice(m.rooms[6]["basic_cost"])),
            "timebase": 12.0, "timeUp": 0.25, "maxTimeLv": 20,
            "UpTimeGoldBase": Big(nice(m.rooms[6]["basic_cost"] * 2)), "addTimeGold": Big(nice(m.rooms[6]["basic_cost"])),
            "SuccessRate": 50, "upSuccessRate": 5, "maxSuccRate": 8,
            "UpSuccRateGold": Big(nice(m.rooms[8]["cost_gold"] * 0.1)), "addSuccRateGold": Big(nice(m.rooms[8]["cost_gold"] * 0.05)),
            "addSuccRateStar": [g[8] + 10 + 8 * i for i in range(8)]}], ch)
        # Vending machine: built from gold held in an int column, so its price stays small.
        self.table("VendingMachine", [{
            "ID": 1, "ShopName": self.T("facilities", fac["vending"]["name"]), "BeiZhu": "vending machine",
            "Desc": self.T("facilities", fac["vending"]["desc"]), "ShopIcin": "vending_icon", "BuildNeedAStar": g[4],
            "UpgradeNeedJewel": min(INT_MAX, nice(m.rooms[4]["cost_gold"] * 0.3)), "UnlockPropAddStar": 0, "UpAddStar": 0}], ch)
        unlock, lvl = [], []
        for slot in range(10):
            goods = fac["vending_goods"][slot]
            max_level = 10
            unlock.append({"PropId": slot + 1, "MaxLevel": max_level,
                           "UnlockGold": Big(nice(1000 * fs * 1.8 ** slot)), "UnlockNeedStar": g[4] + 3 * slot})
            icon = self.sprite("VendingMachine", f"goods_{slot + 1}")
            self.sprite("VendingMachine", f"goods_{slot + 1}_bg")
            for p in range(max_level):
                lvl.append({"PropId": slot + 1, "level": p + 1, "PropName": self.T("vending", goods[0]),
                            "PropDesc": self.T("vending", goods[1]),
                            "Income": Big(nice(8 * fs * 1.5 ** slot * (p + 1))),
                            "UpGold": Big(nice(800 * fs * 1.8 ** slot * 1.5 ** p)), "Icon": icon,
                            "UpgradeNeedStar": g[4] + 3 * slot + 2 * p})
        self.table("VendingPropsUnlock", unlock, ch)
        self.table("VendingPropsLevelData", lvl, ch)
        # Car park.
        self.table("ParkingLot1F", m.parking, ch)
        rows2 = []
        for lv in range(1, 11):
            rows2.append({"lv": lv, "CD": float(2 * (lv - 1)) if lv > 1 else 0.0,
                          "price": Big(nice(m.parking[0]["price"] * 3 * 1.8 ** (lv - 1)) if lv < 10 else 0),
                          "star": 1 if lv == 1 else 2})
        self.table("ParkingLot2F", rows2, ch)
        # Photo studio.
        ph = fac["photo"]
        photo_base = nice(m.rooms[5]["base"] * 2)
        self.model(f"photo_{ch}")
        self.table("PhotoStudio", [{
            "PhotoStudioID": 1, "ShopNameID": self.T("facilities", ph["name"]), "RoomIntro": self.T("facilities", ph["intro"]),
            "Beizhu": "photo studio", "RequireLv": g[6], "CostGold": Big(nice(m.rooms[6]["cost_gold"] * 0.9)),
            "BasicTuition": Big(photo_base), "BasicCost": Big(nice(photo_base * 4)), "UnlockRoomAddStart": 8,
            "StageUpAddStart": 3, "UnlockSitAddStart": 1, "abName": f"photo_{ch}", "chairAbName": f"photo_chair_{ch}"}], ch)
        for n in (1, 2, 3):
            self.model(f"photo_chair_{ch}_{n}")
        self.table("PhotoStudioSit", [{"iD": 1, "UnlockSeatCost": [Big(nice(photo_base * 5 * 2.2 ** n)) for n in range(6)]}], ch)
        pst = []
        for s in range(10):
            inc = nice(photo_base * 0.2 * 1.45 ** s)
            pst.append({"ShopID": 1, "ShopName": "photo studio", "Stage": s,
                        "StageNameID": self.T("facilities", fac["photo_stages"][s]),
                        "StageDescID": self.T("facilities", fac["photo_stages"][s]),
                        "TextureName": self.sprite("PhotoeIcon", f"photo_stage_{ch}_{s}"),
                        "IncreaseCost": Big(nice(photo_base * 0.6 * 1.9 ** s)),
                        "ProteShopCost": Big(0 if s == 0 else nice(photo_base * 4 * 1.9 ** s * 10)),
                        "IncreaseTuition": Big(inc), "PromoteTuition": Big(nice(inc * 7.5)),
                        "StudySucRate": min(97, 70 + 3 * s), "StageNeedStar": 0})
        self.table("PhotoStudioStage", pst, ch)
        self.table("PhotoStudioTime", [{"ID": 1, "BasicStudyCost": Big(nice(photo_base * 3)),
                                        "Increase": Big(nice(photo_base * 1.5)), "IncreaseRate": 0.15, "StudyTime": 8.0,
                                        "ReduceTime": 0.25, "LimitTime": 3.0, "maxTimeLev": 21}], ch)
        # Live rooms (spa rooms), three per chapter.
        live = fac["live"]["names"]
        bases, seats, times, dconf, ditems = [], [], [], [], []
        for r in range(3):
            gate = g[4 + 2 * r]
            base = nice(m.rooms[4 + 2 * r]["base"] * 2.5)
            props = [100 * (r + 1) + t + 1 for t in range(10)]
            self.model(f"live_{ch}_{r + 1}")
            for n in (1, 2, 3):
                self.model(f"bed_{ch}_{r + 1}_{n}")
            bases.append({
                "LiveRoomID": r + 1, "name": self.T("facilities", live[r]), "abName": f"live_{ch}_{r + 1}",
                "chairAbName": f"bed_{ch}_{r + 1}", "MaxSeatCount": 6, "MaxSleepTime": 15, "changeSitTimelv": [1, 5, 10],
                "Preconditio": gate, "BuildGold": Big(nice(m.rooms[4 + 2 * r]["cost_gold"] * 0.8)), "UpTimeAddStar": 0,
                "UnlockAddStar": 8, "UnlockFoodAddStar": 2, "UnlockSitAddStar": 1, "BasicTuition": Big(base),
                "PropsId": props, "AddCashCheckRevenue": 0})
            seats.append({"LiveRoomID": r + 1, "UnlockSeatCost": [Big(0)] + [Big(nice(base * 6 * 2.2 ** n)) for n in range(6)],
                          "UnlockSeatStar": [Big(0)] * 7})
            times.append({"LiveRoomID": r + 1, "BasicCost": Big(nice(base * 4)), "Increase": Big(nice(base * 2)),
                          "IncreaseRate": 0.15, "ServerTime1": 10.0, "ReduceTime1": 0.5})
            for t, pid in enumerate(props):
                tab = fac["live_tabs"][t]
                deco = t >= 2
                max_level = 3 if deco else (1 if t == 0 else 3)
                dconf.append({"PropId": pid, "MaxLevel": max_level,
                              "UnlockCost": Big(nice(base * 10 * 1.5 ** t) if deco else 0),
                              "UnlockNeedStar": gate + (2 * t if deco else 0)})
                for p in range(max_level):
                    ditems.append({
                        "LiveRoomDressItemID": pid, "DressItemIcon": self.sprite(f"liveRoomIcon{ch}", f"live_tab_{t + 1}_{p + 1}"),
                        "PropNae": self.T("facilities", tab["name"]), "PropDesc": self.T("facilities", tab["desc"]),
                        "PropLv": p + 1, "GoldCost": Big(nice(base * 12 * 1.5 ** t * 2 ** p) if deco else 0),
                        "GoldIncome": Big(nice(base * 0.3 * (p + 1)) if deco else 0),
                        "UpgradeNeedStar": gate + 2 * t + 3 * p, "upstar": 1 if deco else 0})
        self.table("LiveRoomBase", bases, ch)
        self.table("LiveRoomSeat", seats, ch)
        self.table("LiveRoomServerTime", times, ch)
        self.table("LiveRoom_DressConfig", dconf, ch)
        self.table("LiveRoom_DressItem", ditems, ch)
        # Promote facilities: only facility 2 (promote room 3) is built in play.
        roles = self.card_ids[ch][6:]
        adv_base = nice(m.rooms[8]["base"] * 2)
        adv, upm = [], []
        for fid in (1, 2):
            lanes = roles[:3] if fid == 1 else roles[1:6]
            adv.append({"ID": fid, "CanAdvancerMagcian": lanes, "maxPeople": 3,
                        "UpClerkCountCoudGold": [Big(nice(adv_base * 20)), Big(nice(adv_base * 60))],
                        "succProb": 30.0, "UpTenLevelAddStar": 3, "unlockStar": g[8], "unlockGold": Big(nice(m.rooms[8]["cost_gold"] * 0.6)),
                        "addStar": 10, "sitChangeLv": [1, 10, 25], "upNumAddStar": 2})
            upm.append({"id": fid, "FeeUpCoudGold": Big(nice(adv_base * 5)), "FeeUpAddGold": Big(nice(adv_base * 2)),
                        "FeeUpAddFactor": 1.2, "BaseFee": Big(adv_base), "FeeUp": Big(nice(adv_base * 0.2)), "MaxFeeLv": 40,
                        "BaseExp": 1, "ExpUpRote": 1, "addRate": 1, "TimeUpBaseCoudGold": Big(nice(adv_base * 5)),
                        "TimeUpAddGold": Big(nice(adv_base * 2)), "TimeUpAddFactor": 1.2, "BaseTime": 10.0,
                        "TimeReduse": 0.25, "MaxTimeLv": 20})
        self.table("Advancer", adv, ch)
        self.table("AdcancerUpMsg", upm, ch)
        self.record_extras(ch, bases, dconf, adv[1])

    def record_extras(self, ch, live, live_cfg, promote):
        """The other facilities as star purchases for the pacing estimate (their income is left out)."""
        r = self.rows
        wc = r[f"ToiletsBasic_{ch}"][0]
        wc_item = next(u for u in r[f"ToiletsUp_{ch}"] if u["id"] == 3)
        photo = r[f"PhotoStudio_{ch}"][0]
        photo_seats = r[f"PhotoStudioSit_{ch}"][0]["UnlockSeatCost"]
        runway = r[f"TStageBasic_{ch}"][0]
        extras = []

        def add(gate, price, stars, rooms):
            extras.append({"gate": gate, "price": int(price), "stars": stars, "rooms": rooms})
        add(wc["RequireLv"], wc["CostGold"],
            wc["UnlockRoomAddStart"] + wc["UnlockSitAddStart"] + wc["UnlockProbAddStart"] + wc_item["UpProbAddStart"], 4)
        for price in wc["UnlockCost"][: wc["MaxSitCount"] - 1]:
            add(wc["RequireLv"], price, wc["UnlockSitAddStart"], 4)
        for room in live:
            add(room["Preconditio"], room["BuildGold"], room["UnlockAddStar"] + room["UnlockSitAddStar"], 5)
            for cfg in live_cfg:
                if cfg["PropId"] in room["PropsId"][2:]:
                    add(max(room["Preconditio"], cfg["UnlockNeedStar"]), cfg["UnlockCost"], room["UnlockFoodAddStar"], 5)
        add(photo["RequireLv"], photo["CostGold"], photo["UnlockRoomAddStart"] + photo["UnlockSitAddStart"], 6)
        for price in photo_seats[:-1]:
            add(photo["RequireLv"], price, photo["UnlockSitAddStart"], 6)
        add(promote["unlockStar"], promote["unlockGold"], promote["addStar"], 9)
        add(max(runway["RequireLv"], promote["unlockStar"]), runway["CostGold"], runway["UnlockRoomAddStart"], 9)
        if ch == 1:
            for c in self.counter_rows()[1:]:
                add(c["UnlockNeedStar1"], c["UnLockCost1"], 3 + c["ID"], c["index"] + 1)
        self.extras[ch] = extras

    def customer_tables(self, ch):
        m = self.models[ch]
        rows = []
        for cid in self.customer_roles:
            rows.append({"ID": cid, "bz": f"role {cid}", "icon": self.sprite("RoleIcon", f"role_{cid}"), "abName": f"model_{cid}"})
        self.table("Customer", rows, ch)
        self.table("CustomerFlow", m.flow, ch)
        self.table("CustomerFlowAds", [
            {"adsBtn": 1, "time": 300, "Effect": 20, "goldORjewel": 1, "goldNum": 5},
            {"adsBtn": 2, "time": 600, "Effect": 30, "goldORjewel": 2, "goldNum": 20},
            {"adsBtn": 3, "time": 1800, "Effect": 50, "goldORjewel": 2, "goldNum": 50},
            # The tutorial selects boost 4 and grants it without an advert.
            {"adsBtn": 4, "time": 600, "Effect": 25, "goldORjewel": 3, "goldNum": 0}], ch)
        b = self.names["bubbles"]
        shops = self.names["shops"][ch - 1]
        ev = []
        for kind in range(1, 48):
            if kind in (1, 5, 7, 9, 11, 13, 15):
                texts, prob, emoji = b["queue_timeout"], 40, 3
            elif kind in (2, 6, 8, 10, 12, 14):
                texts, prob, emoji = b["queue_full"], 50, 4
            elif kind == 3:
                texts, prob, emoji = b["shop_timeout"], 40, 3
            elif kind == 4:
                texts, prob, emoji = b["shop_full"], 50, 4
            elif kind == 16:
                texts, prob, emoji = b["parking_full"], 50, 4
            elif 17 <= kind <= 42:
                success = kind in (35, 37, 39, 41, 42) or (17 <= kind <= 34 and kind % 2 == 1)
                texts, prob, emoji = (b["success"], 30, 1) if success else (b["fail"], 30, 2)
            else:
                texts, prob, emoji = b["unbuilt"], 40, 2
            refs = [self.T("bubbles", t) for t in texts]
            ev.append({"ID": kind, "Probability": prob, "Content1": refs[0], "Content2": refs[1], "Content3": refs[2],
                       "RelevantEmoj": emoji})
        self.table("EvaluationSystem", ev, ch)

    def event_tables(self, ch):
        self.table("SpecialEvent", [{"ID": 1, "MaintainTime": 300, "icon": self.sprite("specialevent", "event_wheel")},
                                    {"ID": 2, "MaintainTime": 300, "icon": self.sprite("specialevent", "event_reporter")}], ch)
        self.table("EventType2", [{"ID": i + 1, "Icon": f"reporter_{i + 1}", "Reward": [float(lo), float(hi)], "settlementTime": t}
                                  for i, (lo, hi, t) in enumerate([(5, 10, 60), (10, 20, 120), (20, 40, 300)])], ch)
        offers = self.names["touch_offers"]
        rows = []
        spec = [(30, 10.0, 0.0, 120, 60, 0.0), (30, 30.0, 0.0, 180, 120, 3.0), (30, 60.0, -50.0, 300, 240, 0.0), (30, 5.0, 0.0, 600, 600, 0.0)]
        for i, (keep, coe0, coe1, cd, first, extra) in enumerate(spec):
            o = offers[i]
            rows.append({"ID": i + 1, "bz": o["name"][0], "Name": self.T("offers", o["name"]), "Desc": self.T("offers", o["desc"]),
                         "RewardDesc": self.T("offers", o["reward"]), "EventKeepTime": float(keep),
                         "Icon": self.sprite("touchad", f"offer_{i + 1}"), "TouchEventProb1": 0.0, "TouchEventProb2": 0.0,
                         "RweardNumCoe": [coe0, coe1], "TouchEventCD": float(cd), "FirstCD": float(first),
                         "ExtraGoldRevenue": extra})
        self.table("TouchAd", rows, ch)
        # Monsters.
        mons = self.names["monsters"][ch - 1]
        scene = []
        for i in range(6):
            scene.append({"ID": i + 1, "BeiZhu": mons[i][0], "name": self.T("monsters", mons[i]),
                          "Icon": self.sprite("RoleImage", f"monster_{ch}_{i + 1}"),
                          "DescID": self.T("monsters", self.names["monster_desc"]), "TouchEventCD": 120.0 + 30 * i})
            self.model(f"monster_{i + 1}" if ch == 1 else f"monster_2{i + 1}")
        self.table("SceneEvent", scene, ch)
        for mnum in range(1, 7):
            tiers = []
            for tier in range(10):
                low = 0 if tier == 0 else int(100 * ch * 2 ** (tier - 1) * (1 + 0.1 * mnum))
                tiers.append({"ID": tier + 1, "NeedCombatLowe": low, "UpFloating": 50 * (tier + 1), "DownFloating": -20 * (tier + 1),
                              "RewardGold": 1 if (mnum + tier) % 3 else 2,
                              "RewardCount": float(10 + 5 * tier) if (mnum + tier) % 3 else float(5 + tier),
                              "addRevenue": 1.5 + 0.1 * tier})
            self.table(f"Monster{mnum}", tiers, ch)
        # Arena bands, names and the unread ranking table.
        bands = self.names["arena_bands"]
        arena = []
        floors = [5, 15, 30, 50, 80, 120, 170, 230, 300, 400]
        for i, fl in enumerate(floors):
            arena.append({"ID": i + 1, "beizhu": bands[i][0], "name": self.T("arena", bands[i]), "icon": f"band_{i + 1}",
                          "minRanking": 1 + 10 * i, "maxRanking": fl, "floor": fl * ch, "RobotFloat": 3 + i,
                          "weight": [20, 18, 15, 12, 10, 8, 7, 5, 3, 2][i], "DailyChange": 2 + i,
                          "BonusPeriod": [20 + 10 * i] if i < 5 else [20 + 10 * i, 5 + i]})
        self.table("Arena", arena, ch)
        first, last = self.names["rank_first"], self.names["rank_last"]
        fcn, lcn = self.names["rank_first_cn"], self.names["rank_last_cn"]
        areas = self.names["rank_areas"]
        names = []
        for i in range(100):
            a, b = i % 20, (i // 20 + ch - 1) % 5
            names.append({"id": i + 1, "ChineseName": lcn[b] + fcn[a], "EnglishName": f"{first[a]} {last[b]}",
                          "PlayerRandNameCN": fcn[a] + lcn[b], "PlayerRandNameEN": f"{first[a]}{last[b]}{10 + i}",
                          "areaRandName": f"{areas[i % 10]} {first[(a + 7) % 20]}"})
        self.table("RankName", names, ch)
        self.table("Ranking", [{"ID": 1, "RankingRange": [1, 10], "award": [100]}], ch)

    def task_tables(self, ch):
        c = self.bal["chapters"][str(ch)]
        m = self.models[ch]
        types = []
        for kind in range(1, 29):
            pair = self.names["task_types"][str(kind)]
            types.append({"id": kind, "bz1": pair[0], "bz2": "", "dec": self.T("tasks", pair)})
        self.table("TaskType", types, ch)
        rows = []
        templates = c["tasks"]
        if ch == 2:
            # The first record of a new chapter is made while chapter one is current.
            templates = [self.bal["chapters"]["1"]["tasks"][0]] + templates[1:]
        for i, (kind, subject, target) in enumerate(templates):
            gold, jewels = self.task_reward(ch, i, kind, subject, target)
            rows.append({"TaskID": i + 1, "Beizhu": self.names["task_types"][str(kind)][0], "RewardGold": gold,
                         "RewarDiamond": jewels, "TypeID": kind, "ConditionId": [subject], "ConditionNum": [target]})
        # The chain ends when the next id reaches the row count, so this last row
        # is never offered; it only closes the chain.
        rows.append({"TaskID": len(rows) + 1, "Beizhu": "end of chain", "RewardGold": 0, "RewarDiamond": 0,
                     "TypeID": 8, "ConditionId": [1], "ConditionNum": [1]})
        self.table("Task", rows, ch)

    def task_reward(self, ch, i, kind, subject, target):
        m = self.models[ch]
        if ch == 2 and i == 0:
            ch, m = 1, self.models[1]
        # A task pays about a quarter of the room economy at its point of the chain,
        # and jewels once that gold would not fit the int column.
        room = m.rooms[min(8, max(0, subject - 1))] if kind in (1, 2, 3, 4, 6, 7) else None
        if kind == 1 and room:
            gold = room["cost_gold"] * 0.25
        elif room:
            gold = room["basic_cost"] * (2 + target)
        else:
            step = min(8, i // 6)
            # The first task is claimed in the tutorial: its reward must leave the
            # second room to the first minutes' income.
            levels = self.bal["chapters"]["1"]["first_task_levels"] if i == 0 else 10
            gold = m.rooms[step]["basic_cost"] * levels
        gold = nice(max(50, gold))
        jewels = 5 + (i % 5 == 4) * 10
        if gold > 500_000_000:
            return 0, 20 + i // 4
        return gold, jewels

    def tech_tables(self, ch):
        techs = self.names["techs"]
        nodes, levels = [], []
        for i in range(12):
            node = i + 1
            t = techs[i]
            max_level = 10
            # Node 1 is free: the technology lesson has the player unlock it.
            free = node == 1
            nodes.append({"ID": node, "Name": self.T("techs", t["name"]), "BeiZhu": t["name"][0],
                          "EffectDesc": self.T("techs", t["desc"]), "Icon": self.sprite("fruiticon", f"tech_{node}"),
                          "Effect": node, "MaxLevel": max_level, "UnlockNeedID": 1 if free else (3 if node % 2 else 2),
                          "UnlockNeedWater": 0 if free else (10 + 5 * node) * ch})
            for lv in range(1, max_level + 1):
                per = {5: 2.0, 9: 2.0, 6: 1.0, 11: 2.0}.get(node, 3.0)
                levels.append({"ID": node, "level": lv, "UpNeedWater": (5 + 5 * lv) * ch, "UnlockNeedID": 3 if lv % 2 else 2,
                               "SkillEffect": per * lv})
        self.table("TechTreeFruit", nodes, ch)
        self.table("FruitLevelData", levels, ch)

    def luck_tables(self, ch):
        fountain = []
        for lv in range(1, 11):
            fountain.append({"levID": lv, "ProducingWather": lv, "MaxCapaity": 20 + 10 * lv, "UpMoneyType": 2,
                             "UpgradeJewer": 0 if lv == 10 else 30 * lv, "needStar": 20 * lv * ch})
        self.table("Fountain", fountain, ch)
        wish = [
            (1, 5.0, 40, 1), (1, 10.0, 25, 1), (2, 5.0, 20, 1), (2, 10.0, 10, 1), (1, 30.0, 5, 2), (2, 20.0, 5, 2)]
        self.table("WishHouse", [{"ID": i + 1, "Award": [float(k), amount], "Weight": w, "Precondition": pre}
                                 for i, (k, amount, w, pre) in enumerate(wish)], ch)
        lottery = [(30, 2, 5, "lottery_gold"), (20, 1, 10, "lottery_jewel"), (15, 3, 5, "lottery_fruit"),
                   (20, 2, 10, "lottery_gold_big"), (10, 1, 30, "lottery_jewel_big"), (5, 3, 20, "lottery_fruit_big")]
        self.table("Lottery", [{"ID": i + 1, "rewardPropor": w, "rewardType": k, "rewardNum": n,
                                "icon": self.sprite("lotteryicon", icon)} for i, (w, k, n, icon) in enumerate(lottery)], ch)
        self.table("LotteryGem", [{"GemID": i + 1, "GemNum": 10 * (i + 1), "Gempor": 10, "GemLev": i + 1} for i in range(3)], ch)
        self.table("Language", [{"Index": 1, "CN": "商场", "BeiZhu": "unread", "EN": "Mall", "CNT": "商場", "DE": "Einkaufszentrum",
                                 "FR": "Centre commercial", "PT": "Shopping", "ES": "Centro comercial", "JP": "モール",
                                 "KR": "몰", "Thai": "ห้าง", "ID": "Mal", "Vi": "Trung tâm", "MS": "Pusat beli-belah",
                                 "RU": "Торговый центр", "Itl": "Centro commerciale", "IND": "Mall"}], ch)

    # ------------------------------------------------------------ single tables
    def single_tables(self):
        self.table("PictorialBook", self.card_rows)
        self.table("CardLevel", self.card_level_rows)
        self.avatars()
        self.chapter_map()
        self.languages_table()
        self.guide()
        div = []
        for i, d in enumerate(self.names["divination"]):
            div.append({"ID": i + 1, "Name": self.T("misc", d["name"]), "AwardTypeName": self.T("misc", d["award"]),
                        "buffIcon": f"buff_{i + 1}", "Icon": f"divination_{i + 1}", "Desc": self.T("misc", d["desc"]),
                        "Levl": 1, "weight": 10, "buffType": i + 1, "buffProp": 5.0, "buffTime": 3600.0})
        self.table("DailyDivination", div)
        tower = []
        for f in range(1, 601):
            tower.append({"TowerID": f, "NeedCombat": int(120 + 40 * f + 0.5 * f * f),
                          "RewardCoin": float(1 + f // 20), "RewardDiamonds": 5 if f % 10 == 0 else 0})
        self.table("ArenaTower", tower)
        self.table("vipRoom", [{"lv": v, "UpNeedGold": Big(nice(5000 * 3 ** (v - 1))) if v < 10 else Big(0),
                                "NeedStar": 10 * v, "probability": 10 + 5 * v, "StudySucRate": 10 * v} for v in range(1, 11)])
        self.cash_check()
        self.cafe()
        self.store()

    def cash_check(self):
        fac = self.names["facilities"]["cashcheck"]
        basic = []
        # Kind k stands at position k: the panel reads kinds by position, the save by id.
        for kind in range(5):
            basic.append({"CashCheckID": kind, "CashCheckNaeID": self.T("facilities", fac["kinds"][kind]),
                          "DescID": self.T("facilities", fac["desc"]), "MaxLev": 50, "LimitTime": 1.0,
                          "unlockStar": 0 if kind == 0 else 3 + kind, "UpStar": 2,
                          "CashCheckCategorynaeID": self.T("facilities", fac["name"])})
        self.table("CashCheckBasic", basic)
        self.table("CashCheckUpgrade", self.counter_rows())

    def counter_rows(self):
        m = self.models[1]
        up = []
        for i in range(4):
            up.append({"ID": i + 1, "index": i, "BasicCost": Big(5 * (i + 1)), "Increase": Big(0), "IncreaseRate": 0.0,
                       "ServerTime": 4.0, "ReduceTime": 0.125, "UnLockCost1": Big(0 if i == 0 else nice(m.rooms[i + 1]["cost_gold"] * 0.5)),
                       "UnlockNeedStar1": 0 if i == 0 else m.gates[i + 1], "Stage1NeedStar": m.gates[2],
                       "Stage2NeedStar": m.gates[3], "Stage3NeedStar": m.gates[5],
                       "UpBaseGold": Big(nice(100 * 2 ** i)), "UpRate": Big(nice(40 * 2 ** i)), "UpRate2": 0.1})
        return up

    def cafe(self):
        basic, sit, stage, time = self.shop_basic[1]
        self.table("CafeRoomBasic", basic[:1])
        self.table("CafeRoomSit", sit[:1])
        self.table("CafeRoomStage", stage[:10])
        self.table("CafeRoomTime", time[:1])
        self.table("CafeRoomSkill", self.room_skills[1][:5])

    def store(self):
        self.table("StoreAdmin", [{"Id": 1, "Time": [2, 8, 24], "IncomePro": [1.0, 2.0, 4.0]}])
        self.table("StoreGiftBag", [{"Id": 1, "Beizhu": "starter pack", "Jewel": 100, "Gold": 60.0, "fruit": 0, "LimitedTime": 0},
                                    {"Id": 2, "Beizhu": "growth pack", "Jewel": 300, "Gold": 180.0, "fruit": 0, "LimitedTime": 0},
                                    {"Id": 3, "Beizhu": "fashion pack", "Jewel": 500, "Gold": 300.0, "fruit": 50, "LimitedTime": 0}])
        self.table("StoreGold", [{"Id": i + 1, "Golde": m, "Price1": p, "fruit": f, "Price2": 0.0}
                                 for i, (m, p, f) in enumerate([(60, 50, 20), (180, 140, 60), (600, 400, 200)])])
        self.table("StoreJewel", [{"Id": i + 1, "Jewel": j, "Price": pr, "GiveJewel": j}
                                  for i, (j, pr) in enumerate([(60, 0.99), (320, 4.99), (700, 9.99), (1500, 19.99), (4000, 49.99)])])
        products = [("free of ads", "4.99"), ("offline manager", "2.99"), ("director", "6.99"), ("gift 1", "0.99"),
                    ("gift 2", "4.99"), ("gift 3", "9.99"), ("jewel 1", "0.99"), ("jewel 2", "4.99"), ("jewel 3", "9.99"),
                    ("jewel 4", "19.99"), ("jewel 5", "49.99"), ("fruit 1", "0.99"), ("fruit 2", "2.99"), ("fruit 3", "7.99"),
                    ("gold 1", "0.99"), ("gold 2", "2.99"), ("gold 3", "7.99")]
        self.table("StoreSDKID", [{"bz": bz, "idstr": "plaza." + bz.replace(" ", "_"), "idstrIOS": "plaza.ios." + bz.replace(" ", "_"),
                                   "pisces": price, "Subscription": 0} for bz, price in products])
        money = ["gold", "jewel", "star", "fruit", "balloon"]
        self.table("CurrentMoney", [{"ID": i + 1, "bz": n, "icon": self.sprite("GoldIcon", f"icon_{n}")} for i, n in enumerate(money)])
        self.sprite("GoldIcon", "money_5")  # the revenue-boost balloon's flying icon

    def avatars(self):
        av = self.names["avatars"]
        rows = []

        def add(name, desc, default, wizard, teacher, monster, icon):
            rows.append({"ID": len(rows) + 1, "Nae": self.T("avatars", name), "Desc": self.T("avatars", desc),
                         "AcquiescentIcon": default, "WizardId": wizard, "Teacher": teacher, "Monster": monster,
                         "IconNae": self.sprite("Avatar", icon)})
        for i, n in enumerate(av["default"]):
            add(n, av["default_desc"], 1, 0, [0], [0], f"avatar_default_{i + 1}")
        for ch in (1, 2):
            for k in range(9):
                add(self.names["workers"][ch - 1][k], av["worker_desc"], 0, 0, [ch, k + 1], [0], f"avatar_worker_{ch}_{k + 1}")
            for i in range(6):
                add(self.names["monsters"][ch - 1][i], av["monster_desc"], 0, 0, [0], [ch, i + 1, i + 1], f"avatar_monster_{ch}_{i + 1}")
            for i in range(6, 9):
                add(self.names["cards"][ch - 1][i], av["card_desc"], 0, self.card_ids[ch][i], [0], [0],
                    f"avatar_card_{self.card_ids[ch][i]}")
        self.table("ChooseAvatar", rows)
        for n in range(1, 31):
            self.sprite("Avatar", f"Avatar_{n}")

    def chapter_map(self):
        rows = []
        ch2_gate = self.summary_stars()
        for i, chap in enumerate(self.names["chapters"]):
            cid = i + 1
            init_gold = self.bal["chapters"][str(cid)]["init_gold"] if cid <= 2 else 0
            coud = [0, ch2_gate, ch2_gate * 3, ch2_gate * 5][i]
            rows.append({"ID": cid, "MapNae": self.T("chapters", chap["name"]), "Desc": self.T("chapters", chap["desc"]),
                         # No rule sends a customer into the VIP room, so no VIP count is ever gained.
                         "VIPcount": 0, "CoudStar": coud, "mapIcon": f"map_{cid}",
                         "mapJumpSceneBg": f"map_bg_{cid}", "MaxStarLev": 5, "InitGold": Big(init_gold),
                         "InitSchoolStar": self.bal["chapters"][str(cid)]["init_stars"] if cid <= 2 else 0,
                         "wisdomTip": self.T("chapters", chap["tip"]), "peopleNae": self.T("chapters", chap["people"]),
                         "AchievementNae": self.T("chapters", chap["achievement"])})
        self.table("ChapterMap", rows)

    def summary_stars(self):
        """Chapter two's star gate: the stars the pacing estimate holds after the chapter's target time."""
        if "ch2_gate" in self.summary:
            return self.summary["ch2_gate"]
        p = self.pacing(1)
        minutes = self.bal["chapters"]["1"]["unlock_minutes"]
        gate = nice(p.stars_at(minutes * 60), 2)
        self.summary["ch2_gate"] = gate
        self.summary["pace1"] = p
        return gate

    def languages_table(self):
        # Ids as the device-language mapping gives them; only English and Simplified
        # Chinese have files, the others are hidden (Order 0) and fall back to English.
        langs = {1: "English", 2: "繁體中文", 3: "日本語", 4: "한국어", 5: "Deutsch", 6: "Français", 7: "Русский", 8: "Español",
                 9: "Português", 10: "Italiano", 11: "ไทย", 12: "हिन्दी", 13: "Bahasa Indonesia", 14: "Bahasa Melayu",
                 15: "Tiếng Việt", 16: "简体中文", 17: "العربية", 18: "Türkçe", 19: "Nederlands", 20: "Polski"}
        rows = []
        for lid, own in langs.items():
            shipped = lid in (1, 16)
            rows.append({"ID": lid, "Notice": "" if shipped else "no texts yet: English is used",
                         "LoadName": "ChineseSimplified" if lid == 16 else "English", "CountryName": own,
                         "Order": 1 if lid == 1 else (2 if lid == 16 else 0)})
        self.table("LanguageConfig", rows)

    def guide(self):
        g = self.names["guide"]
        rows = []
        notes = ["first login", "checkout", "upgrade shop", "task", "build shop", "car park", "technology", "promote",
                 "spa room", "chapter two"]
        for pos in range(10):
            lines = g.get(str(pos), [])
            dec, role = [], []
            for en, zh, who in lines:
                dec += self.T("guide", [en, zh])
                role.append(who)
            rows.append({"ID": pos + 1, "Bz": notes[pos], "Dec": dec, "role": role})
        self.table("GuideMsg", rows)

    def report(self):
        for ch in (1, 2):
            p = self.summary["pace1"] if ch == 1 else self.pacing(2)
            print(f"chapter {ch}:")
            for t, what in p.log:
                print(f"  {t / 60:8.1f} min  {what}")
            print(f"  stars after 1 h {p.stars_at(3600)}, 4 h {p.stars_at(4 * 3600)}, 8 h {p.stars_at(8 * 3600)}, "
                  f"12 h {p.stars_at(12 * 3600)}; income {p.income():.0f}/min")
        gate = self.summary["ch2_gate"]
        reached = self.summary["pace1"].time_of_stars(gate)
        shop_max = sum(self.models[1].max_stars(r) for r in self.models[1].rooms)
        print(f"chapter 2 gate: {gate} stars, reached after {(reached or 0) / 3600:.1f} h "
              f"(the shop rooms can award {shop_max})")

    def constants(self):
        text = self.schema.record_text("AppConst", self.bal["constants"])
        self.out["content/resources/AutoGeneratedCode/GameDatas/AppConst_JsonData.json"] = text

    def languages(self):
        self.out["content/resources/AutoGeneratedCode/LanguageDatas/English_Language_JsonData.json"] = self.text.language_text("en")
        self.out["content/resources/AutoGeneratedCode/LanguageDatas/ChineseSimplified_Language_JsonData.json"] = \
            self.text.language_text("zh")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--report", action="store_true", help="print the pacing estimate")
    args = ap.parse_args()
    try:
        gen = Generator(args.root)
        out = gen.build()
    except (ValueError, tablegen.DeclError) as exc:
        print(f"datagen: {exc}", file=sys.stderr)
        return 2
    data_dir = os.path.join(args.root, "content", "resources", "AutoGeneratedCode")
    stale = []
    for rel, text in sorted(out.items()):
        path = os.path.join(args.root, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old != text:
            stale.append(rel)
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\n") as fh:
                    fh.write(text)
    # Files the generator no longer writes are stale too.
    for sub in ("GameDatas", "LanguageDatas"):
        folder = os.path.join(data_dir, sub)
        if os.path.isdir(folder):
            for f in sorted(os.listdir(folder)):
                rel = f"content/resources/AutoGeneratedCode/{sub}/{f}"
                if rel not in out:
                    stale.append(rel)
                    if not args.check:
                        os.remove(os.path.join(folder, f))
    if args.report:
        gen.report()
    if args.check:
        if stale:
            print("datagen: the committed data differs from what the generator writes; run tools/datagen/datagen.py:",
                  file=sys.stderr)
            for rel in stale:
                print(f"  {rel}", file=sys.stderr)
            return 1
        return 0
    print(f"datagen: {len(out)} files, {len(stale)} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

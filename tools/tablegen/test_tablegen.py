#!/usr/bin/env python3
"""The family rules that tablegen enforces on declarations: each broken
declaration is refused with its file and line, a sound one is generated."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tablegen  # noqa: E402


def parse(text):
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "t.decl"), "w", encoding="utf-8") as fh:
            fh.write(text)
        return tablegen.parse_decls(d)


class Rules(unittest.TestCase):
    REFUSED = [
        ("key that is not the id column", "table A single key=Name\n  ID int\n  Name string\n", "makes it key=ID"),
        ("no key declared for an id column", "table A single key=none\n  levID int\n", "makes it key=levID"),
        ("key on a non-int id", "table A single key=ID\n  ID string\n", "makes it key=none"),
        ("same-id without key", "table A single key=none same-id\n  lv int\n", "same-id needs a key"),
        ("unknown kind", "table A single key=ID\n  ID int\n  X long\n", "unknown kind 'long'"),
        ("repeated column", "table A single key=ID\n  ID int\n  ID float\n", "repeats"),
        ("repeated table", "table A single key=ID\n  ID int\ntable A single key=ID\n  ID int\n", "declared twice"),
        ("columns of nothing", "table A single key=ID columns-of=B\n", "names no table"),
        ("list of no column", "table A single key=ID getter-lacks-list=Desc\n  ID int\n", "names no column"),
        ("chapter classes on a per-chapter table", "table A per-chapter key=ID chapter-classes\n  ID int\n",
         "for single tables"),
        ("no plain data on a single table", "table A single key=ID no-plain-data\n  ID int\n", "always has"),
        ("unknown option", "table A single key=ID sorted\n  ID int\n", "unknown option"),
        ("no columns", "table A single key=none\n", "has no columns"),
        ("not an identifier", "table A single key=none\n  1x int\n", "not usable"),
    ]

    def test_broken_declarations_are_refused_with_their_line(self):
        for name, text, why in self.REFUSED:
            with self.subTest(name):
                with self.assertRaises(tablegen.DeclError) as ctx:
                    parse(text)
                self.assertIn(why, str(ctx.exception))
                self.assertRegex(str(ctx.exception), r"t\.decl:\d+")

    def test_sound_declarations_follow_the_key_rule(self):
        items = parse("table Lv single key=none\n  lv int\n"
                      "table Run per-chapter key=iD same-id\n  iD int\n  v big[]\n"
                      "table Twin per-chapter key=iD columns-of=Run\n")
        self.assertEqual([i.name for i in items], ["Lv", "Run", "Twin"])
        self.assertEqual([c.name for c in items[2].columns], ["iD", "v"])
        files = tablegen.outputs(items)
        self.assertIn("tables/gen/Run.hpp", files)
        self.assertIn("GetDataBySameID", files["tables/gen/Run.hpp"]())
        self.assertNotIn("GetDataByID", files["tables/gen/Lv.hpp"]())


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Generates the C++ config-table families from the declarations in src/tables/decl.

    tablegen.py --decl-dir DIR --out DIR          write the sources (only files that changed)
    tablegen.py --decl-dir DIR --out DIR --list   print the paths it would write, one a line

Each `table` declaration becomes tables/gen/<Name>.hpp and .cpp (row record,
data classes, getter, JSON reader); each `record` one more pair; and
TableRegistry.cpp lists every family for the schema test, the benchmark and
tools. A declaration that breaks a family rule stops the build with its file
and line.
"""

import argparse
import os
import re
import sys

KINDS = {
    # kind: (C++ type, default initialiser, registry enum, reader call)
    "int": ("int32_t", " = 0", "Int", "ReadInt"),
    "float": ("float", " = 0.0f", "Float", "ReadFloat"),
    "string": ("std::string", "", "String", "ReadString"),
    "big": ("engine::BigInteger", "", "BigInteger", "ReadBigInteger"),
    "int[]": ("std::optional<std::vector<int32_t>>", "", "IntArray", "ReadIntArray"),
    "float[]": ("std::optional<std::vector<float>>", "", "FloatArray", "ReadFloatArray"),
    "big[]": ("std::optional<std::vector<engine::BigInteger>>", "", "BigIntegerArray", "ReadBigIntegerArray"),
}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
CPP_KEYWORDS = {"int", "float", "class", "struct", "return", "default", "switch", "case", "public", "private",
                "template", "namespace", "new", "delete", "this", "operator", "union", "enum", "auto", "const"}


class DeclError(Exception):
    pass


class Column:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind

    @property
    def cpp(self):
        return KINDS[self.kind][0]


class Table:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.per_chapter = False
        self.key = None
        self.same_id = False
        self.plain_data = True
        self.chapter_classes = False
        self.index_loop = False
        self.getter_lacks_list = ""
        self.columns_of = None
        self.columns = []
        self.source = ""


class Record:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.asset = None
        self.getter = None
        self.columns = []
        self.source = ""


def parse_decls(decl_dir):
    items = []
    files = sorted(f for f in os.listdir(decl_dir) if f.endswith(".decl"))
    if not files:
        raise DeclError(f"{decl_dir}: no .decl files")
    for fname in files:
        path = os.path.join(decl_dir, fname)
        cur = None
        with open(path, encoding="utf-8") as fh:
            for lineno, raw in enumerate(fh, 1):
                where = f"{path}:{lineno}"
                line = raw.split("#", 1)[0].rstrip()
                if not line.strip():
                    continue
                words = line.split()
                if not line[0].isspace():
                    if words[0] == "table":
                        cur = parse_table_head(words, where)
                    elif words[0] == "record":
                        cur = parse_record_head(words, where)
                    else:
                        raise DeclError(f"{where}: expected 'table' or 'record', found '{words[0]}'")
                    cur.source = f"src/tables/decl/{fname}"
                    items.append(cur)
                    continue
                if cur is None:
                    raise DeclError(f"{where}: column outside a declaration")
                if len(words) != 2:
                    raise DeclError(f"{where}: a column line is '<name> <kind>'")
                name, kind = words
                if kind not in KINDS:
                    raise DeclError(f"{where}: unknown kind '{kind}' (one of {', '.join(KINDS)})")
                if not IDENT.match(name) or name in CPP_KEYWORDS:
                    raise DeclError(f"{where}: '{name}' is not usable as a field name")
                if isinstance(cur, Table) and cur.columns_of:
                    raise DeclError(f"{where}: {cur.name} takes its columns from {cur.columns_of}")
                if any(c.name == name for c in cur.columns):
                    raise DeclError(f"{where}: column '{name}' repeats in {cur.name}")
                cur.columns.append(Column(name, kind))
    resolve_and_check(items)
    return items


def parse_table_head(words, where):
    if len(words) < 4:
        raise DeclError(f"{where}: 'table <Name> single|per-chapter key=<column>|key=none [options]'")
    t = Table(words[1], where)
    if not IDENT.match(t.name):
        raise DeclError(f"{where}: bad table name '{t.name}'")
    if words[2] not in ("single", "per-chapter"):
        raise DeclError(f"{where}: variant must be 'single' or 'per-chapter'")
    t.per_chapter = words[2] == "per-chapter"
    if not words[3].startswith("key="):
        raise DeclError(f"{where}: the third word is key=<column> or key=none")
    t.key = words[3][4:]
    for opt in words[4:]:
        if opt == "same-id":
            t.same_id = True
        elif opt == "no-plain-data":
            t.plain_data = False
        elif opt == "chapter-classes":
            t.chapter_classes = True
        elif opt == "index-loop":
            t.index_loop = True
        elif opt.startswith("getter-lacks-list="):
            t.getter_lacks_list = opt.split("=", 1)[1]
        elif opt.startswith("columns-of="):
            t.columns_of = opt.split("=", 1)[1]
        else:
            raise DeclError(f"{where}: unknown option '{opt}'")
    if t.chapter_classes and t.per_chapter:
        raise DeclError(f"{where}: chapter-classes is for single tables")
    if not t.plain_data and not t.per_chapter:
        raise DeclError(f"{where}: a single table always has its plain data class")
    return t


def parse_record_head(words, where):
    r = Record(words[1], where)
    for opt in words[2:]:
        if opt.startswith("asset="):
            r.asset = opt.split("=", 1)[1]
        elif opt.startswith("getter="):
            r.getter = opt.split("=", 1)[1]
        else:
            raise DeclError(f"{where}: unknown option '{opt}'")
    if not r.asset or not r.getter:
        raise DeclError(f"{where}: a record names its asset= and getter=")
    return r


def key_rule(columns):
    """The family's key rule: an int first column whose name ends in "id", any case."""
    if columns and columns[0].kind == "int" and columns[0].name.lower().endswith("id"):
        return columns[0].name
    return "none"


def resolve_and_check(items):
    names = {}
    for it in items:
        if it.name in names:
            raise DeclError(f"{it.where}: {it.name} is declared twice (first at {names[it.name].where})")
        names[it.name] = it
    for it in items:
        if isinstance(it, Table) and it.columns_of:
            src = names.get(it.columns_of)
            if not isinstance(src, Table) or src.columns_of:
                raise DeclError(f"{it.where}: columns-of={it.columns_of} names no table with its own columns")
            it.columns = [Column(c.name, c.kind) for c in src.columns]
    for it in items:
        if not it.columns:
            raise DeclError(f"{it.where}: {it.name} has no columns")
        if isinstance(it, Record):
            continue
        rule = key_rule(it.columns)
        if it.key != rule:
            raise DeclError(f"{it.where}: {it.name} declares key={it.key}, but its first column makes it key={rule}")
        if it.same_id and it.key == "none":
            raise DeclError(f"{it.where}: same-id needs a key column")
        if it.getter_lacks_list and not any(c.name == it.getter_lacks_list for c in it.columns):
            raise DeclError(f"{it.where}: getter-lacks-list names no column")


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


HEADER_NOTE = "// Generated by tools/tablegen/tablegen.py from {src}. Do not edit.\n"


def gen_row_struct(name, columns):
    out = [f"class {name} {{", " public:"]
    for c in columns:
        out.append(f"  {c.cpp} {c.name}{KINDS[c.kind][1]};")
    out.append("};")
    return "\n".join(out)


def gen_reader(func, row_type, columns):
    """A member loop that dispatches on the key: by length first, then by text."""
    by_len = {}
    for c in columns:
        by_len.setdefault(len(c.name), []).append(c)
    out = [f"bool {func}(engine::JsonValue& value, {row_type}& row, std::string& error) {{",
           "  if (!value.IsObject()) {",
           "    error = \"expected an object, found \" + ExcleJson::Describe(value);",
           "    return false;",
           "  }",
           "  for (auto& [key, cell] : value.members) {",
           "    switch (key.size()) {"]
    for n in sorted(by_len):
        out.append(f"      case {n}:")
        first = True
        for c in by_len[n]:
            kw = "if" if first else "} else if"
            out.append(f"        {kw} (key == std::string_view({cstr(c.name)})) {{")
            out.append(f"          if (!ExcleJson::{KINDS[c.kind][3]}(cell, row.{c.name}))")
            out.append(f"            return ExcleJson::CellError(error, key, {cstr(c.kind)}, cell);")
            first = False
        out.append("        }")
        out.append("        break;")
    out += ["      default:",
            "        break;  // a key that names no column is skipped",
            "    }",
            "  }",
            "  return true;",
            "}"]
    return "\n".join(out)


def gen_table_header(t):
    X = t.name
    row = f"{X}_PropertyBase"
    base = f"{X}_DataBase"
    ch = ", int chapterID = -1" if t.per_chapter else ""
    ch_only = "int chapterID = -1" if t.per_chapter else ""
    h = [HEADER_NOTE.format(src=t.source) + "#pragma once", "", '#include "tables/TableSupport.hpp"', "",
         "namespace Tovik {", ""]
    h.append(f"// One row of {X}, every column in file order under its own name.")
    h.append(gen_row_struct(row, t.columns))
    h.append(f"bool ReadExcleRow(engine::JsonValue& value, {row}& row, std::string& error);")
    h.append("")
    h.append(f"// One loaded variant of {X}: the rows in file order and their count.")
    h += [f"class {base} {{", " public:", f"  std::vector<{row}> DataArray;", "  int ArrayLenth = 0;", ""]
    if t.key != "none":
        h.append(f"  const {row}& GetDataByID(int _id) const;")
    if t.same_id:
        h.append(f"  const {row}& GetDataBySameID(int _id, int _lev) const;")
    h.append(f"  const {row}& GetDataByIndex(int _index) const;")
    for c in t.columns:
        h.append(f"  std::vector<{elem_list_type(c)}> Get{c.name}ProptyList() const;")
    h.append("};")
    classes = []
    if t.plain_data:
        classes.append(f"{X}_Data")
    if t.per_chapter or t.chapter_classes:
        classes += [f"{X}_1_Data", f"{X}_2_Data"]
    for cls in classes:
        h.append(f"class {cls} : public {base} {{}};")
    h.append("")
    h.append(f"// The static face of {X}" + (": every operation takes the chapter last, -1 meaning the current one."
                                           if t.per_chapter else "."))
    h += [f"class {X}_DataGetter {{", " public:", f"  {X}_DataGetter() = delete;", ""]
    h.append(f"  static const {base}& GetData({ch_only});")
    if t.key != "none":
        h.append(f"  static const {row}& GetDataByID(int id{ch});")
    if t.same_id:
        h.append(f"  static const {row}& GetDataBySameID(int id, int lev{ch});")
    h.append(f"  static const {row}& GetDataByIndex(int index{ch});")
    h.append(f"  static int GetArrayLenth({ch_only});")
    h.append(f"  static const std::vector<{row}>& GetArray({ch_only});")
    for c in t.columns:
        if c.name == t.getter_lacks_list:
            continue
        h.append(f"  static std::vector<{elem_list_type(c)}> Get{c.name}ProptyList({ch_only});")
    h += ["",
          "  // True once the variant is cached (a failed load leaves it uncached and is tried again).",
          f"  static bool IsLoaded({ch_only});",
          "  // Drops the cached variants, so the next call loads again (tests, tools).",
          "  static void ClearCache();",
          "  // Reads a text under the table's rules without touching the cache.",
          "  static bool ParseRows(std::string_view text, std::string* error, int* rowCount);",
          "",
          " private:"]
    for var in variants(t):
        h.append(f"  static const {var}& M_{var}();")
    for var in variants(t):
        h.append(f"  static std::unique_ptr<{var}> m_{var};")
    h += ["};", "", "}  // namespace Tovik", ""]
    return "\n".join(h)


def elem_list_type(c):
    return c.cpp


def variants(t):
    return [f"{t.name}_1_Data", f"{t.name}_2_Data"] if t.per_chapter else [f"{t.name}_Data"]


def gen_table_source(t):
    X = t.name
    row = f"{X}_PropertyBase"
    base = f"{X}_DataBase"
    getter = f"{X}_DataGetter"
    ch_param = "int chapterID" if t.per_chapter else ""
    ch_arg = ", chapterID" if t.per_chapter else ""
    ch_only = "chapterID" if t.per_chapter else ""
    # Named after the table: the tables library compiles its units in batches.
    ktab = f"k{X}Table"
    s = [HEADER_NOTE.format(src=t.source) + f'#include "tables/gen/{X}.hpp"', "", "namespace Tovik {", "",
         "namespace {", f"constexpr std::string_view {ktab} = {cstr(X)};", "}  // namespace", ""]
    s.append(gen_reader("ReadExcleRow", row, t.columns))
    s.append("")
    if t.key != "none":
        s.append(f"const {row}& {base}::GetDataByID(int _id) const {{\n"
                 f"  return tables::FindByID(DataArray, &{row}::{t.key}, _id, {ktab});\n}}\n")
    if t.same_id:
        s.append(f"const {row}& {base}::GetDataBySameID(int _id, int _lev) const {{\n"
                 f"  return tables::FindBySameID(DataArray, &{row}::{t.key}, _id, _lev, {ktab});\n}}\n")
    s.append(f"const {row}& {base}::GetDataByIndex(int _index) const {{\n"
             f"  return tables::FindByIndex(DataArray, _index, {ktab});\n}}\n")
    for c in t.columns:
        s.append(f"std::vector<{c.cpp}> {base}::Get{c.name}ProptyList() const {{\n"
                 f"  return tables::ColumnList(DataArray, &{row}::{c.name});\n}}\n")
    for var in variants(t):
        s.append(f"std::unique_ptr<{var}> {getter}::m_{var};")
    s.append("")
    for var in variants(t):
        asset = var[:-len("_Data")]
        s.append(f"const {var}& {getter}::M_{var}() {{\n"
                 f"  if (!m_{var}) m_{var} = tables::LoadVariant<{var}, {row}>({ktab}, {cstr(asset)});\n"
                 f"  return m_{var} ? *m_{var} : tables::EmptyData<{var}>();\n}}\n")
    if t.per_chapter:
        s.append(f"const {base}& {getter}::GetData(int chapterID) {{\n"
                 f"  if (tables::ResolveChapter(chapterID) == 2) return M_{X}_2_Data();\n"
                 f"  return M_{X}_1_Data();\n}}\n")
        s.append(f"bool {getter}::IsLoaded(int chapterID) {{\n"
                 f"  if (tables::ResolveChapter(chapterID) == 2) return m_{X}_2_Data != nullptr;\n"
                 f"  return m_{X}_1_Data != nullptr;\n}}\n")
        s.append(f"void {getter}::ClearCache() {{\n  m_{X}_1_Data.reset();\n  m_{X}_2_Data.reset();\n}}\n")
    else:
        s.append(f"const {base}& {getter}::GetData() {{ return M_{X}_Data(); }}\n")
        s.append(f"bool {getter}::IsLoaded() {{ return m_{X}_Data != nullptr; }}\n")
        s.append(f"void {getter}::ClearCache() {{ m_{X}_Data.reset(); }}\n")
    s.append(f"bool {getter}::ParseRows(std::string_view text, std::string* error, int* rowCount) {{\n"
             f"  std::vector<{row}> rows;\n"
             f"  const bool read = tables::ParseTableRows(text, rows, error);\n"
             f"  if (rowCount) *rowCount = read ? static_cast<int>(rows.size()) : 0;\n"
             f"  return read;\n}}\n")
    if t.key != "none":
        s.append(f"const {row}& {getter}::GetDataByID(int id{', ' + ch_param if ch_param else ''}) {{\n"
                 f"  return GetData({ch_only}).GetDataByID(id);\n}}\n")
    if t.same_id:
        s.append(f"const {row}& {getter}::GetDataBySameID(int id, int lev{', ' + ch_param if ch_param else ''}) {{\n"
                 f"  return GetData({ch_only}).GetDataBySameID(id, lev);\n}}\n")
    s.append(f"const {row}& {getter}::GetDataByIndex(int index{', ' + ch_param if ch_param else ''}) {{\n"
             f"  return GetData({ch_only}).GetDataByIndex(index);\n}}\n")
    s.append(f"int {getter}::GetArrayLenth({ch_param}) {{ return GetData({ch_only}).ArrayLenth; }}\n")
    s.append(f"const std::vector<{row}>& {getter}::GetArray({ch_param}) {{ return GetData({ch_only}).DataArray; }}\n")
    for c in t.columns:
        if c.name == t.getter_lacks_list:
            continue
        s.append(f"std::vector<{c.cpp}> {getter}::Get{c.name}ProptyList({ch_param}) {{\n"
                 f"  return GetData({ch_only}).Get{c.name}ProptyList();\n}}\n")
    s += ["}  // namespace Tovik", ""]
    return "\n".join(s)


def gen_record_header(r):
    h = [HEADER_NOTE.format(src=r.source) + "#pragma once", "", '#include "tables/TableSupport.hpp"', "",
         "namespace Tovik {", "",
         f"// The record of asset \"{r.asset}\": one JSON object whose keys are these names.",
         gen_row_struct(r.name, r.columns),
         f"bool ReadExcleRecord(engine::JsonValue& value, {r.name}& record, std::string& error);",
         "",
         f"class {r.getter} {{",
         " public:",
         f"  {r.getter}() = delete;",
         "",
         "  // The record, loaded on first use. After a failed load every field reads as its",
         "  // default; the load is not tried again (start-up stops on that failure).",
         f"  static const {r.name}& Data();",
         "  // Loads the record now unless it is loaded; false (with one error logged) when the",
         "  // asset is missing or unreadable, also on later calls.",
         "  static bool Load(std::string* error = nullptr);",
         "  static bool IsLoaded();",
         "  // Forgets the record and a failed load, so the next read loads again (tests, tools).",
         "  static void ClearCache();",
         "  // Reads a text under the record's rules without touching the cache.",
         "  static bool Parse(std::string_view text, std::string* error);",
         "",
         " private:",
         f"  static std::unique_ptr<{r.name}> data;",
         "  static bool failed;",
         "  static std::string failure;",
         "};",
         "",
         "}  // namespace Tovik", ""]
    return "\n".join(h)


def gen_record_source(r):
    s = [HEADER_NOTE.format(src=r.source) + f'#include "tables/gen/{r.name}.hpp"', "",
         "namespace Tovik {", ""]
    s.append(gen_reader("ReadExcleRecord", r.name, r.columns))
    s.append("")
    s.append(f"""std::unique_ptr<{r.name}> {r.getter}::data;
bool {r.getter}::failed = false;
std::string {r.getter}::failure;

const {r.name}& {r.getter}::Data() {{
  if (data) return *data;
  if (!failed) Load();
  if (data) return *data;
  static const {r.name} kDefaults;
  return kDefaults;
}}

bool {r.getter}::Load(std::string* error) {{
  if (data) return true;
  if (!failed) {{
    std::string why;
    std::optional<std::string> text = tables::LoadTableText({cstr(r.asset)}, &why);
    std::optional<{r.name}> loaded;
    if (text) loaded = ExcleJson::ParseText<{r.name}>(*text, &why);
    if (loaded) {{
      data = std::make_unique<{r.name}>(std::move(*loaded));
      return true;
    }}
    failed = true;
    failure = "the constants asset \\"{r.asset}\\" could not be loaded: " + tables::TableReadError({cstr(r.asset)}, why);
    engine::Log::Error(failure);
  }}
  if (error) *error = failure;
  return false;
}}

bool {r.getter}::IsLoaded() {{ return data != nullptr; }}

bool {r.getter}::Parse(std::string_view text, std::string* error) {{
  return ExcleJson::ParseText<{r.name}>(text, error).has_value();
}}

void {r.getter}::ClearCache() {{
  data.reset();
  failed = false;
  failure.clear();
}}

}}  // namespace Tovik
""")
    return "\n".join(s)


def gen_registry(tables, records):
    s = ["// Generated by tools/tablegen/tablegen.py from src/tables/decl. Do not edit.",
         '#include "tables/TableRegistry.hpp"', "", '#include "tables/gen/AllTables.hpp"', "",
         "namespace Tovik::tables {", "", "namespace {", ""]
    for it in tables + records:
        cols = ", ".join(f"{{{cstr(c.name)}, ColumnKind::{KINDS[c.kind][2]}}}" for c in it.columns)
        s.append(f"constexpr ColumnInfo k{it.name}Columns[] = {{{cols}}};")
    s.append("")
    s.append("constexpr TableInfo kTables[] = {")
    for t in tables:
        g = f"{t.name}_DataGetter"
        if t.per_chapter:
            loaded = f"[](int chapter) {{\n       {g}::GetData(chapter);\n       return {g}::IsLoaded(chapter);\n     }}"
        else:
            loaded = f"[](int) {{\n       {g}::GetData();\n       return {g}::IsLoaded();\n     }}"
        s.append(f"    {{{cstr(t.name)}, {str(t.per_chapter).lower()}, {cstr('' if t.key == 'none' else t.key)}, "
                 f"{str(t.same_id).lower()}, {str(t.plain_data).lower()}, {str(t.chapter_classes).lower()}, "
                 f"{str(t.index_loop).lower()}, {cstr(t.getter_lacks_list)}, k{t.name}Columns,")
        s.append(f"     {loaded},")
        s.append(f"     [] {{ {g}::ClearCache(); }}, &{g}::ParseRows}},")
    s.append("};")
    s.append("")
    s.append("constexpr RecordInfo kRecords[] = {")
    for r in records:
        s.append(f"    {{{cstr(r.name)}, {cstr(r.asset)}, {cstr(r.getter)}, k{r.name}Columns,")
        s.append(f"     &{r.getter}::Parse}},")
    s.append("};")
    s += ["", "}  // namespace", "",
          "std::span<const TableInfo> AllTables() { return kTables; }",
          "std::span<const RecordInfo> AllRecords() { return kRecords; }", "",
          "}  // namespace Tovik::tables", ""]
    return "\n".join(s)


def gen_all_header(tables, records):
    h = ["// Generated by tools/tablegen/tablegen.py from src/tables/decl. Do not edit.", "#pragma once", ""]
    for it in records + tables:
        h.append(f'#include "tables/gen/{it.name}.hpp"')
    h.append("")
    return "\n".join(h)


def outputs(items):
    files = {}
    tables = [i for i in items if isinstance(i, Table)]
    records = [i for i in items if isinstance(i, Record)]
    for t in tables:
        files[f"tables/gen/{t.name}.hpp"] = lambda t=t: gen_table_header(t)
        files[f"tables/gen/{t.name}.cpp"] = lambda t=t: gen_table_source(t)
    for r in records:
        files[f"tables/gen/{r.name}.hpp"] = lambda r=r: gen_record_header(r)
        files[f"tables/gen/{r.name}.cpp"] = lambda r=r: gen_record_source(r)
    files["tables/gen/AllTables.hpp"] = lambda: gen_all_header(tables, records)
    files["tables/gen/TableRegistry.cpp"] = lambda: gen_registry(tables, records)
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--decl-dir", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--list", action="store_true", help="print the output paths and write nothing")
    args = ap.parse_args()
    try:
        items = parse_decls(args.decl_dir)
    except DeclError as e:
        print(f"tablegen: {e}", file=sys.stderr)
        return 1
    files = outputs(items)
    if args.list:
        for rel in files:
            print(os.path.join(args.out, rel).replace("\\", "/"))
        return 0
    for rel, make in files.items():
        write_if_changed(os.path.join(args.out, rel), make())
    return 0


if __name__ == "__main__":
    sys.exit(main())

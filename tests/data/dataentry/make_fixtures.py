#!/usr/bin/env python3
"""Writes the filled data-entry files of the import tests, as a user's script
writes them: workbooks with zipfile and hand-written sheet XML (inline
strings, formulas stored without a calculated value, a styles part with date
formats, merged cells after the sheet data), and a SQLite database with
sqlite3; and the conversion files, each kind of cell in each kind of column
(the database by the sqlite3 command line). Run it in this folder:
python3 make_fixtures.py
"""

import sqlite3
import subprocess
import zipfile
from pathlib import Path

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

# Style 1: "m/d/yyyy" (built in, id 14); style 2: "dd.mm.yyyy hh:mm".
STYLES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f"<styleSheet {NS}>"
    '<numFmts count="1"><numFmt numFmtId="164" formatCode="dd.mm.yyyy hh:mm"/></numFmts>'
    '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>'
    '<xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>'
)


def col(c):
    return "ABCDEFGHI"[c]


def cell(ref, value):
    """A cell: str is an inline string, int/float a number, a tuple a raw
    (attributes, inner XML) pair."""
    if isinstance(value, tuple):
        attrs, inner = value
        return f'<c r="{ref}"{attrs}>{inner}</c>'
    if isinstance(value, str):
        text = value.replace("&", "&amp;").replace("<", "&lt;")
        return f'<c r="{ref}" t="inlineStr"><is><t>{text}</t></is></c>'
    return f'<c r="{ref}"><v>{value!r}</v></c>'


def sheet(rows, merges=(), order=None):
    """rows: {row number: [values from column A]}; None leaves a cell out."""
    out = []
    for r in order or sorted(rows):
        cells = "".join(cell(f"{col(c)}{r}", v) for c, v in enumerate(rows[r]) if v is not None)
        out.append(f'<row r="{r}">{cells}</row>')
    merged = ""
    if merges:
        merged = f'<mergeCells count="{len(merges)}">' + "".join(
            f'<mergeCell ref="{m}"/>' for m in merges) + "</mergeCells>"
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            f"<worksheet {NS}><sheetData>{''.join(out)}</sheetData>{merged}</worksheet>")


def settings(single, unit="acres"):
    return {1: ["banner"], 2: ["Version", "1.1.0"], 3: ["Created by", "script"],
            4: ["Creation date", "03/05/2024"], 5: ["Single stand", "single" if single else "multiple"],
            6: ["Plot size units", unit]}


def package(path, parts, styles=None, strings=()):
    """Writes the workbook of the sheet parts Stand, Plots, SPECIES and
    SETTINGS, with a styles part and the shared strings when given."""
    names = ["Stand", "Plots", "SPECIES", "SETTINGS"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types '
                   'xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships '
                   'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>'
                   "</Relationships>")
        sheets = "".join(f'<sheet name="{n}" sheetId="{i + 1}" r:id="rId{i + 1}"/>' for i, n in enumerate(names))
        z.writestr("xl/workbook.xml",
                   f'<?xml version="1.0" encoding="UTF-8"?><workbook {NS} xmlns:r="{REL}">'
                   f"<sheets>{sheets}</sheets></workbook>")
        rels = "".join(f'<Relationship Id="rId{i + 1}" Type="{REL}/worksheet" '
                       f'Target="worksheets/sheet{i + 1}.xml"/>' for i in range(4))
        if strings:
            rels += f'<Relationship Id="rId8" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
            items = "".join(f"<si><t>{t}</t></si>" for t in strings)
            z.writestr("xl/sharedStrings.xml",
                       f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst {NS} count="{len(strings)}" '
                       f'uniqueCount="{len(strings)}">{items}</sst>')
        rels += f'<Relationship Id="rId9" Type="{REL}/styles" Target="styles.xml"/>'
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships '
                   f'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{rels}</Relationships>')
        z.writestr("xl/styles.xml", styles or STYLES)
        for i, part in enumerate(parts):
            z.writestr(f"xl/worksheets/sheet{i + 1}.xml", part)


def workbook(path, stand, plots, single=True, unit="acres", plot_merges=(), plot_order=None):
    package(path, [sheet(stand), sheet(plots, plot_merges, plot_order),
                   sheet({1: ["Symbol", "Name", "Latin", "Mnemonic", "Numeric"]}), sheet(settings(single, unit))])


HEAD = ["PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"]
FORMULA = ("", "<f>2+3</f><v></v>")   # as a script writes a formula it has not calculated


def error(text):
    return (' t="e"', f"<f>1/0</f><v>{text}</v>")


# Values read as something else: formulas without a value, error values, a
# date among the diameters, numbers written as text with commas, a date-time.
workbook("values.xlsx",
         {1: ["Stand name", FORMULA], 2: ["Description", (' s="2"', "<v>45458.60416666666</v>")],
          3: ["Plot size (acres)", "0,05"]},
         {1: HEAD,
          2: [FORMULA, "ACRU", 1, 2, 3],
          3: [1, "ACRU", error("#DIV/0!"), error("#N/A"), error("#VALUE!")],
          4: [2, "ACRU", 1, None, None, (' s="1"', "<v>45413</v>")],
          5: [3, "ACRU", "1,500", "1.500", "1e2", "4,5; 6,5"],
          6: [4, "ACRU", "2", "", "", "4.5, 6;7"]})

# A PLOT cell merged over three rows (the value is in the first row only), a
# row with no PLOT but data, and the rows after them.
workbook("merged.xlsx",
         {1: ["Stand name", "S"], 2: ["Description", "d"], 3: ["Plot size (acres)", 0.01]},
         {1: HEAD, 2: [1, "ACRU", 1], 3: [None, "QURU", 2], 4: [None, "ABBA", 3],
          5: [None, "ACRU", 4], 6: [2, "ACRU", 5]},
         plot_merges=["A2:A4"])

# The same Plots rows stored out of order.
workbook("unordered.xlsx",
         {1: ["Stand name", "S"], 2: ["Description", "d"], 3: ["Plot size (acres)", 0.01]},
         {1: HEAD, 2: [1, "ACRU", 1], 3: [2, "QURU", 2], 4: [1, "ABBA", 3]},
         plot_order=[1, 3, 2, 4])

# Merged cells and rows out of order together: PLOT and Species merged
# over a plot's rows, a count and a diameter merged over two rows (the
# spreadsheet sums them once), the first row of each range stored after the
# rows it covers.
workbook("merged_counts.xlsx",
         {1: ["Stand name", "S"], 2: ["Description", "d"], 3: ["Plot size (acres)", 0.01]},
         {1: HEAD, 2: [1, "ACRU", 5, None, None, 4.5], 3: [None, "QURU", None, 2],
          4: [2, "ABBA", 1], 5: [None, None, 3]},
         plot_merges=["A2:A3", "C2:C3", "F2:F3", "A4:A5", "B4:B5"], plot_order=[1, 3, 2, 5, 4])

# Plot sizes above 1/100 acre: 0.05 acre, and 0.04 ha in a hectare workbook.
workbook("plotsize.xlsx",
         {1: ["STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"],
          2: [1, "Large", "d", 0.05], 3: [2, "Standard", "d", 0.01], 4: [3, "Small", "d", 0.002]},
         {1: ["STAND"] + HEAD, 2: [1, 1, "ACRU", 1], 3: [2, 1, "ACRU", 1], 4: [3, 1, "ACRU", 1]},
         single=False)
workbook("plotsize_ha.xlsx",
         {1: ["Stand name", "S"], 2: ["Description", "d"], 3: ["Plot size (hectares)", 0.04]},
         {1: HEAD, 2: [1, "ACRU", 1]}, unit="hectares")

# Numbers a spreadsheet computed, one bit off the whole number it shows
# (0.07*100 is stored as 7.000000000000001), as values and as formulas.
workbook("computed.xlsx",
         {1: ["Stand name", "S"], 2: ["Description", "d"], 3: ["Plot size (acres)", 0.01]},
         {1: HEAD,
          2: [1, "ACRU", 0.07 * 100, ("", "<f>0.07*100</f><v>7.000000000000001</v>"), 1],
          3: [2, "ACRU", 0.1 * 3 * 10, 1, 0, 1000.0000000000001]})

# The database: a 0.05-acre stand and diameters written with decimal commas.
db = Path("values.sqlite")
db.unlink(missing_ok=True)
con = sqlite3.connect(db)
con.executescript("""
CREATE TABLE [SETTINGS] ([Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) ,
  [Single stand]YESNO , [Plot size units]TEXT(255) );
INSERT INTO [SETTINGS] VALUES ('1.1.0', 'script', '03/05/2024', 1, 'acres');
CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) ,
  [Mnemonic]TEXT(255) , [Numeric]INTEGER );
CREATE TABLE [Stand] ([Stand name]TEXT(255) , [Description]TEXT(255) , [Plot size (acres)]DOUBLE ,
  [Plot count]INTEGER );
INSERT INTO [Stand] VALUES ('S', 'd', 0.05, NULL);
CREATE TABLE [Plots] ([PLOT]INTEGER , [Species]TEXT(255) , [Small seedling]INTEGER ,
  [Medium seedling]INTEGER , [Large seedling]INTEGER , [Sprout DBHs]TEXT(255) );
INSERT INTO [Plots] VALUES (1, 'ACRU', 1, 0, 0, '4,5; 6,5');
INSERT INTO [Plots] VALUES (2, 'ACRU', 1, 0, 0, '4.5, 6;7');
""")
con.commit()
con.close()


# conversion.xlsx and conversion.sqlite: every kind of cell a spreadsheet
# program or a database stores, in every kind of column of the data-entry
# files, one case a line. Both are multiple-stand files. Stand: from line 2
# (database: 1) the Stand name cases, then the plot-size cases, one stand
# each (STAND = 100 + its line). Plots: from line 2 (database: 1) the count
# cases (Small seedling), the diameter cases (Sprout DBHs), both in stand 1
# with PLOT = the line, then the PLOT cases in stand 2 with Small seedling =
# the line.
CONVERSION_STYLES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     f'<styleSheet {NS}><cellXfs count="3"><xf numFmtId="0"/>'
                     '<xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="9" applyNumberFormat="1"/></cellXfs>'
                     '</styleSheet>')   # style 1 "m/d/yyyy", style 2 "0%"
shared = []


def shared_string(text):
    if text not in shared:
        shared.append(text)
    return (' t="s"', f"<v>{shared.index(text)}</v>")


def kinds(whole, decimal, negative):
    """The cells in the order of the cases; the numbers suit the column."""
    return [
        ("", f"<v>{whole}</v>"),                               # number
        ("", f"<v>{decimal}</v>"),                             # fraction
        (' s="2"', "<v>0.5</v>"),                              # percent
        ("", "<v>1E-11</v>"),                                  # tiny
        ("", "<v>1E+15</v>"),                                  # huge
        ("", f"<v>{negative}</v>"),                            # negative
        shared_string(str(whole)),                             # shared string
        str(whole),                                            # inline string
        f"{whole}abc",                                         # text after a number
        (' t="b"', "<v>1</v>"),                                # boolean
        (' t="b"', "<f>TRUE()</f><v>1</v>"),                   # formula TRUE()
        (' t="b"', "<f>ISNUMBER(1)</f><v>1</v>"),              # formula ISNUMBER(1)
        (' t="e"', "<f>NA()</f><v>#N/A</v>"),                  # error
        (' s="1"', "<v>45413</v>"),                            # date
        ("", f"<f>{whole}*1</f><v>{whole}</v>"),               # formula with its value
        ("", f"<f>{whole}*1</f>"),                             # formula without a value
        None,                                                  # empty
    ]


stand_rows = {1: ["STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"]}
for k in kinds(3, 2.5, -3):
    line = len(stand_rows) + 1
    stand_rows[line] = [100 + line, k, "d", 0.01]
for k in kinds("0.005", "0.0075", "-0.0075"):
    line = len(stand_rows) + 1
    stand_rows[line] = [100 + line, f"S{line}", "d", k]
plot_rows = {1: ["STAND"] + HEAD}
for k in kinds(3, 2.7, -3):
    line = len(plot_rows) + 1
    plot_rows[line] = [1, line, "ACRU", k]
for k in kinds(6, 4.5, -4.5):
    line = len(plot_rows) + 1
    plot_rows[line] = [1, line, "ACRU", 1, None, None, k]
for k in kinds(7, 2.5, -7):
    line = len(plot_rows) + 1
    plot_rows[line] = [2, k, "ACRU", line]
package("conversion.xlsx",
        [sheet(stand_rows), sheet(plot_rows), sheet({1: ["Symbol", "Name", "Latin", "Mnemonic", "Numeric"]}),
         sheet(settings(False))], CONVERSION_STYLES, shared)


# The database: NULL, INTEGER, REAL, TEXT and BLOB in each kind of column.
# The column's type decides what SQLite stores ('3' in an INTEGER column is
# stored as the integer 3; '3abc' stays a text).
def values(whole, decimal, negative):
    return ["NULL", f"{whole}", f"{decimal}", "1e-11", "1e15", f"{negative}", f"'{whole}'", f"'{whole}abc'",
            "'TRUE'", "X'01'"]


sql = ["CREATE TABLE [SETTINGS] ([Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , "
       "[Single stand]YESNO , [Plot size units]TEXT(255) );",
       "INSERT INTO [SETTINGS] VALUES ('1.1.0', 'script', '03/05/2024', 0, 'acres');",
       "CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) , "
       "[Mnemonic]TEXT(255) , [Numeric]INTEGER );",
       "CREATE TABLE [Stand] ([STAND]INTEGER , [Stand name]TEXT(255) , [Description]TEXT(255) , "
       "[Plot size (acres)]DOUBLE , [Plot count]INTEGER );",
       "CREATE TABLE [Plots] ([STAND]INTEGER , [PLOT]INTEGER , [Species]TEXT(255) , [Small seedling]INTEGER , "
       "[Medium seedling]INTEGER , [Large seedling]INTEGER , [Sprout DBHs]TEXT(255) );"]
line = 0
for v in values(3, 2.5, -3):
    line += 1
    sql.append(f"INSERT INTO [Stand] VALUES ({100 + line}, {v}, 'd', 0.01, NULL);")
for v in values(0.005, 0.0075, -0.0075):
    line += 1
    sql.append(f"INSERT INTO [Stand] VALUES ({100 + line}, 'S{line}', 'd', {v}, NULL);")
line = 0
for v in values(3, 2.7, -3):
    line += 1
    sql.append(f"INSERT INTO [Plots] VALUES (1, {line}, 'ACRU', {v}, NULL, NULL, NULL);")
for v in values(6, 4.5, -4.5):
    line += 1
    sql.append(f"INSERT INTO [Plots] VALUES (1, {line}, 'ACRU', 1, NULL, NULL, {v});")
for v in values(7, 2.5, -7):
    line += 1
    sql.append(f"INSERT INTO [Plots] VALUES (2, {v}, 'ACRU', {line}, NULL, NULL, NULL);")
db = Path("conversion.sqlite")
db.unlink(missing_ok=True)
subprocess.run(["sqlite3", str(db)], input="\n".join(sql) + "\n", text=True, check=True)

#!/usr/bin/env python3
"""Writes data-entry files as scripts and other programs write them, for the
import tests of labels, totals, yes-or-no values, other file kinds, rows
given twice and repeated headers: openpyxl (stand and plot labels that are
no numbers, rows of subtotals as a spreadsheet's Data > Subtotals makes
them, a repeated header row, a Stand sheet of several stands without a STAND
column, label columns under headers the import does not know), XlsxWriter
(an Excel table with its total row), pandas (rows appended twice; a row of
empty texts; a STAND column in a file of one stand) and the sqlite3 shell
(yes-or-no texts in SETTINGS; a database named .db; a header line imported
as a record). Needs python3-pandas, python3-xlsxwriter, python3-openpyxl and
sqlite3. Run it in this folder: python3 make_entered_files.py
"""

import sqlite3
import subprocess
import tempfile
from pathlib import Path

import openpyxl
import pandas as pd
import xlsxwriter

SETTINGS = [["TAVRO data-entry file", ""], ["Version", "1.1.0"], ["Created by", "script"],
            ["Creation date", "03/05/2024"], ["Single stand", "single"], ["Plot size units", "acres"]]
MULTIPLE = [row if row[0] != "Single stand" else ["Single stand", "multiple"] for row in SETTINGS]
STAND = [["Stand name", "North ridge"], ["Description", "cut 2023"], ["Plot size (acres)", 0.01]]
SPECIES = [["Symbol", "Name", "Scientific", "Mnemonic", "Numeric"]]
HEADERS = ["PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"]


def book(path, sheets):
    """An openpyxl workbook of the sheets (name, rows) in order."""
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for name, rows in sheets:
        ws = wb.create_sheet(name)
        for row in rows:
            ws.append(row)
    wb.save(path)
    return wb


def labels(path):
    """Stand and plot labels written as texts: stands 12A and 12B, plots
    P1, P2, P3 and a stand 12C only in Plots (each reads as 12 or 0)."""
    book(path, [
        ("Stand", [["STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"],
                   ["12A", "North ridge", "cut 2023", 0.01, None],
                   ["12B", "South slope", "cut 2023", 0.005, None]]),
        ("Plots", [["STAND"] + HEADERS,
                   ["12A", "P1", "ACRU", 4], ["12A", "P2", "QURU", 1], ["12A", "P3", "ACRU", 2],
                   ["12B", "P1", "QURU", 5], ["12C", 1, "ACRU", 1]]),
        ("SPECIES", SPECIES), ("SETTINGS", MULTIPLE)])


def subtotals(path):
    """Rows of subtotals under each plot and a grand total, labelled as a
    spreadsheet's Data > Subtotals labels them (English and German), their
    counts SUBTOTAL formulas without stored results (openpyxl stores none)."""
    book(path, [
        ("Stand", STAND),
        ("Plots", [HEADERS,
                   [1, "ACRU", 4, 2], [1, "QURU", 1, 0],
                   ["1 Result", None, "=SUBTOTAL(9,C2:C3)", "=SUBTOTAL(9,D2:D3)"],
                   [2, "ACRU", 3, 1],
                   ["2 Ergebnis", None, "=SUBTOTAL(9,C5:C5)", "=SUBTOTAL(9,D5:D5)"],
                   ["Grand Sum", None, "=SUBTOTAL(9,C2:C6)", "=SUBTOTAL(9,D2:D6)"]]),
        ("SPECIES", SPECIES), ("SETTINGS", SETTINGS)])


def table_total(path):
    """An Excel table with its total row ("Total" under PLOT, sums under the
    counts), as XlsxWriter writes one: formulas whose results are left to be
    calculated."""
    wb = xlsxwriter.Workbook(path)
    for name, rows in (("Stand", STAND), ("SPECIES", SPECIES), ("SETTINGS", SETTINGS)):
        ws = wb.add_worksheet(name)
        for r, row in enumerate(rows):
            ws.write_row(r, 0, row)
    ws = wb.add_worksheet("Plots")
    data = [[1, "ACRU", 4, 2, 0, "4.5"], [2, "QURU", 1, 0, 0, ""]]
    columns = [{"header": "PLOT", "total_string": "Total"}, {"header": "Species"}]
    columns += [{"header": h, "total_function": "sum"} for h in HEADERS[2:5]]
    columns += [{"header": "Sprout DBHs"}]
    ws.add_table(0, 0, len(data) + 1, len(HEADERS) - 1, {"data": data, "columns": columns, "total_row": True})
    wb.close()


def header_repeated(path):
    """The header row again between the rows, as where two tables were
    pasted one under the other."""
    book(path, [
        ("Stand", STAND),
        ("Plots", [HEADERS, [1, "ACRU", 4, 2], HEADERS, [2, "QURU", 1, 0]]),
        ("SPECIES", SPECIES), ("SETTINGS", SETTINGS)])


def stands_without_index(path):
    """Several stands, the Stand sheet without its STAND column."""
    book(path, [
        ("Stand", [["Stand name", "Description", "Plot size (acres)", "Plot count"],
                   ["North ridge", "cut 2023", 0.01, 2], ["South slope", "cut 2023", 0.005, 1],
                   ["East bench", "cut 2024", 0.01, 1]]),
        ("Plots", [["STAND"] + HEADERS, [1, 1, "ACRU", 4]]),
        ("SPECIES", SPECIES), ("SETTINGS", MULTIPLE)])


def unknown_label_headers(path):
    """Plots and Stand sheets whose label columns have headers the import
    does not know: STAND, PLOT and Species are read where the template has
    them (columns A, B, C)."""
    book(path, [
        ("Stand", [["Stand no.", "Stand name", "Description", "Plot size (acres)", "Plot count"],
                   [7, "North ridge", "cut 2023", 0.01, 2]]),
        ("Plots", [["Stand no.", "Plot no.", "Code", "Small seedling", "Medium seedling"],
                   [7, 1, "ACRU", 4, 2], [7, 2, "QURU", 1, 0]]),
        ("SPECIES", SPECIES), ("SETTINGS", MULTIPLE)])


def yes_no_book(path):
    """"Single stand" a boolean cell TRUE, as openpyxl writes Python's True."""
    settings = [row if row[0] != "Single stand" else ["Single stand", True] for row in SETTINGS]
    book(path, [("Stand", STAND), ("Plots", [HEADERS, [1, "ACRU", 4, 2]]), ("SPECIES", SPECIES),
                ("SETTINGS", settings)])


def pandas_doubled(path):
    """A script that appended its rows twice: pandas' concat of the same
    frame, a tally row given twice in plot 1."""
    plots = pd.DataFrame({"PLOT": [1, 2], "Species": ["ACRU", "QURU"], "Small seedling": [4, 1],
                          "Medium seedling": [2, 0]})
    with pd.ExcelWriter(path, engine="openpyxl") as w:
        pd.DataFrame(STAND).to_excel(w, sheet_name="Stand", header=False, index=False)
        pd.concat([plots, plots]).to_excel(w, sheet_name="Plots", index=False)
        pd.DataFrame(SPECIES[1:], columns=SPECIES[0]).to_excel(w, sheet_name="SPECIES", index=False)
        pd.DataFrame(SETTINGS).to_excel(w, sheet_name="SETTINGS", header=False, index=False)


def pandas_database(path, stand_rows, plot_rows, plot_columns=HEADERS, single=1):
    """pandas' to_sql of a file of one stand, appending each frame as given."""
    Path(path).unlink(missing_ok=True)
    con = sqlite3.connect(path)
    pd.DataFrame([["1.1.0", "pandas", "2024-03-05", single, "acres"]],
                 columns=["Version", "Created by", "Creation date", "Single stand", "Plot size units"]).to_sql(
        "SETTINGS", con, index=False)
    pd.DataFrame(columns=SPECIES[0]).to_sql("SPECIES", con, index=False)
    for rows in stand_rows:
        pd.DataFrame(rows, columns=["Stand name", "Description", "Plot size (acres)", "Plot count"]).to_sql(
            "Stand", con, index=False, if_exists="append")
    for rows in plot_rows:
        pd.DataFrame(rows, columns=plot_columns).to_sql("Plots", con, index=False, if_exists="append")
    con.close()


def shell(path, script):
    """A database made by the sqlite3 shell from the script."""
    Path(path).unlink(missing_ok=True)
    subprocess.run(["sqlite3", path], input=script, text=True, check=True)


SHELL_TABLES = """CREATE TABLE SETTINGS (Version TEXT, [Created by] TEXT, [Creation date] TEXT, [Single stand] TEXT,
  [Plot size units] TEXT);
INSERT INTO SETTINGS VALUES ('1.1.0', 'sqlite3 shell', '2024-03-05', '{single}', 'acres');
CREATE TABLE SPECIES (Symbol TEXT, Name TEXT, Scientific TEXT, Mnemonic TEXT, Numeric INTEGER);
CREATE TABLE Stand ({stand}[Stand name] TEXT, Description TEXT, [Plot size (acres)] REAL, [Plot count] INTEGER);
INSERT INTO Stand VALUES ({index}'North ridge', 'cut 2023', 0.01, NULL);
CREATE TABLE Plots ({stand}PLOT INTEGER, Species TEXT, [Small seedling] INTEGER, [Medium seedling] INTEGER,
  [Large seedling] INTEGER, [Sprout DBHs] TEXT);
INSERT INTO Plots VALUES ({index}1, 'ACRU', 4, 2, 0, '4.5');
"""


def shell_yes_no(path, single, multiple):
    """"Single stand" a text, as the sqlite3 shell stores what it is given."""
    shell(path, SHELL_TABLES.format(single=single, stand="STAND INTEGER, " if multiple else "",
                                    index="1, " if multiple else ""))


def shell_header_imported(path):
    """The sqlite3 shell's .import of a CSV file into a table that is there:
    its header line becomes a record."""
    with tempfile.TemporaryDirectory() as tmp:
        csv = Path(tmp) / "plots.csv"
        csv.write_text(",".join(HEADERS) + "\n2,QURU,1,0,7,\n")
        shell(path, SHELL_TABLES.format(single="1", stand="", index="") + f".mode csv\n.import {csv} Plots\n")


if __name__ == "__main__":
    labels("labels.xlsx")
    subtotals("subtotals.xlsx")
    table_total("table_total.xlsx")
    header_repeated("header_repeated.xlsx")
    stands_without_index("stands_without_index.xlsx")
    unknown_label_headers("unknown_label_headers.xlsx")
    yes_no_book("yes_no.xlsx")
    pandas_doubled("doubled.xlsx")
    pandas_database("doubled.sqlite", [[["North ridge", "cut 2023", 0.01, None]]] * 2,
                    [[[1, "ACRU", 4, 2, 0, "4.5"], [2, "QURU", 1, 0, 7, None]]] * 2)
    pandas_database("empty_texts.sqlite", [[["North ridge", "cut 2023", 0.01, None]]],
                    [[[1, "ACRU", 4, 2, 0, "4.5"], ["", "", "", "", "", ""]]])
    pandas_database("stand_column.sqlite", [[["North ridge", "cut 2023", 0.01, None]]],
                    [[[1, 1, "ACRU", 4, 2, 0, "4.5"]]], ["STAND"] + HEADERS)
    shell_yes_no("yes_true.sqlite", "TRUE", False)
    shell_yes_no("yes_lower.sqlite", "yes", False)
    shell_yes_no("no_word.sqlite", "No", True)
    shell_yes_no("yes_no_other.sqlite", "maybe", True)
    shell_yes_no("named.db", "1", False)
    shell_header_imported("header_imported.sqlite")

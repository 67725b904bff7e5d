#!/usr/bin/env python3
"""Writes data-entry files as other programs write them, for the import
tests: XlsxWriter (formulas stored unreckoned, the workbook asking to be
calculated on opening), LibreOffice (that workbook opened and saved again),
pandas (its row index in the first column, label columns in its own order,
text columns in a database, a STAND column in a file of one stand), openpyxl
(a title above the Plots headers, headers with blanks and in other case,
hidden rows, a row of totals; a title above the Stand headers of several
stands) and the sqlite3 shell (.import into new tables: every column TEXT;
column names with blanks and in other case). Needs
python3-pandas, python3-xlsxwriter, python3-openpyxl, sqlite3 and
libreoffice. Run it in this folder: python3 make_other_writers.py
"""

import shutil
import sqlite3
import subprocess
import tempfile
from pathlib import Path

import openpyxl
import pandas as pd
import xlsxwriter

SETTINGS = [["TAVRO data-entry file", ""], ["Version", "1.1.0"], ["Created by", "script"],
            ["Creation date", "03/05/2024"], ["Single stand", "single"], ["Plot size units", "acres"]]
STAND = [["Stand name", "North ridge"], ["Description", "cut 2023"], ["Plot size (acres)", 0.01]]
SPECIES = [["Symbol", "Name", "Scientific", "Mnemonic", "Numeric"]]
HEADERS = ["PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"]


def xlsxwriter_formulas(path):
    """Counts as formulas: XlsxWriter stores 0 as their result and sets
    fullCalcOnLoad, leaving the calculation to a spreadsheet program."""
    wb = xlsxwriter.Workbook(path)
    for name, rows in (("Stand", STAND), ("Plots", None), ("SPECIES", SPECIES), ("SETTINGS", SETTINGS)):
        ws = wb.add_worksheet(name)
        if rows is not None:
            for r, row in enumerate(rows):
                ws.write_row(r, 0, row)
            continue
        ws.write_row(0, 0, HEADERS)
        ws.write_row(1, 0, [1, "ACRU"])
        ws.write_formula(1, 2, "=1+2")
        ws.write_formula(1, 3, "=2*2")
        ws.write_row(2, 0, [2, "QURU", 5])
    wb.close()


def libreoffice_saved(source, path):
    """The XlsxWriter workbook opened in LibreOffice, every formula
    calculated, and saved (a profile of its own that recalculates on
    loading: by default it keeps the stored results)."""
    with tempfile.TemporaryDirectory() as out:
        user = Path(out) / "profile" / "user"
        user.mkdir(parents=True)
        (user / "registrymodifications.xcu").write_text(
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
            'xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            '<item oor:path="/org.openoffice.Office.Calc/Formula/Load">'
            '<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item></oor:items>\n')
        subprocess.run(["soffice", f"-env:UserInstallation=file://{Path(out) / 'profile'}", "--headless",
                        "--calc", "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out, str(source)],
                       check=True, capture_output=True)
        shutil.move(str(Path(out) / Path(source).name), path)


def pandas_index(path):
    """pandas' to_excel with its defaults: the row index in column A under an
    empty header; the data frame's columns in the order it has them."""
    plots = pd.DataFrame({"Species": ["ACRU", "QURU", "ACRU"], "PLOT": [1, 1, 2],
                          "Small seedling": [4, 1, 0], "Medium seedling": [2, 0, 3],
                          "Large seedling": [0, 0, 1], "Sprout DBHs": ["4.5", None, "2, 3"]})
    with pd.ExcelWriter(path, engine="openpyxl") as w:
        pd.DataFrame(STAND).to_excel(w, sheet_name="Stand", header=False, index=False)
        plots.to_excel(w, sheet_name="Plots")
        pd.DataFrame(SPECIES[1:], columns=SPECIES[0]).to_excel(w, sheet_name="SPECIES", index=False)
        pd.DataFrame(SETTINGS).to_excel(w, sheet_name="SETTINGS", header=False, index=False)


def openpyxl_layout(path):
    """A title and an empty row above the Plots headers, headers with a
    trailing blank and in other case, two hidden rows and a row of totals."""
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for name, rows in (("Stand", STAND), ("SPECIES", SPECIES), ("SETTINGS", SETTINGS)):
        ws = wb.create_sheet(name)
        for row in rows:
            ws.append(row)
    ws = wb.create_sheet("Plots", 1)
    ws.append(["Regeneration tally, North ridge"])
    ws.append([])
    ws.append(["Plot ", "species", "Small seedling ", "MEDIUM SEEDLING", "Large Seedling", "Sprout DBHs "])
    ws.append([1, "ACRU", 4, 2, 0, "4.5"])
    ws.append([2, "QURU", 1, 0, 0])
    ws.append([3, "ACRU", 2, 1, 1])
    ws.append([4, "ABBA", 3])
    ws.append([None, None, 10, 3, 1])
    ws.row_dimensions[6].hidden = True
    ws.row_dimensions[7].hidden = True
    wb.save(path)


def pandas_one_stand(path):
    """pandas' to_excel without its index: a tally kept with a STAND column,
    written to a file of one stand."""
    plots = pd.DataFrame({"STAND": [1, 1], "PLOT": [1, 2], "Species": ["ACRU", "QURU"], "Small seedling": [4, 1],
                          "Medium seedling": [2, 0]})
    with pd.ExcelWriter(path, engine="openpyxl") as w:
        pd.DataFrame(STAND).to_excel(w, sheet_name="Stand", header=False, index=False)
        plots.to_excel(w, sheet_name="Plots", index=False)
        pd.DataFrame(SPECIES[1:], columns=SPECIES[0]).to_excel(w, sheet_name="SPECIES", index=False)
        pd.DataFrame(SETTINGS).to_excel(w, sheet_name="SETTINGS", header=False, index=False)


def openpyxl_stands(path):
    """Several stands: a title and an empty row above the Stand headers,
    typed with blanks and in other case."""
    settings = [row if row[0] != "Single stand" else ["Single stand", "multiple"] for row in SETTINGS]
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    ws = wb.create_sheet("Stand")
    ws.append(["Stands cut in 2023"])
    ws.append([])
    ws.append(["Stand ", "stand name", "Description", "Plot size (acres) ", "PLOT COUNT"])
    ws.append([1, "North ridge", "cut 2023", 0.01, 2])
    ws.append([2, "South slope", "cut 2023", 0.005, 1])
    ws = wb.create_sheet("Plots")
    ws.append(["STAND"] + HEADERS)
    ws.append([1, 1, "ACRU", 4, 2])
    ws.append([1, 2, "QURU", 1])
    ws.append([2, 1, "ACRU", 0, 3])
    for name, rows in (("SPECIES", SPECIES), ("SETTINGS", settings)):
        ws = wb.create_sheet(name)
        for row in rows:
            ws.append(row)
    wb.save(path)


def shell_import(path, files):
    """The sqlite3 shell's .import of one CSV file per table (name: text) into
    tables it makes."""
    with tempfile.TemporaryDirectory() as tmp:
        commands = [".mode csv"]
        for table, text in files.items():
            csv = Path(tmp) / f"{table}.csv"
            csv.write_text(text)
            commands.append(f".import {csv} {table}")
        Path(path).unlink(missing_ok=True)
        subprocess.run(["sqlite3", path], input="\n".join(commands) + "\n", text=True, check=True)


def shell_headers(path):
    """The sqlite3 shell's .import of CSV files whose header lines name the
    columns with blanks and in other case, several stands."""
    shell_import(path, {
        "SETTINGS": "version,Created By,Creation date ,single stand,Plot Size Units\n"
                    "1.1.0,sqlite3 shell,2024-03-05,0,acres\n",
        "SPECIES": "Symbol,Name,Scientific,Mnemonic,Numeric\n",
        "Stand": "Stand ,stand name,Description ,plot size (acres),Plot count\n"
                 "1,North ridge,cut 2023,0.01,2\n2,South slope,cut 2023,0.005,1\n",
        "Plots": "stand,plot,Species ,Small seedling ,MEDIUM SEEDLING,large seedling,Sprout DBHs \n"
                 "1,1,ACRU,4,2,0,4.5\n1,2,QURU,1,,0,\n2,1,ACRU,0,3,1,\n",
    })


def shell_text(path):
    """The sqlite3 shell's .import of CSV files into tables it makes: every
    column TEXT, every value a text."""
    shell_import(path, {
        "SETTINGS": "Version,Created by,Creation date,Single stand,Plot size units\n"
                    "1.1.0,sqlite3 shell,2024-03-05,1,acres\n",
        "SPECIES": "Symbol,Name,Scientific,Mnemonic,Numeric\n",
        "Stand": "Stand name,Description,Plot size (acres),Plot count\nNorth ridge,cut 2023,0.01,3\n",
        "Plots": "PLOT,Species,Small seedling,Medium seedling,Large seedling,Sprout DBHs\n"
                 "1,ACRU,4,2,0,4.5\n2,QURU,1,,0,\n2,ACRU,1.500,0,1,\n",
    })


def pandas_text(path):
    """pandas' to_sql of text columns: the counts declared TEXT and stored as
    texts, the index as its own column."""
    Path(path).unlink(missing_ok=True)
    con = sqlite3.connect(path)
    pd.DataFrame([["1.1.0", "pandas", "2024-03-05", 1, "acres"]],
                 columns=["Version", "Created by", "Creation date", "Single stand", "Plot size units"]).to_sql(
        "SETTINGS", con, index=False)
    pd.DataFrame(columns=SPECIES[0]).to_sql("SPECIES", con, index=False)
    pd.DataFrame([["North ridge", "cut 2023", 0.01, 2]],
                 columns=["Stand name", "Description", "Plot size (acres)", "Plot count"]).to_sql(
        "Stand", con, index=False)
    pd.DataFrame([["1", "ACRU", "4", "2", "0", "4.5"], ["2", "QURU", "1", "0", "7", None]],
                 columns=HEADERS).to_sql("Plots", con)
    con.close()


if __name__ == "__main__":
    xlsxwriter_formulas("xlsxwriter_formulas.xlsx")
    libreoffice_saved("xlsxwriter_formulas.xlsx", "libreoffice_saved.xlsx")
    pandas_index("pandas_index.xlsx")
    openpyxl_layout("openpyxl_layout.xlsx")
    shell_text("shell_text.sqlite")
    pandas_text("pandas_text.sqlite")
    pandas_one_stand("pandas_one_stand.xlsx")
    openpyxl_stands("openpyxl_stands.xlsx")
    shell_headers("shell_headers.sqlite")

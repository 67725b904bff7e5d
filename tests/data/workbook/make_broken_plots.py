#!/usr/bin/env python3
# Writes broken-plots.xlsx: a stand data-entry workbook (Stand, Plots, SPECIES
# and SETTINGS sheets, inline strings) whose Plots sheet is cut off in the
# middle of a row, so its XML does not parse. Run from this folder.
import zipfile

def cell(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)

def row(n, values):
    cols = "ABCDEFG"
    return '<row r="%d">%s</row>' % (n, "".join(cell("%s%d" % (cols[i], n), v) for i, v in enumerate(values)))

def sheet(rows):
    body = "".join(row(i + 1, r) for i, r in enumerate(rows))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData>%s</sheetData></worksheet>' % body)

sheets = [
    ("Stand", sheet([["Stand name", "Ridge"], ["Description", "d"], ["Plot size (acres)", "0.01"]])),
    ("Plots", sheet([["PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"],
                     ["1", "ACRU", "2"]])[:-60]),  # cut off: no closing tags
    ("SPECIES", sheet([["Symbol", "Name", "Latin", "Mnemonic", "Numeric"]])),
    ("SETTINGS", sheet([["banner"], ["Version", "1.1.0"], ["Single stand", "single"],
                        ["Plot size units", "acres"]])),
]

ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
with zipfile.ZipFile("broken-plots.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?>'
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                         for i in range(len(sheets)))
               + '</Types>')
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?>'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/>'
               '</Relationships>' % ns)
    z.writestr("xl/workbook.xml",
               '<?xml version="1.0" encoding="UTF-8"?>'
               '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="%s"><sheets>' % ns
               + "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i + 1, i + 1)
                         for i, (name, _) in enumerate(sheets))
               + '</sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels",
               '<?xml version="1.0" encoding="UTF-8"?>'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               + "".join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, ns, i + 1)
                         for i in range(len(sheets)))
               + '</Relationships>')
    for i, (_, xml) in enumerate(sheets):
        z.writestr("xl/worksheets/sheet%d.xml" % (i + 1), xml)

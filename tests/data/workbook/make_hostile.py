# Makes the hostile workbook fixtures (python3 make_hostile.py [rows]):
#
# shared_stream.xlsx: a workbook of four worksheets whose zip entries all point
#   at one local header, so the four sheets share one compressed stream. The
#   stream inflates to a sheet of `rows` rows (20000: about 0.5 MB; the
#   figures in the commit were taken with 4500000, about 120 MB).
# shared_stream_padded.xlsx: the same with zeros before the central directory
#   that no entry claims, so the entries' sizes together stay within the file.
# encrypted_late_directory.xlsx: a compound file as an encrypted workbook is
#   stored, its directory in two sectors: the second, which names
#   "EncryptionInfo" and "EncryptedPackage", lies past the first megabyte.
import struct
import sys
import zipfile
import zlib

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
out = sys.argv[2] if len(sys.argv) > 2 else 'shared_stream.xlsx'

NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'


def shared_stream(out, pad=0):
    sheets = ''.join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i) for i in range(1, 5))
    rels = ''.join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
                   % (i, REL, i) for i in range(1, 5))
    # Mostly one row again and again, now and then another value: it
    # compresses a few hundred times, as a large sheet may.
    seed = 1
    cells = []
    for r in range(rows):
        seed = (seed * 1103515245 + 12345) % 2147483648
        cells.append('<row><c><v>%d</v></c></row>' % (seed % 1000 if r % 40 == 0 else 1))
    body = ''.join(cells)
    parts = [
        ('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                                'package/2006/content-types"/>'),
        ('_rels/.rels', '<?xml version="1.0"?><Relationships xmlns="%s"><Relationship Id="rId1" '
                        'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (PKG, REL)),
        ('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets>'
                            '</workbook>' % (NS, REL, sheets)),
        ('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="%s">%s</Relationships>'
                                       % (PKG, rels)),
        ('xl/worksheets/sheet1.xml', '<?xml version="1.0"?><worksheet xmlns="%s"><sheetData>%s</sheetData>'
                                     '</worksheet>' % (NS, body)),
    ]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, text in parts:
            z.writestr(name, text)
    data = bytearray(open(out, 'rb').read())
    # The central directory: copy sheet1's record three times under the names
    # of the other sheets, keeping its local header offset.
    eocd = data.rfind(b'PK\x05\x06')
    count, size, start = struct.unpack_from('<HII', data, eocd + 10)
    central = bytes(data[start:start + size])
    records, p = [], 0
    while p < len(central):
        n, m, k = struct.unpack_from('<HHH', central, p + 28)
        records.append(central[p:p + 46 + n + m + k])
        p += 46 + n + m + k
    sheet = next(r for r in records if r[46:46 + struct.unpack_from('<H', r, 28)[0]] == b'xl/worksheets/sheet1.xml')
    for i in range(2, 5):
        name = b'xl/worksheets/sheet%d.xml' % i
        rec = bytearray(sheet[:46]) + name + sheet[46 + len(name):]
        records.append(bytes(rec))
    central = b''.join(records)
    packed = struct.unpack_from('<I', sheet, 20)[0]
    padding = bytes(3 * packed + 1024) if pad else b''
    tail = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, len(records), len(records), len(central),
                       start + len(padding), 0)
    open(out, 'wb').write(bytes(data[:start]) + padding + central + tail)


def encrypted_late_directory():
    sector = 512
    filler = 2200                     # sectors of package data: past 1 MB
    first_dir, last_dir = 1, 2 + filler
    total = last_dir + 1
    fat_sectors = (total + 127) // 128
    # Sectors: the allocation table first, then the directory's first sector,
    # the package data and the directory's second sector.
    first_dir += fat_sectors - 1
    last_dir += fat_sectors - 1
    total += fat_sectors - 1
    fat = [0xFFFFFFFF] * (fat_sectors * 128)
    for i in range(fat_sectors):
        fat[i] = 0xFFFFFFFD
    fat[first_dir] = last_dir
    fat[last_dir] = 0xFFFFFFFE
    for i in range(first_dir + 1, last_dir):
        fat[i] = i + 1 if i + 1 < last_dir else 0xFFFFFFFE

    def entry(name, kind):
        raw = name.encode('utf-16-le') + b'\0\0'
        return raw.ljust(64, b'\0') + struct.pack('<HBB', len(raw), kind, 1) + b'\xff' * 12 + b'\0' * 48

    dir1 = b''.join([entry('Root Entry', 5), entry('\x06DataSpaces', 1), entry('Version', 2),
                     entry('DataSpaceMap', 2)])
    dir2 = b''.join([entry('EncryptionInfo', 2), entry('EncryptedPackage', 2), entry('', 0), entry('', 0)])
    header = bytearray(512)
    header[0:8] = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'
    struct.pack_into('<HHHH', header, 0x18, 0x3E, 3, 0xFFFE, 9)
    struct.pack_into('<H', header, 0x20, 6)
    struct.pack_into('<II', header, 0x2C, fat_sectors, first_dir)
    struct.pack_into('<III', header, 0x38, 4096, 0xFFFFFFFE, 0)
    struct.pack_into('<II', header, 0x44, 0xFFFFFFFE, 0)
    difat = list(range(fat_sectors)) + [0xFFFFFFFF] * (109 - fat_sectors)
    struct.pack_into('<109I', header, 0x4C, *difat)
    body = struct.pack('<%dI' % len(fat), *fat)
    body += dir1
    body += bytes(sector * (last_dir - first_dir - 1))
    body += dir2
    with open('encrypted_late_directory.xlsx', 'wb') as f:
        f.write(bytes(header) + body)


shared_stream(out)
if len(sys.argv) <= 1:
    shared_stream('shared_stream_padded.xlsx', pad=1)
    encrypted_late_directory()

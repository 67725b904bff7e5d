# Makes utf16_nonlatin.xml: a stand file in 16-bit text (little-endian, with
# a byte-order mark) whose name holds letters that no 8-bit code page here has.
text = ('<TAVRO_STAND_DEFINITION name="\u0141\u0105ka \u03a9">\r\n'
        '<TAVRO_PLOT id="W"><TAVRO_SPECIES code="ACRU" m="4"/></TAVRO_PLOT>\r\n'
        '</TAVRO_STAND_DEFINITION>\r\n')
with open('utf16_nonlatin.xml', 'wb') as f:
    f.write(b'\xff\xfe' + text.encode('utf-16-le'))

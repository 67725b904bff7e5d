#include "platform/xlsx/XlsxReader.h"

#include "platform/xlsx/XlsxNumber.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <charconv>

namespace {

// Part names inside the archive: "/xl/a/../b.xml" -> "xl/b.xml".
QString normalisePart(const QString& path)
{
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (piece != u".") {
            out.append(piece);
        }
    }
    return out.join(u'/');
}

QString partFolder(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString resolveTarget(const QString& sourcePart, const QString& target)
{
    if (target.startsWith(u'/'))
        return normalisePart(target);
    return normalisePart(partFolder(sourcePart) + target);
}

QString relsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship
{
    QString id;
    QString type;
    QString target;   // resolved part name
};

QList<Relationship> parseRelationships(const QByteArray& xml, const QString& sourcePart)
{
    QList<Relationship> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External")
            continue;
        rels.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                     resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString())});
    }
    return rels;
}

// Strings keep control characters as "_xHHHH_".
QString decodeEscapes(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// The text of <si> or <is>: plain <t>, or the <t> of every run <r>; phonetic
// runs <rPh> are not part of the text. The reader stands on the opening tag.
QString readStringItem(QXmlStreamReader& r)
{
    QString text;
    int depth = 1;
    int skipDepth = 0;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (skipDepth == 0 && (r.name() == u"rPh" || r.name() == u"phoneticPr"))
                skipDepth = depth;
            else if (skipDepth == 0 && r.name() == u"t") {
                text += r.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (r.isEndElement()) {
            if (depth == skipDepth)
                skipDepth = 0;
            --depth;
        }
    }
    return decodeEscapes(text);
}

QString xmlFault(const QXmlStreamReader& r)
{
    return QStringLiteral("%1 (line %2)").arg(r.errorString()).arg(r.lineNumber());
}

}  // namespace

struct CXlsxReader::Archive
{
    zip_t* zip = nullptr;
    QByteArray bytes;   // OpenData keeps the archive's bytes alive here

    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

CXlsxReader::CXlsxReader(const XlsxLimits& limits) : m_limits(limits) {}

CXlsxReader::~CXlsxReader() = default;

bool CXlsxReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

void CXlsxReader::Close()
{
    m_zip.reset();
    m_sheets.clear();
    m_sharedStringsPart.clear();
    m_sharedStrings.clear();
    m_sharedStringsLoaded = false;
    m_bytesRead = 0;
}

bool CXlsxReader::Open(const QString& path)
{
    Close();
    m_error.clear();
    if (!QFile::exists(path))
        return fail(QStringLiteral("The file '%1' does not exist.").arg(path));
    auto archive = std::make_unique<Archive>();
    int code = 0;
    archive->zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive->zip) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return fail(QStringLiteral("'%1' is not a workbook: %2.").arg(path, why));
    }
    m_zip = std::move(archive);
    return readSheetList();
}

bool CXlsxReader::OpenData(const QByteArray& bytes)
{
    Close();
    m_error.clear();
    auto archive = std::make_unique<Archive>();
    archive->bytes = bytes;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(archive->bytes.constData(),
                                                 zip_uint64_t(archive->bytes.size()), 0, &err);
    if (src)
        archive->zip = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!archive->zip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        return fail(QStringLiteral("The data are not a workbook: %1.").arg(why));
    }
    zip_error_fini(&err);
    m_zip = std::move(archive);
    return readSheetList();
}

bool CXlsxReader::readPart(const QString& name, QByteArray* bytes, bool required)
{
    bytes->clear();
    zip_t* z = m_zip->zip;
    const QByteArray key = name.toUtf8();
    zip_int64_t index = zip_name_locate(z, key.constData(), 0);
    if (index < 0)
        index = zip_name_locate(z, key.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return required ? fail(QStringLiteral("The workbook has no part '%1'.").arg(name)) : false;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || !(st.valid & ZIP_STAT_COMP_SIZE))
        return fail(QStringLiteral("The workbook part '%1' cannot be read.").arg(name));
    const qint64 size = qint64(st.size);
    const qint64 packed = qint64(st.comp_size);
    if (st.size > zip_uint64_t(m_limits.maxPartSize) || size + m_bytesRead > m_limits.maxTotalSize)
        return fail(QStringLiteral("The workbook part '%1' is too large.").arg(name));
    if (size > m_limits.ratioFloor && (packed <= 0 || size / packed > m_limits.maxRatio))
        return fail(QStringLiteral("The workbook part '%1' is compressed beyond any real workbook.")
                        .arg(name));

    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f)
        return fail(QStringLiteral("The workbook part '%1' cannot be read: %2.")
                        .arg(name, QString::fromUtf8(zip_strerror(z))));
    // Read at most the stated size and one byte more: an entry that holds
    // more than it states is damaged.
    bytes->resize(qsizetype(size) + 1);
    qint64 got = 0;
    while (got <= size) {
        const zip_int64_t n = zip_fread(f, bytes->data() + got, zip_uint64_t(size + 1 - got));
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            bytes->clear();
            return fail(QStringLiteral("The workbook part '%1' is damaged: %2.").arg(name, why));
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(f);
    if (got != size) {
        bytes->clear();
        return fail(QStringLiteral("The workbook part '%1' is damaged.").arg(name));
    }
    bytes->resize(qsizetype(size));
    m_bytesRead += size;
    return true;
}

bool CXlsxReader::readSheetList()
{
    const zip_int64_t entries = zip_get_num_entries(m_zip->zip, 0);
    if (entries < 0 || entries > m_limits.maxEntries)
        return fail(QStringLiteral("The workbook holds too many parts."));

    // The package's relationships name the workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray xml;
    if (readPart(QStringLiteral("_rels/.rels"), &xml, false)) {
        for (const Relationship& rel : parseRelationships(xml, QString())) {
            if (rel.type.endsWith(u"/officeDocument")) {
                workbookPart = rel.target;
                break;
            }
        }
    } else if (!m_error.isEmpty()) {
        return false;
    }

    QList<Relationship> rels;
    if (readPart(relsPartOf(workbookPart), &xml, false))
        rels = parseRelationships(xml, workbookPart);
    else if (!m_error.isEmpty())
        return false;
    for (const Relationship& rel : rels) {
        if (rel.type.endsWith(u"/sharedStrings"))
            m_sharedStringsPart = rel.target;
    }

    if (!readPart(workbookPart, &xml, true))
        return false;
    QXmlStreamReader r(xml);
    bool inSheets = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"sheets") {
            inSheets = true;
        } else if (r.isEndElement() && r.name() == u"sheets") {
            inSheets = false;
        } else if (inSheets && r.isStartElement() && r.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute& a : r.attributes()) {
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            }
            Sheet sheet{r.attributes().value(QLatin1String("name")).toString(), QString(), false};
            for (const Relationship& rel : rels) {
                if (rel.id == id) {
                    sheet.part = rel.target;
                    sheet.worksheet = rel.type.endsWith(u"/worksheet");
                    break;
                }
            }
            m_sheets.append(sheet);
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("The workbook part '%1' is damaged: %2.").arg(workbookPart, xmlFault(r)));
    return true;
}

QStringList CXlsxReader::WorksheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets) {
        if (s.worksheet)
            names.append(s.name);
    }
    return names;
}

bool CXlsxReader::loadSharedStrings()
{
    if (m_sharedStringsLoaded)
        return true;
    m_sharedStringsLoaded = true;
    if (m_sharedStringsPart.isEmpty())
        return true;
    QByteArray xml;
    if (!readPart(m_sharedStringsPart, &xml, true))
        return false;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si")
            m_sharedStrings.append(readStringItem(r));
    }
    if (r.hasError())
        return fail(QStringLiteral("The workbook part '%1' is damaged: %2.")
                        .arg(m_sharedStringsPart, xmlFault(r)));
    return true;
}

bool CXlsxReader::ParseCellReference(QStringView ref, int* row, int* column)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && i < 3) {
        const char16_t c = ref[i].unicode();
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        ++i;
    }
    if (i == 0 || col > 16384 || i == ref.size() || i + 7 < ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + (c - '0');
    }
    if (r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

bool CXlsxReader::ReadWorksheet(const QString& name, int rows, int columns,
                                const std::function<void(int, int, const QString&)>& cell)
{
    m_error.clear();
    if (!m_zip)
        return fail(QStringLiteral("No workbook is open."));
    const Sheet* sheet = nullptr;
    for (const Sheet& s : m_sheets) {
        if (s.worksheet && s.name == name) {
            sheet = &s;
            break;
        }
    }
    if (!sheet)
        return fail(QStringLiteral("The workbook has no worksheet '%1'.").arg(name));
    if (!loadSharedStrings())
        return false;
    QByteArray xml;
    if (!readPart(sheet->part, &xml, true))
        return false;

    QXmlStreamReader r(xml);
    int row = -1;
    int nextColumn = 0;
    bool inData = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) {
            if (r.isEndElement() && r.name() == u"sheetData")
                inData = false;
            continue;
        }
        const QStringView tag = r.name();
        if (tag == u"sheetData") {
            inData = true;
        } else if (inData && tag == u"row") {
            bool ok = false;
            const int n = r.attributes().value(QLatin1String("r")).toInt(&ok);
            row = (ok && n >= 1 && n <= 1048576) ? n - 1 : row + 1;
            nextColumn = 0;
        } else if (inData && tag == u"c") {
            const QXmlStreamAttributes a = r.attributes();
            int cellRow = row < 0 ? 0 : row;
            int col = nextColumn;
            int refRow = 0;
            int refCol = 0;
            if (ParseCellReference(a.value(QLatin1String("r")), &refRow, &refCol)) {
                cellRow = refRow;
                col = refCol;
            }
            nextColumn = col + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            bool hasValue = false;
            QString inlineText;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == u"c")
                    break;
                if (!r.isStartElement())
                    continue;
                if (r.name() == u"v") {
                    value = r.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (r.name() == u"is") {
                    inlineText = readStringItem(r);
                } else {
                    r.skipCurrentElement();
                }
            }
            if (cellRow >= rows || col >= columns)
                continue;
            QString text;
            if (type == u"inlineStr") {
                text = inlineText;
            } else if (!hasValue) {
                continue;
            } else if (type == u"s") {
                bool ok = false;
                const qsizetype index = value.trimmed().toLongLong(&ok);
                if (ok && index >= 0 && index < m_sharedStrings.size())
                    text = m_sharedStrings.at(index);
            } else if (type == u"str") {
                text = decodeEscapes(value);
            } else if (type == u"b") {
                text = value.trimmed() == u"0" ? QStringLiteral("0") : QStringLiteral("-1");
            } else if (type == u"e" || type == u"d") {
                text = value;
            } else {
                const QByteArray latin = value.trimmed().toLatin1();
                double number = 0;
                const auto res = std::from_chars(latin.constData(), latin.constData() + latin.size(), number);
                text = (res.ec == std::errc() && res.ptr == latin.constData() + latin.size()
                        && !latin.isEmpty())
                           ? WorkbookNumberText(number)
                           : value;
                if (text.isEmpty())
                    text = value;
            }
            if (!text.isEmpty())
                cell(cellRow, col, text);
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("The worksheet '%1' is damaged: %2.").arg(name, xmlFault(r)));
    return true;
}

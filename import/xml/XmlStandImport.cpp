#include "import/xml/XmlStandImport.h"

#include "model/RecordBudget.h"
#include "import/xml/XmlNode.h"
#include "model/CellValue.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/NumericCode.h"
#include "platform/TextUtil.h"

#include <QScopeGuard>

namespace {

const QByteArray kStandElement = QByteArrayLiteral("TAVRO_STAND_DEFINITION");

// What the reader takes from the file: the stand, its plots and their tally
// rows, and these attributes of them.
enum Wanted { kName, kId, kCode, kSmall, kMedium, kLarge, kStumps, kDbhList };
const QList<QByteArray>& wantedPath()
{
    static const QList<QByteArray> path = {kStandElement, QByteArrayLiteral("TAVRO_PLOT"),
                                           QByteArrayLiteral("TAVRO_SPECIES")};
    return path;
}
const QList<QByteArray>& wantedAttributes()
{
    static const QList<QByteArray> names = {"name", "id", "code", "s", "m", "l", "sp", "dbhlist"};
    return names;
}

// A stand holds at most this many plots: each takes far more memory than
// the shortest plot element of a file.
constexpr int kMaxPlots = 100000;
// Warnings of one kind kept for the message; the rest are counted.
constexpr int kWarningsPerKind = 100;

const QByteArray* value(const CXmlOutline& o, int node, Wanted which, QByteArray* buffer)
{
    qsizetype length = 0;
    const char* v = o.Value(node, which, &length);
    if (!v)
        return nullptr;
    *buffer = QByteArray(v, length);
    return buffer;
}

QString attribute(const CXmlOutline& o, int node, Wanted which)
{
    QByteArray b;
    const QByteArray* v = value(o, node, which, &b);
    return v ? XmlToString(*v) : QString();
}

// Warnings in the order found, at most kWarningsPerKind of each kind.
class Warnings
{
public:
    // The kinds of warning; a value that is not plain counts by its column kind.
    enum Kind { kCodeSet, kNoSpecies, kShortList, kValue };

    explicit Warnings(ReadProblemList* out) : m_out(out) {}
    void add(int kind, const QString& text, int line)
    {
        if (m_count[kind]++ < kWarningsPerKind)
            m_out->append(text, QString(), line);
        else
            ++m_dropped;
    }
    // Warns of a value that is not plain, read as taken.
    void addValue(const QString& place, const char* attribute, ValueKind kind, const CellValue& taken,
                  int line)
    {
        add(kValue + int(kind),
            ValueWarning(place, QString::fromLatin1(attribute), kind, taken), line);
    }
    void finish()
    {
        if (m_dropped > 0)
            m_out->append(QStringLiteral("plus %1 more warnings").arg(m_dropped));
    }

private:
    ReadProblemList* m_out;
    int m_count[kValue + int(ValueKind::Text) + 1] = {};
    long long m_dropped = 0;
};

// Where a tally row's value is: its plot.
QString plotPlace(const TAVRO3_PlotStruct* plot)
{
    return QStringLiteral("Plot '") + plot->name + QStringLiteral("': ");
}

// A whole-number attribute through the one conversion, read as written (a
// count is stored without repair); a value that is not plain is warned of.
int intAttribute(const CXmlOutline& o, int node, Wanted which, const TAVRO3_PlotStruct* plot,
                 Warnings* warnings, int line)
{
    QByteArray b;
    const QByteArray* bytes = value(o, node, which, &b);
    if (!bytes)
        return 0;
    const CellValue v = ReadValueAsWritten(ValueKind::Count, DecodeAnsi(*bytes));
    if (!v.Plain())
        warnings->addValue(plotPlace(plot), wantedAttributes()[which].constData(), ValueKind::Count, v, line);
    return v.Int();
}

// One stump diameter through the one conversion, read as written; a piece
// that is not plain is warned of.
double readDiameter(QStringView piece, const TAVRO3_PlotStruct* plot, Warnings* warnings, int line)
{
    const CellValue v = ReadValueAsWritten(ValueKind::DiameterList, piece);
    if (!v.Plain())
        warnings->addValue(plotPlace(plot), "dbhlist", ValueKind::DiameterList, v, line);
    return v.number;
}

// Appends the numbers of an apostrophe-separated list as SplitFields (trimmed,
// unquoted) gives them, without a list of pieces.
void appendNumbers(QStringView text, DoubleList* out, const TAVRO3_PlotStruct* plot, Warnings* warnings,
                   int line)
{
    // Room for every piece at once: a long list grows no spare capacity.
    size_t pieces = 1;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\'')
            ++pieces;
    }
    out->reserve(out->size() + pieces);
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            if (text[i] == u'"')
                inQuotes = !inQuotes;
            if (inQuotes || text[i] != u'\'')
                continue;
        }
        QStringView piece = text.mid(start, i - start).trimmed();
        if (piece.size() >= 2 && piece.startsWith(u'"') && piece.endsWith(u'"'))
            piece = piece.mid(1, piece.size() - 2);
        out->push_back(readDiameter(piece, plot, warnings, line));
        start = i + 1;
    }
}

// At most 255 bytes of the stand name, not ending in part of a character.
QString standName(QByteArray value)
{
    if (value.size() > 255) {
        value.truncate(255);
        if (CXmlNode::Settings().encoding == XmlEncodingUtf8) {
            qsizetype end = value.size();
            while (end > 0 && (static_cast<unsigned char>(value[end - 1]) & 0xC0) == 0x80)
                --end;
            if (end > 0 && static_cast<unsigned char>(value[end - 1]) >= 0xC0)
                --end;
            if (QByteArray(value.first(end)).isValidUtf8() && !value.isValidUtf8())
                value.truncate(end);
        }
    }
    return XmlToString(value);
}

TAVRO3_SpeciesStruct* speciesByCommonName(const CTAVRO3DataStructs* data, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (const auto& s : data->speciesList)
        if (s->commonName.compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

QString parseErrorText(const QString& path, const XmlParseResult& r)
{
    QString text = QStringLiteral("XML Parsing error inside file '") + path +
                   QStringLiteral("'.\n") + QString::fromLatin1(CXmlNode::GetErrorText(r.error)) +
                   QStringLiteral("\nAt line ") + QString::number(r.line) +
                   QStringLiteral(", column ") + QString::number(r.column) + QStringLiteral(".\n");
    if (r.error == 11)
        text += QStringLiteral("First Tag should be '") + QString::fromLatin1(kStandElement) +
                QStringLiteral("'.\n");
    return text;
}

// Reads the stand element's plots into stand; false on an error.
bool readPlots(const CXmlOutline& o, TAVRO3_StandStruct* stand, RecordBudget* budget,
               XmlStandImportResult* r)
{
    using D = CTAVRO3DataStructs;
    CTAVRO3DataStructs* data = stand->owner;
    const std::vector<CXmlOutline::Node>& nodes = o.Nodes();
    const int top = o.Top();
    qsizetype plots = 0;
    for (size_t i = size_t(top) + 1; i < nodes.size(); ++i)
        if (nodes[i].parent == top)
            ++plots;
    if (plots > kMaxPlots) {
        r->errors.append(QStringLiteral("The file holds more than %1 plots in one stand, more "
                                        "than can be imported- nothing was imported.")
                             .arg(kMaxPlots));
        return false;
    }
    stand->plots.reserve(size_t(plots));
    Warnings warnings(&r->warnings);
    TAVRO3_PlotStruct* plot = nullptr;
    int plotNode = -1;
    for (size_t i = size_t(top) + 1; i < nodes.size(); ++i) {
        const int node = int(i);
        if (nodes[i].parent == top) {
            plot = D::NewPlot(stand);
            plotNode = node;
            QByteArray b;
            if (const QByteArray* id = value(o, node, kId, &b))
                plot->name = XmlToString(*id);
            continue;
        }
        if (!plot || nodes[i].parent != plotNode)
            continue;
        const QString code = attribute(o, node, kCode);
        const QString name = attribute(o, node, kName);
        TAVRO3_SpeciesStruct* species = D::FindSpecies(data, code);
        if (!species) {
            species = speciesByCommonName(data, name);
            // Found by its name: the file's code becomes its code (an empty
            // code is none, and sets none).
            if (species && !code.isEmpty()) {
                if (IsNumericCode(code)) {
                    // Too many digits for a code keep the saturated reading.
                    const CellValue v = ReadValueAsWritten(ValueKind::Index, code);
                    if (!v.Plain())
                        warnings.addValue(plotPlace(plot), "code", ValueKind::Index, v, nodes[i].line);
                    D::SetNumericCode(species, v.Int());
                }
                else
                    D::SetMnemonic(species, code);
                warnings.add(Warnings::kCodeSet, QStringLiteral("setting '") + code +
                                    QStringLiteral("' as code for ") + name,
                             nodes[i].line);
            }
        }
        if (!species) {
            warnings.add(Warnings::kNoSpecies, QStringLiteral("could not find species code '") + code +
                                QStringLiteral("' (") + name + QStringLiteral(") in plot ") +
                                plot->name,
                         nodes[i].line);
            continue;
        }
        TAVRO3_ObsStruct* obs = D::NewObservation(plot);
        obs->species = species;
        const int line = nodes[i].line;
        obs->smSeed = intAttribute(o, node, kSmall, plot, &warnings, line);
        obs->mdSeed = intAttribute(o, node, kMedium, plot, &warnings, line);
        obs->lgSeed = intAttribute(o, node, kLarge, plot, &warnings, line);
        const int stumps = intAttribute(o, node, kStumps, plot, &warnings, line);
        if (stumps < 1)
            continue;
        if (!budget->Take(stumps)) {
            QByteArray b;
            r->errors.append(RecordBudget::TooLargeText(QStringLiteral("sp"), QStringLiteral("plot ") + plot->name,
                                                        LeadingIntText(*value(o, node, kStumps, &b))),
                             QString(), nodes[i].line);
            return false;
        }
        appendNumbers(attribute(o, node, kDbhList), &obs->dbhList, plot, &warnings, line);
        const qsizetype have = qsizetype(obs->dbhList.size());
        if (have < stumps) {
            warnings.add(Warnings::kShortList, QStringLiteral("DBH list for stump sprouts should have ") +
                                FormatInt(QStringLiteral("%d"), stumps) +
                                QStringLiteral(" values, but only has ") +
                                FormatInt(QStringLiteral("%d"), int(have)) +
                                QStringLiteral("- filling with zeros."),
                         nodes[i].line);
            obs->dbhList.resize(size_t(stumps), 0.0);
        }
    }
    warnings.finish();
    return true;
}

}  // namespace

namespace {

// Parses the file's bytes and, once bytes are no longer needed (release
// frees them when given), reads the stand.
XmlStandImportResult importBytes(CTAVRO3DataStructs* data, QByteArrayView bytes,
                                 QByteArray* release, const QString& path)
{
    XmlStandImportResult r;
    if (!data) {
        r.errors.append(QStringLiteral("No data object"));
        return r;
    }
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);

    // The encoding holds for this file alone: without a guess it is UTF-8,
    // and the parser's own setting is given back afterwards.
    const int previous = CXmlNode::Settings().encoding;
    const auto restore = qScopeGuard([previous] { CXmlNode::SetEncoding(previous); });
    const int guess = CXmlNode::GuessEncoding(bytes.first(std::min<qsizetype>(bytes.size(), 200)));
    CXmlNode::SetEncoding(guess >= 1 && guess <= 6 ? guess : int(XmlEncodingUtf8));

    XmlParseResult parse;
    const CXmlOutline outline =
        CXmlOutline::Parse(bytes, wantedPath(), wantedAttributes(), &parse);
    RecordBudget budget(bytes.size());
    if (release)
        *release = QByteArray();
    bool ok = parse.error == 0;
    if (!ok) {
        r.parseError = true;
        r.AddError(parseErrorText(path, parse), path, parse.line);
    } else {
        // A name written without a value keeps the new stand's own name.
        QByteArray b;
        if (const QByteArray* name = value(outline, outline.Top(), kName, &b))
            stand->name = standName(*name);
        ok = readPlots(outline, stand, &budget, &r);
    }
    if (!ok) {
        CTAVRO3DataStructs::DeleteStand(stand, true);
    }
    r.SetFile(path);
    return r;
}

}  // namespace

XmlStandImportResult ImportXmlStandBytes(CTAVRO3DataStructs* data, QByteArrayView bytes,
                                         const QString& path)
{
    return importBytes(data, bytes, nullptr, path);
}

XmlStandImportResult ImportXmlStand(CTAVRO3DataStructs* data, const QString& path)
{
    QByteArray bytes;
    QString why;
    if (data && !ReadFileBytes(path, kMaxImportFileSize, &bytes, &why)) {
        // The parser's "file not found", in the parse error box, and why.
        XmlStandImportResult r;
        XmlParseResult parse;
        parse.error = 10;
        r.parseError = true;
        r.AddError(CannotReadText(parseErrorText(path, parse).chopped(1), path, why) + u'\n', path);
        return r;
    }
    return importBytes(data, bytes, &bytes, path);
}

#include "import/xml/XmlStandImport.h"

#include "import/RecordBudget.h"
#include "import/xml/XmlNode.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <QFile>

namespace {

const QByteArray kStandElement = QByteArrayLiteral("TAVRO_STAND_DEFINITION");

QString attribute(const CXmlNode& node, const char* name)
{
    const QByteArray* v = node.FindAttribute(name);
    return v ? XmlToString(*v) : QString();
}

int intAttribute(const CXmlNode& node, const char* name)
{
    const QByteArray* v = node.FindAttribute(name);
    return v ? ReadLeadingInt(DecodeAnsi(*v)) : 0;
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

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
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
bool readPlots(const CXmlNode& top, TAVRO3_StandStruct* stand, RecordBudget* budget,
               XmlStandImportResult* r)
{
    using D = CTAVRO3DataStructs;
    CTAVRO3DataStructs* data = stand->owner;
    for (const CXmlNode& plotNode : top.ChildNodes("TAVRO_PLOT")) {
        TAVRO3_PlotStruct* plot = D::NewPlot(stand);
        if (const QByteArray* id = plotNode.FindAttribute("id"))
            plot->name = XmlToString(*id);
        for (const CXmlNode& sp : plotNode.ChildNodes("TAVRO_SPECIES")) {
            const QString code = attribute(sp, "code");
            const QString name = attribute(sp, "name");
            TAVRO3_SpeciesStruct* species = D::FindSpecies(data, code);
            if (!species) {
                species = speciesByCommonName(data, name);
                if (species) {
                    if (allDigits(code))
                        D::SetNumericCode(species, ReadLeadingInt(code));
                    else
                        D::SetMnemonic(species, code);
                    r->warnings.append(QStringLiteral("setting '") + code +
                                       QStringLiteral("' as code for ") + name);
                }
            }
            if (!species) {
                r->warnings.append(QStringLiteral("could not find species code '") + code +
                                   QStringLiteral("' (") + name + QStringLiteral(") in plot ") +
                                   plot->name);
                continue;
            }
            TAVRO3_ObsStruct* obs = D::NewObservation(plot);
            obs->species = species;
            obs->smSeed = intAttribute(sp, "s");
            obs->mdSeed = intAttribute(sp, "m");
            obs->lgSeed = intAttribute(sp, "l");
            const int stumps = intAttribute(sp, "sp");
            if (stumps < 1)
                continue;
            if (!budget->Take(stumps)) {
                r->errors.append(RecordBudget::TooLargeText(
                    QStringLiteral("sp"), QStringLiteral("plot ") + plot->name, stumps));
                return false;
            }
            QStringList pieces;
            SplitFields(attribute(sp, "dbhlist"), QStringLiteral("'"), true, true, &pieces);
            for (const QString& p : pieces)
                obs->dbhList.push_back(ReadDecimal(p));
            const qsizetype have = qsizetype(obs->dbhList.size());
            if (have < stumps) {
                r->warnings.append(
                    QStringLiteral("DBH list for stump sprouts should have ") +
                    FormatInt(QStringLiteral("%d"), stumps) +
                    QStringLiteral(" values, but only has ") +
                    FormatInt(QStringLiteral("%d"), int(have)) +
                    QStringLiteral("- filling with zeros."));
                obs->dbhList.resize(size_t(stumps), 0.0);
            }
        }
    }
    return true;
}

}  // namespace

XmlStandImportResult ImportXmlStandBytes(CTAVRO3DataStructs* data, QByteArrayView bytes,
                                         const QString& path)
{
    XmlStandImportResult r;
    if (!data) {
        r.errors.append(QStringLiteral("No data object"));
        return r;
    }
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);

    const int guess = CXmlNode::GuessEncoding(bytes.first(std::min<qsizetype>(bytes.size(), 200)));
    if (guess >= 1 && guess <= 6)
        CXmlNode::SetEncoding(guess);

    XmlParseResult parse;
    const CXmlNode top = CXmlNode::ParseBytes(bytes, kStandElement, &parse);
    bool ok = parse.error == 0;
    if (!ok) {
        r.parseError = true;
        r.errors.append(parseErrorText(path, parse));
    } else {
        // A name written without a value keeps the new stand's own name.
        if (const QByteArray* name = top.FindAttribute("name"))
            stand->name = standName(*name);
        RecordBudget budget(bytes.size());
        ok = readPlots(top, stand, &budget, &r);
    }
    if (!ok)
        CTAVRO3DataStructs::DeleteStand(stand, true);
    return r;
}

XmlStandImportResult ImportXmlStand(CTAVRO3DataStructs* data, const QString& path)
{
    QFile f(path);
    if (data && !f.open(QIODevice::ReadOnly)) {
        // The parser's "file not found", in the parse error box.
        XmlStandImportResult r;
        XmlParseResult parse;
        parse.error = 10;
        r.parseError = true;
        r.errors.append(parseErrorText(path, parse));
        return r;
    }
    return ImportXmlStandBytes(data, data ? f.readAll() : QByteArray(), path);
}

bool ReadXmlStandFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    const XmlStandImportResult r = ImportXmlStand(data, path);
    if (!r.ok()) {
        if (r.parseError)
            Messages()->Show(nullptr, r.errors.join(u'\n'), QStringLiteral("XML Parsing error"),
                             Msg::Ok | Msg::IconError);
        else
            MessageBox(ImportListText(QStringLiteral("ERROR: \n\n"), r.errors, int(r.errors.size())),
                       Msg::Ok | Msg::IconError);
        return false;
    }
    if (!r.warnings.isEmpty()) {
        QString text = QStringLiteral("WARNING: \n\n");
        for (const QString& w : r.warnings)
            text += w + u'\n';
        MessageBox(text, Msg::Ok);
    }
    return true;
}

/*
 * Checks species names typed into grids and reports refused cells. A column check set here passes
 * typed text to SpeciesRefusal, whose empty answer means accepted; a cell the grid refuses then
 * reaches the handler that beeps and shows the reason. NamedSpecies does the matching for all the
 * species functions, so they agree on what a text names.
 */
#include "views/common/GridChecks.h"

#include "model/DataStructs.h"
#include "views/common/ViewControls.h"

#include <iterator>

void ConnectGridRefusals(CGridCtrl* grid, QWidget* owner, std::function<void(const QString&)> show)
{
    // With owner as the context object, Qt drops the connection when owner is destroyed, so show
    // is not called after that.
    QObject::connect(grid, &CGridCtrl::cellTextRefused, owner,
                     [show = std::move(show)](int, int, const QString& reason) {
                         ErrorBeep();
                         if (show)
                             show(reason);
                     });
}

void SetSpeciesCheck(CGridCtrl* grid, int col, std::function<const CTAVRO3DataStructs*()> data)
{
    // data is called at each check of a non-blank text rather than once here, so the check follows
    // whichever document is current.
    grid->SetColumnCheck(col, [data = std::move(data)](int, const QString& typed) {
        const QString text = typed.trimmed();
        return text.isEmpty() ? QString() : SpeciesRefusal(data(), text);
    });
}

namespace {

// The species a text names: the one of its code or symbol, else every
// species of that common name (case-insensitive).
std::vector<TAVRO3_SpeciesStruct*> NamedSpecies(const CTAVRO3DataStructs* data, const QString& text)
{
    std::vector<TAVRO3_SpeciesStruct*> named;
    if (!data || text.isEmpty())
        return named;
    // A code or symbol match wins alone, even if the text is also a common name of other species.
    if (TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(data, text)) {
        named.push_back(species);
        return named;
    }
    for (const auto& species : data->speciesList)
        if (species->commonName.compare(text, Qt::CaseInsensitive) == 0)
            named.push_back(species.get());
    return named;
}

}  // namespace

TAVRO3_SpeciesStruct* FindTypedSpecies(const CTAVRO3DataStructs* data, const QString& text)
{
    const std::vector<TAVRO3_SpeciesStruct*> named = NamedSpecies(data, text);
    // Null covers both no match and several; NamesAnySpecies tells these apart.
    return named.size() == 1 ? named.front() : nullptr;
}

bool NamesAnySpecies(const CTAVRO3DataStructs* data, const QString& text)
{
    return !NamedSpecies(data, text).empty();
}

QString SpeciesRefusal(const CTAVRO3DataStructs* data, const QString& text)
{
    const std::vector<TAVRO3_SpeciesStruct*> named = NamedSpecies(data, text);
    if (named.size() == 1)
        return QString();
    if (named.empty())
        return QStringLiteral("'") + text + QStringLiteral("' names no species");
    // A common name several species share: their symbols tell them apart.
    QStringList symbols;
    for (const TAVRO3_SpeciesStruct* species : named)
        symbols << species->symbol;
    const QString last = symbols.takeLast();
    const char* const counts[] = {"two", "three", "four"};
    // At least two species remain here, so the unsigned subtraction cannot wrap. Three species
    // give index 1, "three"; five give index 3, past the table, and so the digits "5".
    const QString count = named.size() - 2 < std::size(counts)
                              ? QString::fromLatin1(counts[named.size() - 2])
                              : QString::number(named.size());
    return QStringLiteral("'") + text + QStringLiteral("' is the common name of ") + count
           + QStringLiteral(" species, ") + symbols.join(QStringLiteral(", "))
           + QStringLiteral(" and ") + last
           + QStringLiteral(": write the symbol of the one you mean");
}

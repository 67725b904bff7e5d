#include "views/common/GridChecks.h"

#include "model/DataStructs.h"
#include "views/common/ViewControls.h"

void ConnectGridRefusals(CGridCtrl* grid, QWidget* owner, std::function<void(const QString&)> show)
{
    QObject::connect(grid, &CGridCtrl::cellTextRefused, owner,
                     [show = std::move(show)](int, int, const QString& reason) {
                         ErrorBeep();
                         if (show)
                             show(reason);
                     });
}

void SetSpeciesCheck(CGridCtrl* grid, int col, std::function<const CTAVRO3DataStructs*()> data)
{
    grid->SetColumnCheck(col, [data = std::move(data)](int, const QString& typed) {
        const QString text = typed.trimmed();
        if (text.isEmpty() || FindTypedSpecies(data(), text))
            return QString();
        return QStringLiteral("'") + text + QStringLiteral("' names no species");
    });
}

TAVRO3_SpeciesStruct* FindTypedSpecies(const CTAVRO3DataStructs* data, const QString& text)
{
    if (!data || text.isEmpty())
        return nullptr;
    if (TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(data, text))
        return species;
    TAVRO3_SpeciesStruct* named = nullptr;
    for (const auto& species : data->speciesList) {
        if (species->commonName.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        if (named)
            return nullptr;
        named = species.get();
    }
    return named;
}

#pragma once
// Typed and pasted values of a row grid read by the one conversion: each value
// column of the grid refuses what is not plainly a value of its kind.

#include "grid/GridCtrl.h"
#include "model/RowColumns.h"

#include <QWidget>
#include <functional>
#include <vector>

// The error beep of a refused value, and the reason where the owner shows it.
void ConnectGridRefusals(CGridCtrl* grid, QWidget* owner, std::function<void(const QString&)> show);

// Gives each value column of the grid (the grid's columns in the given order)
// the check of its kind.
template <class Row>
void SetRowColumnChecks(CGridCtrl* grid, const std::vector<const RowColumn<Row>*>& columns)
{
    for (int col = 0; col < int(columns.size()); ++col) {
        const RowColumn<Row>* column = columns[size_t(col)];
        if (column->editor != ColumnEditor::Value) {
            grid->SetColumnCheck(col, nullptr);
            continue;
        }
        grid->SetColumnCheck(col, [column](int, const QString& text) {
            return RowColumnRefusal(*column, text);
        });
    }
}

// The species a typed or pasted species cell names: a code or symbol, or the
// common name a grid shows (case-insensitive; one species alone).
struct TAVRO3_SpeciesStruct;
class CTAVRO3DataStructs;
TAVRO3_SpeciesStruct* FindTypedSpecies(const CTAVRO3DataStructs* data, const QString& text);
// Whether the text is a code, symbol or common name of any species (a name
// several species share too).
bool NamesAnySpecies(const CTAVRO3DataStructs* data, const QString& text);
// Why a typed or pasted text names no one species ("'x' names no species",
// or the species that share a common name); empty when it names one.
QString SpeciesRefusal(const CTAVRO3DataStructs* data, const QString& text);
// Gives a species column the check that refuses a text naming no species of
// the data object data() gives at the time (an empty text is taken).
void SetSpeciesCheck(CGridCtrl* grid, int col, std::function<const CTAVRO3DataStructs*()> data);

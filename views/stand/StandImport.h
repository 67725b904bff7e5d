#pragma once
// Where the stand view's "+Add+" tab reads stands from: one reader per file
// type, in the order the file dialog offers them, and the workbook and
// database dialog. A reader that is not installed yet tells the user that
// the format cannot be read; the stands it would give are then missing.

#include <QString>
#include <functional>
#include <vector>

class CTAVRO3DataStructs;
class QWidget;

// Reads the file's stands into data (new stands of it); shows its own messages.
using StandFileReader = std::function<bool(const QString& path, CTAVRO3DataStructs* data)>;

struct StandFileType
{
    QString description;  // as the file dialog's filter names it
    QString extension;
    StandFileReader read;  // empty until the format is wired in
};

// "TAVRO-3", "TAVRO-2 XML", "ZOL-3" and "VARNEK", in this order.
std::vector<StandFileType>& StandFileTypes();
// Installs the reader of an extension (compared without case); false when no
// file type has that extension.
bool SetStandFileReader(const QString& extension, StandFileReader reader);

// Runs the workbook and database dialog with parent as owner over the
// document's data object. When it ends with OK and holds imported stands it
// calls take with its imported data object and the file's path, before the
// dialog frees that data object.
using ExcelAccessImport = std::function<void(
    QWidget* parent, CTAVRO3DataStructs* document,
    const std::function<void(const CTAVRO3DataStructs* imported, const QString& path)>& take)>;
// The dialog in use; empty until it is wired in.
ExcelAccessImport& StandExcelAccessImport();

#pragma once
// The readers of other programs' files and of older formats behind the views'
// import choices: knowledgebase files, stands, and the workbook and database
// import wizard of the stand view. A view that imports is given its readers
// when it is made; a format they do not read is reported as not readable.

#include <QString>
#include <functional>
#include <map>

class CTAVRO3DataStructs;
class QWidget;

// Reads the file into data (adds what it holds); shows its own messages.
using FileReader = std::function<bool(const QString& path, CTAVRO3DataStructs* data)>;

// Runs the workbook and database dialog with parent as owner over the
// document's data object. When it ends with OK and holds imported stands it
// calls take with its imported data object and the file's path, before the
// dialog frees that data object.
using TakeImportedStands =
    std::function<void(const CTAVRO3DataStructs* imported, const QString& path)>;
using ExcelAccessImport = std::function<void(QWidget* parent, CTAVRO3DataStructs* document,
                                             const TakeImportedStands& take)>;

class IFileReaders
{
public:
    virtual ~IFileReaders() = default;

    // Old knowledgebase files and ASCII flat files of knowledgebases.
    virtual bool ReadsKbFiles() const = 0;
    // Read into data; show their own messages.
    virtual bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data) = 0;
    virtual bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data) = 0;

    // Stand files by extension (compared without case), besides the
    // program's own documents.
    virtual bool ReadsStandFiles(const QString& extension) const = 0;
    virtual bool ReadStandFile(const QString& extension, const QString& path,
                               CTAVRO3DataStructs* data) = 0;

    // The workbook and database dialog (see ExcelAccessImport).
    virtual bool HasExcelAccessImport() const = 0;
    virtual void ImportExcelAccess(QWidget* parent, CTAVRO3DataStructs* document,
                                   const TakeImportedStands& take) = 0;
};

// Readers a test sets; an empty one reads nothing, so a fresh set reads no
// format at all.
class CFakeFileReaders : public IFileReaders
{
public:
    FileReader oldKb;
    FileReader kbFlat;
    std::map<QString, FileReader> stands;  // by lower-case extension
    ExcelAccessImport excelAccess;

    bool ReadsKbFiles() const override { return oldKb || kbFlat; }
    bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data) override;
    bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data) override;
    bool ReadsStandFiles(const QString& extension) const override;
    bool ReadStandFile(const QString& extension, const QString& path,
                       CTAVRO3DataStructs* data) override;
    bool HasExcelAccessImport() const override { return bool(excelAccess); }
    void ImportExcelAccess(QWidget* parent, CTAVRO3DataStructs* document,
                           const TakeImportedStands& take) override;
};

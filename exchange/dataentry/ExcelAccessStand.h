#pragma once
// The data-entry exchange without its window: blank data-entry files (a
// workbook or a database laid out for stands, plots and tallies) and the
// import of filled ones into a data object of its own. The import wizard
// derives from it and shows the problems the readers return.

#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How many records one import may read and make.
inline constexpr qint64 kImportRecordBudget = 1000000;

class CTAVRO3DataStructs;

class CExcelAccessStand
{
public:
    CExcelAccessStand();
    virtual ~CExcelAccessStand();
    CExcelAccessStand(const CExcelAccessStand&) = delete;
    CExcelAccessStand& operator=(const CExcelAccessStand&) = delete;

    // The file to write or read, and its extension without the point:
    // "xlsx" for a workbook, "sqlite" or "mdb" for a database.
    QString m_filePath;
    QString m_fileType;
    // 0 a file for a single stand, 1 a file for multiple stands.
    int m_standMode = 0;
    // One of the area unit names; the plot sizes of a new file are in it.
    QString m_plotSizeUnits = QStringLiteral("acres");
    // The open document's data object (not owned): its species and codes.
    CTAVRO3DataStructs* m_pDocData = nullptr;
    // The last import's problems: at most one error, which fails it, and the
    // warnings, each naming the file and, where there is one, the line of
    // the sheet or table.
    ReadProblems m_problems;
    // The last import's error; empty when it had none.
    QString ErrorText() const { return m_problems.errors.join(u'\n'); }
    // How many records an import may read and make (model/RecordBudget.h).
    qint64 m_recordBudget;

    // What the last import read (owned), or null.
    CTAVRO3DataStructs* GetImportData() const { return m_pImportData; }
    void DiscardImportData();

    // Writes an empty workbook at m_filePath. False with *error set when the
    // file cannot be written.
    bool WriteExcelTemplate(QString* error);
    // Creates an empty database at m_filePath: a SQLite file, since Access
    // files cannot be created here. False with *error set on failure; a file
    // already at the path is replaced only by a complete database.
    bool WriteAccessTemplate(QString* error);

    // Reads m_filePath into a fresh import data object by m_fileType (a
    // SQLite file as a database whatever its name), its problems into
    // m_problems; shows nothing. False for a failed read, with the reason
    // for a workbook of another kind, and without one for any other type.
    bool ImportFile();
    // The readers; problems may be null. True once the file is open, its
    // tables are there and its settings are accepted; every later problem
    // is a warning.
    bool ImportExcel(ReadProblems* problems);
    bool ImportAccess(ReadProblems* problems);

    // Texts of the exchange.
    static const QString kFormatVersion;
    static QString CreatorText();
    static QString CreationDateText();
    static QString PlotSizeHeader(const QString& unit);
    // The stand text, the plot-size text and the species-code warning of the
    // Instructions; tableWord is "worksheet" or "table".
    static QString StandInstruction(bool multiple, const QString& tableWord);
    static QString PlotSizeInstruction(const QString& unit, const QString& tableWord);
    static QString SpeciesCodeWarning(const CTAVRO3DataStructs* data, const QString& tableWord);
    static const QString kSettingsInstruction;
    // Whether the file begins as a SQLite database does.
    static bool IsSqliteFile(const QString& path);
    // Why a workbook of another kind (.xlsm, .xls, ...) is not read, and what
    // to do; empty for any other extension.
    static QString NotReadText(const QString& path, const QString& extension);
    // The file name without folder ("/" or "\") and without its extension.
    static QString DefaultStandName(const QString& path);

protected:
    CTAVRO3DataStructs* m_pImportData = nullptr;
    // The last read failed on the record budget.
    bool m_overBudget = false;

private:
    using Reader = bool (CExcelAccessStand::*)(CTAVRO3DataStructs*, ReadProblems*);
    // Runs a reader on the import data object (made when there is none),
    // with problems of its own when problems is null.
    bool runReader(ReadProblems* problems, Reader reader);
    bool readExcel(CTAVRO3DataStructs* data, ReadProblems* problems);
    // One pass of the workbook reader: the Plots sheet streamed, or (hold)
    // held whole. *again when a streamed Plots sheet needs the held pass.
    bool readWorkbook(CTAVRO3DataStructs* data, ReadProblems* problems, bool hold, bool* again);
    bool readAccess(CTAVRO3DataStructs* data, ReadProblems* problems);
};

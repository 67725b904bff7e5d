#pragma once
// "Import Treatments" (the Copy/Import button): picks another stand of the
// document, or a stand of another document file, to copy treatments from.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "grid/GridImageList.h"
#include "views/common/ViewControls.h"

#include <QString>
#include <vector>

class CGridCtrlPlus;
class CTAVRO3DataStructs;
struct TAVRO3_SpeciesStruct;
struct TAVRO3_StandStruct;

class CDialogStandTreatmentImport : public CResizableDialog
{
    Q_OBJECT
public:
    explicit CDialogStandTreatmentImport(QWidget* parent = nullptr);
    ~CDialogStandTreatmentImport() override;

    QString m_introText;
    // The stand that receives the treatments and its species (each symbol once).
    void SetCurrentStand(TAVRO3_StandStruct* stand);
    std::vector<TAVRO3_SpeciesStruct*> m_currentSpecies;
    int m_mode = 0;  // 0 another stand of the document, 1 a stand of a file

    // The chosen stand (of the document or of the file read), or null.
    TAVRO3_StandStruct* GetChosenStand() const;
    // The stands the grid lists.
    std::vector<TAVRO3_StandStruct*> ListedStands() const;

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

    void OnCopyMode();
    void OnImportFile();
    void FillStandGrid();
    void OnStandDblClick(int row);

private:
    // Whether a treatment of the stand is for one of the current species.
    bool HasUsableTreatment(const TAVRO3_StandStruct* stand) const;
    bool IsCurrentSpecies(const TAVRO3_SpeciesStruct* species) const;
    void SetRowImages();
    void FreeFileData();

    CStandRef m_currentStand;
    CStandRef m_chosenStand;
    CTAVRO3DataStructs* m_fileData = nullptr;
    QString m_filePath;
    bool m_fileDialogOpen = false;
    CGridImageList m_images{QSize(12, 12)};
    bool m_imagesMade = false;
    CGridCtrlPlus* m_grid = nullptr;
    CRowRecords<TAVRO3_StandStruct> m_gridRows;
};

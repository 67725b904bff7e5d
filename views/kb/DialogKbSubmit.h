#pragma once
// Collects who proposes a knowledgebase, to whom and why, and writes the
// submission page to a file the user chooses.

#include "model/RecordRef.h"
#include "views/common/RowRecords.h"
#include "views/kb/KbDialogBase.h"

#include <QString>

class CTAVRO3DataStructs;
struct TAVRO3_KnowledgebaseStruct;

class CDialogKbSubmit : public CKbDialogBase
{
    Q_OBJECT
public:
    explicit CDialogKbSubmit(QWidget* parent = nullptr);
    ~CDialogKbSubmit() override;

    // The knowledgebase proposed; none once it went.
    TAVRO3_KnowledgebaseStruct* Knowledgebase() const { return m_knowledgebase.Get(); }
    void SetKnowledgebase(TAVRO3_KnowledgebaseStruct* kb) { m_knowledgebase.Set(kb); }
    QString m_message;
    QString m_outputPath;
    QString m_name;
    QString m_description;
    int m_mode = 0;  // 0 new knowledgebase, 1 replacement
    CTAVRO3DataStructs* m_pExpertData = nullptr;  // owned
    CKnowledgebasePointer m_pExpertKb;  // in the expert data object
    int m_firstRecipient = 1;
    int m_secondRecipient = 1;
    QString m_submitter;
    QString m_contact;
    QString m_explanation;

    // The page from the dialog's fields.
    QString GetReportHtml() const;
    void LoadExpertKnowledgebases(int radioId);
    void OnFile();
    // A text field changed: its member follows.
    void OnFieldChange(int editId);
    // A recipient's check box clicked.
    void OnRecipient(int checkId);
    // The expert knowledgebase to replace chosen.
    void OnReplacedSelect();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Writes the page; a file that cannot be written is said and keeps the
    // dialog open with the knowledgebase unchanged. Once the knowledgebase
    // went, nothing is written and the dialog closes as cancelled.
    void OnOK() override;

private:
    CKnowledgebaseRef m_knowledgebase;
    // The expert knowledgebases the list shows; an item's data is its key here.
    CRowRecords<TAVRO3_KnowledgebaseStruct> m_listedExperts;
    bool m_bFilling = false;
};

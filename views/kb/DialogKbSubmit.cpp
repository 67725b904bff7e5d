#include "views/kb/DialogKbSubmit.h"

#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "reports/KbSubmission.h"
#include "reports/ReportKit.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kAuthorEntry = QStringLiteral("submission author");
const QString kContactEntry = QStringLiteral("submission contact");

}  // namespace

CDialogKbSubmit::CDialogKbSubmit(QWidget* parent)
    : CResizableDialog(Res::IDD_KB_SUBMIT, QStringLiteral("Kb Submit New"),
                       QStringLiteral("DialogKbSubmit.pdf"), QSize(400, 450), parent)
{
    m_submitter = GetProfileString(kSettings, kAuthorEntry);
    m_contact = GetProfileString(kSettings, kContactEntry);
    m_message = QStringLiteral(
        "This dialog will generate a report to summarize the current knowledgebase for submission as a new expert knowledgebase.  "
        "The resulting HTML file should be emailed to the recipients you select below.  ");
}

CDialogKbSubmit::~CDialogKbSubmit()
{
    WriteProfileString(kSettings, kAuthorEntry, m_submitter);
    WriteProfileString(kSettings, kContactEntry, m_contact);
    CTAVRO3DataStructs::Delete(m_pExpertData);
}

bool CDialogKbSubmit::OnInitDialog()
{
    for (int i = 0; i < kKbSubmitRecipientCount; ++i)
        SetDlgItemText(1159 + i, KbSubmitRecipientAt(i).displayName);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(1082)))
        label->setTextFormat(Qt::PlainText);
    return CResizableDialog::OnInitDialog();
}

QString CDialogKbSubmit::GetReportHtml() const
{
    KbSubmission sub;
    sub.knowledgebase = Knowledgebase();
    sub.name = m_name;
    sub.description = m_description;
    sub.mode = m_mode;
    sub.expert = m_pExpertKb;
    if (m_firstRecipient)
        sub.addresses.append(KbSubmitRecipientAt(0).address);
    if (m_secondRecipient)
        sub.addresses.append(KbSubmitRecipientAt(1).address);
    sub.submitter = m_submitter;
    sub.contact = m_contact;
    sub.explanation = m_explanation;
    return KbSubmissionHtml(sub, CurrentReportEnvironment());
}

void CDialogKbSubmit::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        m_bFilling = true;
        if (const TAVRO3_KnowledgebaseStruct* kb = Knowledgebase()) {
            if (m_name.isEmpty())
                m_name = kb->name;
            if (m_description.isEmpty())
                m_description = kb->description;
        }
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1157))) {
            const QSignalBlocker block(combo);
            if (!m_pExpertData) {
                combo->clear();
            } else if (combo->count() == 0) {
                for (const auto& kb : m_pExpertData->knowledgebases) {
                    // A sorted list, compared without case.
                    int at = 0;
                    while (at < combo->count() &&
                           AsciiCompareNoCase(combo->itemText(at), kb->name) <= 0)
                        ++at;
                    combo->insertItem(at, kb->name, QVariant::fromValue<quintptr>(quintptr(kb.get())));
                }
            }
            SetComboDroppedWidth(this, 1157);
            if (m_pExpertKb)
                combo->setCurrentIndex(combo->findText(m_pExpertKb->name,
                                                       Qt::MatchStartsWith | Qt::MatchCaseSensitive));
            combo->setEnabled(m_mode == 1);
        }
        SetDlgItemText(1082, m_outputPath.isEmpty()
                                 ? QStringLiteral("<--- click here to specify output HTML file for the report")
                                 : m_outputPath);
    }
    DDX_Text(pDX, 1009, m_message);
    DDX_Text(pDX, 1012, m_name);
    DDX_Text(pDX, 1015, m_description);
    DDX_Radio(pDX, 1036, m_mode);
    DDX_Check(pDX, 1159, m_firstRecipient);
    DDX_Check(pDX, 1160, m_secondRecipient);
    DDX_Text(pDX, 1016, m_submitter);
    DDX_Text(pDX, 1017, m_contact);
    DDX_Text(pDX, 1018, m_explanation);
    m_bFilling = false;
    if (!pDX->m_bSaveAndValidate || pDX->Failed())
        return;

    struct Check
    {
        bool failed;
        const char* message;
        int focus;
    };
    const Check checks[] = {
        {m_name.isEmpty(), "Enter a name for the knowledgebase", 1012},
        {m_description.isEmpty(), "Enter a description for the knowledgebase", 1015},
        {m_mode == 1 && !m_pExpertKb,
         "Select the existing expert knowledgebase you are proposing to replace", 1157},
        {!m_firstRecipient && !m_secondRecipient, "Select the people you wish to send this request to", 1159},
        {m_outputPath.isEmpty(), "Use the <File> button to specify an output HTML file", 1081},
        {m_submitter.isEmpty(),
         "Please enter your name so we can contact you with any questions we have about your proposed changes.  ",
         1016},
        {m_contact.isEmpty(),
         "Please enter contact information (i.e. phone number, email, etc.) in case we need to get in touch with any questions we have about your proposed changes.  ",
         1017},
        {m_explanation.isEmpty(),
         "Please enter a brief explanation or justification (i.e. recent research, personal observations, etc.) for your changes.  ",
         1018},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            MessageBox(QString::fromUtf8(c.message), Msg::Ok, this);
            pDX->PrepareCtrl(c.focus);
            pDX->Fail();
            return;
        }
    }
}

void CDialogKbSubmit::OnOK()
{
    if (!Knowledgebase()) {
        MessageBox(QStringLiteral("The knowledgebase is no longer in the document; nothing was written."),
                   Msg::Ok | Msg::IconWarning, this);
        EndDialog(IDCANCEL);
        return;
    }
    if (!UpdateData(true))
        return;
    QString error;
    if (!WriteKbSubmission(m_outputPath, GetReportHtml(), &error)) {
        MessageBox(error, Msg::Ok | Msg::IconError, this);
        if (QWidget* file = GetDlgItem(1081))
            file->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString lost = KbSubmissionLostMessage(m_name, m_description);
    if (!lost.isEmpty())
        MessageBox(lost, Msg::Ok | Msg::IconWarning, this);
    Shell()->Open(m_outputPath);
    if (TAVRO3_KnowledgebaseStruct* kb = Knowledgebase()) {
        kb->name = m_name;
        kb->description = m_description;
    }
    EndDialog(IDOK);
}

void CDialogKbSubmit::LoadExpertKnowledgebases(int radioId)
{
    m_mode = radioId == 1037 ? 1 : 0;
    if (m_mode == 1 && !m_pExpertData) {
        const QString path = GetProgramFolder() + QStringLiteral("expert.TAVRO3");
        if (!QFile::exists(path)) {
            MessageBox(QStringLiteral("ERROR: could not find expert knowledgebase file (") + path +
                           QStringLiteral(").  "),
                       Msg::Ok, this);
            m_mode = 0;
        } else {
            m_pExpertData = CTAVRO3DataStructs::Create();
            CTAVRO3DataStructs::ReadDataFile(m_pExpertData, path, true);
            m_pExpertKb = nullptr;
        }
    }
    UpdateData(false);
}

void CDialogKbSubmit::OnFile()
{
    const QString path = FileDialogs()->GetSaveFileName(this, QString(), QStringLiteral("*.html"),
                                                        QStringLiteral("HTML files|*.html||"),
                                                        QStringLiteral("HTML"));
    if (!path.isEmpty())
        m_outputPath = path;
    UpdateData(false);
}

bool CDialogKbSubmit::OnCommand(int controlId, int code)
{
    if (code == Cmd::EditChange) {
        if (m_bFilling)
            return true;
        QString* member = controlId == 1012   ? &m_name
                          : controlId == 1015 ? &m_description
                          : controlId == 1016 ? &m_submitter
                          : controlId == 1017 ? &m_contact
                          : controlId == 1018 ? &m_explanation
                                              : nullptr;
        if (member)
            *member = GetDlgItemText(controlId);
        return member != nullptr;
    }
    if (code == Cmd::Clicked) {
        switch (controlId) {
        case 1036:
        case 1037:
            LoadExpertKnowledgebases(controlId);
            return true;
        case 1159:
        case 1160:
            (controlId == 1159 ? m_firstRecipient : m_secondRecipient) ^= 1;
            UpdateData(false);
            return true;
        case 1081:
            OnFile();
            return true;
        default:
            break;
        }
    }
    if (code == Cmd::SelChange && controlId == 1157) {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1157)))
            m_pExpertKb =
                reinterpret_cast<TAVRO3_KnowledgebaseStruct*>(combo->currentData().value<quintptr>());
        UpdateData(false);
        return true;
    }
    return CResizableDialog::OnCommand(controlId, code);
}

void CDialogKbSubmit::OnSize(int cx, int cy)
{
    (void)cx;
    (void)cy;
    PlaceOkCancelAndIntro(this, 1009, 5);
    PlaceDlgItemBeside(this, 1081, 1009, 0, 5);
    PlaceDlgItemBeside(this, 1082, 1081, 5, 0);
    StretchDlgItemWidth(this, 1082, 1081, 0, 5, 10);

    const int groupLeft = 5;
    auto labelRow = [this](int label, int edit, int above, int dy) {
        PlaceDlgItemBeside(this, label, above, 0, dy);
        PlaceDlgItemBeside(this, edit, label, 5, 0);
        StretchDlgItemWidth(this, edit, label, 0, 5, 10);
    };
    // Knowledgebase information.
    QWidget* file = GetDlgItem(1081);
    if (!file)
        return;
    int top = file->geometry().bottom() + 1 + 5;
    const int captionHeight = 20;
    MoveDlgItem(this, 1013, groupLeft + 25, top + captionHeight + 5, 0, 0);
    MoveDlgItem(this, 1013, groupLeft + 25, top + captionHeight + 5, 0, 0);
    PlaceDlgItemBeside(this, 1012, 1013, 5, 0);
    StretchDlgItemWidth(this, 1012, 1013, 0, 5, 10);
    labelRow(1014, 1015, 1013, 5);
    PlaceDlgItemBeside(this, 1036, 1014, 0, 5);
    PlaceDlgItemBeside(this, 1037, 1036, 0, 5);
    PlaceDlgItemBeside(this, 1157, 1037, 5, 0);
    StretchDlgItemWidth(this, 1157, 1037, 0, 5, 10);
    LayoutDlgItemGroup(this, 1162, {1013, 1012, 1014, 1015, 1036, 1037, 1157}, 25, captionHeight);
    // Recipients.
    QWidget* info = GetDlgItem(1162);
    top = info->geometry().bottom() + 1 + 5;
    MoveDlgItem(this, 1159, groupLeft + 25, top + captionHeight + 5, 0, 0);
    PlaceDlgItemBeside(this, 1160, 1159, 5, 0);
    LayoutDlgItemGroup(this, 1158, {1159, 1160}, 25, captionHeight);
    // Submitted by.
    top = GetDlgItem(1158)->geometry().bottom() + 1 + 5;
    MoveDlgItem(this, 1161, groupLeft + 25, top + captionHeight + 5, 0, 0);
    PlaceDlgItemBeside(this, 1016, 1161, 5, 0);
    StretchDlgItemWidth(this, 1016, 1161, 0, 5, 10);
    labelRow(1007, 1017, 1161, 5);
    PlaceDlgItemBeside(this, 1008, 1007, 0, 5);
    PlaceDlgItemBeside(this, 1018, 1008, 0, 5);
    StretchDlgItemWidth(this, 1018, 0, 0, groupLeft + 25, 10);
    StretchDlgItemHeight(this, 1018, 1008, 0, 5, 10);
    LayoutDlgItemGroup(this, 1164, {1161, 1016, 1007, 1017, 1008, 1018}, 25, captionHeight);
    update();
}

/*
 * Collects the details of a knowledgebase submission, writes them as an HTML report and opens it.
 * Handlers put each change into a member at once, so any of them can refill the whole form with
 * UpdateData(false) without losing typed text. OnOK reads and checks the form, writes the file,
 * and only then gives the knowledgebase the new name and description. The expert knowledgebases
 * are loaded when replacing one is first chosen, and stay loaded until the dialog is destroyed.
 * The knowledgebase can leave the document while the dialog is open, so Knowledgebase() is tested
 * at each use here that reads or changes it.
 */
#include "views/kb/DialogKbSubmit.h"

#include "app/TAVRO3Doc.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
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
#include <QLineEdit>
#include <QPlainTextEdit>

namespace Ids = Res::KbSubmitDlg;

namespace {

// The constructor reads these entries and the destructor writes them; a changed key would leave
// the stored name and contact behind.
const QString kSettings = QStringLiteral("settings");
const QString kAuthorEntry = QStringLiteral("submission author");
const QString kContactEntry = QStringLiteral("submission contact");

}  // namespace

CDialogKbSubmit::CDialogKbSubmit(QWidget* parent)
    : CKbDialogBase(Res::IDD_KB_SUBMIT, QStringLiteral("Kb Submit New"),
                    QStringLiteral("DialogKbSubmit.pdf"), parent)
{
    m_submitter = GetProfileString(kSettings, kAuthorEntry);
    m_contact = GetProfileString(kSettings, kContactEntry);
    m_message = QStringLiteral(
        "This dialog will generate a report to summarize the current knowledgebase for submission as a new expert knowledgebase.  "
        "The resulting HTML file should be emailed to the recipients you select below.  ");
}

// The name and contact are stored however the dialog ended, Cancel included, because OnFieldChange
// keeps both members up to date with the typing. The expert data belongs to this dialog and
// m_pExpertKb refers into it, so neither may be used after this.
CDialogKbSubmit::~CDialogKbSubmit()
{
    WriteProfileString(kSettings, kAuthorEntry, m_submitter);
    WriteProfileString(kSettings, kContactEntry, m_contact);
    CTAVRO3DataStructs::Delete(m_pExpertData);
}

bool CDialogKbSubmit::OnInitDialog()
{
    // Relies on the recipient check boxes having consecutive ids from FirstRecipient on, in the
    // order of the recipient table.
    for (int i = 0; i < kKbSubmitRecipientCount; ++i)
        SetDlgItemText(Ids::FirstRecipient + i, KbSubmitRecipientAt(i).displayName);
    // The label shows a prompt starting with "<---" or a file path. Plain text keeps Qt from
    // guessing that either is markup.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(Ids::Path)))
        label->setTextFormat(Qt::PlainText);
    // The label over the explanation names it.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(Ids::ExplanationLabel)))
        label->setBuddy(GetDlgItem(Ids::Explanation));
    for (int id : {Ids::Name, Ids::Description, Ids::Submitter, Ids::Contact})
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            ConnectControl(edit, &QLineEdit::textChanged, this, [this, id] { OnFieldChange(id); });
    if (auto* explanation = qobject_cast<QPlainTextEdit*>(GetDlgItem(Ids::Explanation)))
        ConnectControl(explanation, &QPlainTextEdit::textChanged, this,
                       [this] { OnFieldChange(Ids::Explanation); });
    // Both radios lead to one handler, which also sets the mode; DDX_Radio alone would not load
    // the expert file.
    for (int id : {Ids::NewKb, Ids::ReplaceKb})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this, [this, id] { LoadExpertKnowledgebases(id); });
    for (int id : {Ids::FirstRecipient, Ids::SecondRecipient})
        if (auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(check, &QAbstractButton::clicked, this, [this, id] { OnRecipient(id); });
    if (auto* file = qobject_cast<QAbstractButton*>(GetDlgItem(Ids::File)))
        ConnectControl(file, &QAbstractButton::clicked, this, &CDialogKbSubmit::OnFile);
    if (auto* replaced = qobject_cast<QComboBox*>(GetDlgItem(Ids::Replaced)))
        ConnectControl(replaced, &QComboBox::activated, this, &CDialogKbSubmit::OnReplacedSelect);
    return CKbDialogBase::OnInitDialog();
}

// Builds the report from the members, not the controls, so OnOK calls it after UpdateData(true)
// has read and checked them. Only the addresses of ticked recipients go in.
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

// Towards the controls it also supplies defaults and fills the list of expert knowledgebases. Back
// from them it reads the fields and then refuses the first thing that is missing.
void CDialogKbSubmit::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        m_bFilling = true;
        // An empty name or description takes the knowledgebase's own at each refill, not just the
        // first one. Text already entered is kept.
        if (const TAVRO3_KnowledgebaseStruct* kb = Knowledgebase()) {
            if (m_name.isEmpty())
                m_name = kb->name;
            if (m_description.isEmpty())
                m_description = kb->description;
        }
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Ids::Replaced))) {
            const QSignalBlocker block(combo);
            // Without expert data the list is emptied; with it, the list is built once and later
            // refills only set the choice and the enabled state.
            if (!m_pExpertData) {
                combo->clear();
            } else if (combo->count() == 0) {
                m_listedExperts.Reset(m_pExpertData);
                for (const auto& kb : m_pExpertData->knowledgebases) {
                    // A sorted list, compared without case.
                    int at = 0;
                    while (at < combo->count() &&
                           AsciiCompareNoCase(combo->itemText(at), kb->name) <= 0)
                        ++at;
                    // The item holds a key into m_listedExperts, which OnReplacedSelect turns back
                    // into the knowledgebase.
                    combo->insertItem(at, kb->name,
                                      QVariant::fromValue(m_listedExperts.Add(kb.get())));
                }
            }
            SetComboDroppedWidth(this, Ids::Replaced);
            if (const TAVRO3_KnowledgebaseStruct* expert = m_pExpertKb)
                combo->setCurrentIndex(combo->findText(expert->name,
                                                       Qt::MatchStartsWith | Qt::MatchCaseSensitive));
            // The choice counts only when an existing knowledgebase is to be replaced, and the
            // check below demands it only then.
            combo->setEnabled(m_mode == 1);
        }
        // The path is shown but not read back; OnFile is what sets m_outputPath.
        SetDlgItemText(Ids::Path, m_outputPath.isEmpty()
                                 ? QStringLiteral("<--- click here to specify output HTML file for the report")
                                 : m_outputPath);
    }
    DDX_Text(pDX, Ids::Intro, m_message);
    DDX_Text(pDX, Ids::Name, m_name);
    DDX_Text(pDX, Ids::Description, m_description);
    DDX_Radio(pDX, Ids::NewKb, m_mode);
    DDX_Check(pDX, Ids::FirstRecipient, m_firstRecipient);
    DDX_Check(pDX, Ids::SecondRecipient, m_secondRecipient);
    DDX_Text(pDX, Ids::Submitter, m_submitter);
    DDX_Text(pDX, Ids::Contact, m_contact);
    DDX_Text(pDX, Ids::Explanation, m_explanation);
    // Cleared before the checks, since the flag covers only the exchange itself.
    m_bFilling = false;
    if (!pDX->m_bSaveAndValidate || pDX->Failed())
        return;

    struct Check
    {
        bool failed;
        const char* message;
        int focus;
    };
    // The conditions are worked out here, after the fields were read into the members. The order
    // is the order of the messages: with no name and no recipient, only the name is asked for, and
    // the recipient at the next OK.
    const Check checks[] = {
        {m_name.isEmpty(), "Enter a name for the knowledgebase", Ids::Name},
        {m_description.isEmpty(), "Enter a description for the knowledgebase", Ids::Description},
        {m_mode == 1 && !m_pExpertKb,
         "Select the existing expert knowledgebase you are proposing to replace", Ids::Replaced},
        {!m_firstRecipient && !m_secondRecipient, "Select the people you wish to send this request to", Ids::FirstRecipient},
        {m_outputPath.isEmpty(), "Use the <File> button to specify an output HTML file", Ids::File},
        {m_submitter.isEmpty(),
         "Please enter your name so we can contact you with any questions we have about your proposed changes.  ",
         Ids::Submitter},
        {m_contact.isEmpty(),
         "Please enter contact information (i.e. phone number, email, etc.) in case we need to get in touch with any questions we have about your proposed changes.  ",
         Ids::Contact},
        {m_explanation.isEmpty(),
         "Please enter a brief explanation or justification (i.e. recent research, personal observations, etc.) for your changes.  ",
         Ids::Explanation},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            MessageBox(QString::fromUtf8(c.message), Msg::Ok, this);
            // The focus goes to the control that can supply what is missing; for the path that is
            // the File button, as its label cannot be edited.
            pDX->PrepareCtrl(c.focus);
            pDX->Fail();
            return;
        }
    }
}

void CDialogKbSubmit::OnOK()
{
    // Tested before the form is read, so the user is not asked to complete fields for a
    // knowledgebase that is gone.
    if (!Knowledgebase()) {
        MessageBox(QStringLiteral("The knowledgebase is no longer in the document; nothing was written."),
                   Msg::Ok | Msg::IconWarning, this);
        EndDialog(IDCANCEL);
        return;
    }
    if (!UpdateData(true))
        return;
    QString error;
    // Writing comes before the renaming below. If it fails, the knowledgebase is unchanged and the
    // dialog stays open with the focus on File, ready for another path.
    if (!WriteKbSubmission(m_outputPath, GetReportHtml(), &error)) {
        MessageBox(error, Msg::Ok | Msg::IconError, this);
        if (QWidget* file = GetDlgItem(Ids::File))
            file->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A warning only: the report has already been written, and the submission goes on after the
    // message.
    const QString lost = KbSubmissionLostMessage(m_name, m_description);
    if (!lost.isEmpty())
        MessageBox(lost, Msg::Ok | Msg::IconWarning, this);
    Shell()->Open(m_outputPath);
    // Asked for again because the knowledgebase may have gone while a message was open. The report
    // then stands and nothing is renamed.
    if (TAVRO3_KnowledgebaseStruct* kb = Knowledgebase()) {
        kb->name = m_name;
        kb->description = m_description;
    }
    EndDialog(IDOK);
}

void CDialogKbSubmit::LoadExpertKnowledgebases(int radioId)
{
    m_mode = radioId == Ids::ReplaceKb ? 1 : 0;
    // Loaded at the first change to replacing. Going back to a new submission keeps the data, so a
    // second change does not read the file again.
    if (m_mode == 1 && !m_pExpertData) {
        const QString path = GetProgramFolder() + QStringLiteral("expert.TAVRO3");
        if (!QFile::exists(path)) {
            MessageBox(QStringLiteral("ERROR: could not find expert knowledgebase file (") + path +
                           QStringLiteral(").  "),
                       Msg::Ok, this);
            // Without the file there is nothing to replace; the refill below then moves the radio
            // back to the new-knowledgebase choice.
            m_mode = 0;
        } else {
            m_pExpertData = CTAVRO3DataStructs::Create();
            CTAVRO3Doc::ReadDocumentFile(m_pExpertData, path);
            // The freshly loaded list starts with no knowledgebase chosen, so OK asks for one
            // until OnReplacedSelect sets it.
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
    // An empty path means the file dialog was cancelled; a path chosen earlier stays.
    if (!path.isEmpty())
        m_outputPath = path;
    UpdateData(false);
}

void CDialogKbSubmit::OnFieldChange(int editId)
{
    // Writing the fields in a refill also raises textChanged; those texts come from the members
    // and need not be stored again.
    if (m_bFilling)
        return;
    // Any id not named here falls to the explanation, so a newly connected field needs its own
    // branch or it would overwrite that text.
    QString* member = editId == Ids::Name          ? &m_name
                      : editId == Ids::Description ? &m_description
                      : editId == Ids::Submitter   ? &m_submitter
                      : editId == Ids::Contact     ? &m_contact
                                                   : &m_explanation;
    *member = GetDlgItemText(editId);
}

// Flips the member instead of reading the box. This holds as long as the two agree, which the
// refill after each click ensures.
void CDialogKbSubmit::OnRecipient(int checkId)
{
    (checkId == Ids::FirstRecipient ? m_firstRecipient : m_secondRecipient) ^= 1;
    UpdateData(false);
}

void CDialogKbSubmit::OnReplacedSelect()
{
    // A knowledgebase no longer available gives null, and OK in replace mode then asks for a
    // choice.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Ids::Replaced)))
        m_pExpertKb = m_listedExperts.At(combo->currentData().value<quintptr>());
    UpdateData(false);
}

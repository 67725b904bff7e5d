/*
 * Writes one stand's results as a keyword component file for a chosen variant and previews the
 * text first. Choosing a file or a variant stores it in a member and reloads the dialog, which
 * brings the controls and the preview up to date. On OK, DoDataExchange checks the knowledgebase,
 * the variant and the output file in that order, then generates the text afresh and writes it. The
 * preview and the file come from the same function and so from the same members.
 */
#include "views/modelrun/DialogResultsExport.h"

#include "model/DataStructs.h"
#include "model/RecordEvents.h"
#include "model/Records.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "reports/KeywordExport.h"
#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"
#include "variants/VariantTable.h"
#include "views/modelrun/ModelRunControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>

namespace {

namespace Id = Res::ResultsExportDlg;

const QString kPlacementEntry = QStringLiteral("Export Results Dialog");
const QString kSettings = QStringLiteral("settings");
const QString kJyrVariant = QStringLiteral("JYR variant");

}  // namespace

CDialogResultsExport::CDialogResultsExport(QWidget* parent)
    : CResizableDialog(Res::IDD_RESULTS_EXPORT, kPlacementEntry,
                       QStringLiteral("DialogResultsExport.pdf"), QSize(500, 500), parent)
{
    m_strMessage = QStringLiteral(
        "This dialog makes a *.KCP (keyword component) file that can be inserted into a JYR "
        "keyword file with the simulator's keyword-file editor.  "
        "Use the \u2018File\u2019 button to specify the output KCP file.  "
        "The species codes can differ between different JYR variants, so it is important to "
        "select the correct JYR variant.  "
        "Most of the rest of the dialog lists the contents of the KCP file.  ");
}

CDialogResultsExport::~CDialogResultsExport()
{
    // The variant's code is remembered for the next opening however the dialog was closed, after a
    // cancel too. With no variant chosen the earlier entry stays.
    if (m_pVariant)
        WriteProfileString(kSettings, kJyrVariant, m_pVariant->code);
}

bool CDialogResultsExport::OnInitDialog()
{
    // A stand that goes while the dialog is open is not exported; the
    // reference forgets it, the preview says so.
    if (const TAVRO3_StandStruct* stand = m_pStand; stand && stand->owner) {
        // Both events only refresh the preview: UpdatePreview reads the stand reference again and
        // shows the no-knowledgebase message when it has become null.
        CRecordEvents* events = stand->owner->events.get();
        connect(events, &CRecordEvents::standRemoved, this, [this] { UpdatePreview(); });
        connect(events, &CRecordEvents::dataReplaced, this, [this] { UpdatePreview(); });
    }
    auto* intro = Control<QLabel>(this, Id::Intro);
    auto* file = Control<QAbstractButton>(this, Id::File);
    m_outputFileText = Control<QLabel>(this, Id::OutputFile);
    m_openFolder = Control<QAbstractButton>(this, Id::OpenFolder);
    m_variantCombo = Control<QComboBox>(this, Id::Variant);
    m_preview = Control<QPlainTextEdit>(this, Id::Preview);
    QWidget* variantLabel = GetDlgItem(Id::VariantLabel);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (!intro || !file || !m_outputFileText || !m_openFolder || !m_variantCombo || !m_preview ||
        !variantLabel || !ok || !cancel)
        return CResizableDialog::OnInitDialog();

    // A path is shown character for character, as QLabel could otherwise take text that looks like
    // markup for rich text.
    m_outputFileText->setTextFormat(Qt::PlainText);
    if (auto* label = qobject_cast<QLabel*>(variantLabel))
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Courier New"));
    // The style hint asks for another fixed-width font where Courier New isn't installed. Together
    // with no wrapping this keeps the columns of the text aligned.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    font.setBold(true);
    m_preview->setFont(font);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);

    ConnectControl(file, &QAbstractButton::clicked, this, &CDialogResultsExport::OnFile);
    ConnectControl(m_openFolder, &QAbstractButton::clicked, this,
                   &CDialogResultsExport::OnOpenFolder);
    ConnectControl(m_variantCombo, &QComboBox::activated, this,
                   &CDialogResultsExport::OnSelChangeVariant);

    return CResizableDialog::OnInitDialog();
}

void CDialogResultsExport::FillVariantCombo()
{
    QComboBox* combo = m_variantCombo;
    if (!combo || !m_pVariants)
        return;
    if (combo->count() == 0) {
        // Each item holds its variant's address as a number, which OnSelChangeVariant turns back
        // into a pointer. The variant table must therefore outlive the combo's use.
        for (const auto& v : m_pVariants->variants)
            combo->addItem(v->name, QVariant::fromValue(quintptr(v.get())));
        SetComboDroppedWidth(this, Id::Variant);
        KeepItemsWidth(combo);
    }
    // The remembered code is looked up only while no variant is set, so a later load doesn't
    // override the user's choice. A code that the table doesn't have gives null; the combo then
    // shows no selection and the preview asks for a variant.
    if (!m_pVariant)
        m_pVariant = m_pVariants->variantsByCode.value(
            GetProfileString(kSettings, kJyrVariant, QStringLiteral("QV")));
    combo->setCurrentIndex(m_pVariant ? combo->findData(QVariant::fromValue(quintptr(m_pVariant)))
                                      : -1);
}

QString CDialogResultsExport::GetKeywordFileText(QStringList* lostFields) const
{
    // The leading :: calls the free function of the same name; without it the name would mean this
    // method.
    return ::GetKeywordFileText(m_pStand, m_pVariant, m_strDocumentPath,
                                CurrentKeywordFileEnvironment(), lostFields);
}

void CDialogResultsExport::UpdatePreview()
{
    QString text;
    // The knowledgebase is checked before the variant, as on OK, because choosing a variant
    // wouldn't help a stand that has none.
    if (const TAVRO3_StandStruct* stand = m_pStand; !stand || !stand->knowledgebase)
        text = NoKnowledgebaseMessage();
    else if (m_pVariant)
        text = GetKeywordFileText();
    else
        text = QStringLiteral("Select an JYR variant from the combo-box above");
    if (m_preview)
        m_preview->setPlainText(text);
}

void CDialogResultsExport::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(Id::OutputFile, m_strOutputFile.isEmpty()
                                           ? QStringLiteral("<-- click here to specify an output file")
                                           : m_strOutputFile);
        if (m_openFolder)
            m_openFolder->setEnabled(!m_strOutputFile.isEmpty());
        // The combo must be filled before the preview, since filling it can set the variant that
        // the preview's text depends on.
        FillVariantCombo();
        UpdatePreview();
        SetDlgItemText(Id::Intro, m_strMessage);
        return;
    }
    // Shows the message, names the control to return to and fails the exchange, so that the dialog
    // stays open.
    const auto fail = [&](const QString& message, int focusId) {
        MessageBox(message, Msg::Ok, this);
        pDX->PrepareCtrl(focusId);
        pDX->Fail();
    };
    // The focus goes to Cancel because no control in this dialog can give the stand a
    // knowledgebase.
    if (const TAVRO3_StandStruct* stand = m_pStand; !stand || !stand->knowledgebase)
        return fail(NoKnowledgebaseMessage(), IDCANCEL);
    if (!m_pVariant)
        return fail(QStringLiteral("Select an JYR variant from the combo-box."), Id::Variant);
    if (m_strOutputFile.isEmpty())
        return fail(QStringLiteral("Select an output file."), Id::File);
    QString error;
    QStringList lost;
    // The text is generated again here instead of being taken from the preview, which also
    // collects the lost fields that the preview doesn't ask for.
    if (!WriteTextFile(m_strOutputFile, GetKeywordFileText(&lost), nullptr, &error)) {
        // The dialog stays open and says why, so nothing is lost unseen.
        MessageBox(QStringLiteral("The keyword component file could not be written:\n\n") +
                       m_strOutputFile + QStringLiteral("\n\n") + error,
                   Msg::Ok | Msg::IconWarning, this);
        pDX->PrepareCtrl(Id::File);
        pDX->Fail();
        return;
    }
    // By now the file has been written, so this is a warning only: the exchange isn't failed and
    // OK goes through.
    if (!lost.isEmpty())
        MessageBox(KeywordFileLostMessage(lost), Msg::Ok | Msg::IconWarning, this);
}

void CDialogResultsExport::OnSelChangeVariant()
{
    m_pVariant = reinterpret_cast<const JYR_VariantStruct*>(m_variantCombo->currentData().value<quintptr>());
    // The reload regenerates the preview for the new variant.
    UpdateData(false);
}

void CDialogResultsExport::OnFile()
{
    const QString path = FileDialogs()->GetSaveFileName(
        this, QString(), m_strOutputFile,
        QStringLiteral("JYR keyword component files (*.kcp)|*.kcp||"), QStringLiteral("kcp"));
    // An empty path means no file was chosen, and the earlier output file is kept.
    if (path.isEmpty())
        return;
    m_strOutputFile = path;
    UpdateData(false);
}

void CDialogResultsExport::OnOpenFolder()
{
    // Opens the folder that holds the file, not the file itself: for C:/out/a.kcp that is C:/out.
    if (!m_strOutputFile.isEmpty())
        Shell()->Open(QFileInfo(m_strOutputFile).absolutePath());
}

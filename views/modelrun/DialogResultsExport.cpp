#include "views/modelrun/DialogResultsExport.h"

#include "model/Records.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Shell.h"
#include "reports/KeywordExport.h"
#include "resources/Resources.h"
#include "variants/VariantTable.h"
#include "views/modelrun/ModelRunControls.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kJyrVariant = QStringLiteral("JYR variant");

}  // namespace

CDialogResultsExport::CDialogResultsExport(QWidget* parent)
    : CResizableDialog(Res::IDD_RESULTS_EXPORT, QStringLiteral("Export Results Dialog"),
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
    if (m_pVariant)
        WriteProfileString(kSettings, kJyrVariant, m_pVariant->code);
}

bool CDialogResultsExport::OnInitDialog()
{
    if (auto* label = Control<QLabel>(this, 1009))
        label->setWordWrap(true);
    if (auto* file = Control<QLabel>(this, 1082)) {
        file->setTextFormat(Qt::PlainText);
        file->setMinimumWidth(1);
    }
    const bool result = CResizableDialog::OnInitDialog();
    if (auto* preview = Control<QPlainTextEdit>(this, 1173)) {
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(14);
        font.setBold(true);
        preview->setFont(font);
        preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    return result;
}

void CDialogResultsExport::FillVariantCombo()
{
    auto* combo = Control<QComboBox>(this, 1174);
    if (!combo || !m_pVariants)
        return;
    if (combo->count() == 0) {
        for (const auto& v : m_pVariants->variants)
            combo->addItem(v->name, QVariant::fromValue(quintptr(v.get())));
        SetComboDroppedWidth(this, 1174);
    }
    if (!m_pVariant)
        m_pVariant = m_pVariants->variantsByCode.value(
            GetProfileString(kSettings, kJyrVariant, QStringLiteral("QV")));
    combo->setCurrentIndex(m_pVariant ? combo->findData(QVariant::fromValue(quintptr(m_pVariant)))
                                      : -1);
}

QString CDialogResultsExport::GetKeywordFileText(QStringList* lostFields) const
{
    return ::GetKeywordFileText(m_pStand, m_pVariant, m_strDocumentPath,
                                CurrentKeywordFileEnvironment(), lostFields);
}

void CDialogResultsExport::UpdatePreview()
{
    QString text;
    if (!m_pStand || !m_pStand->knowledgebase)
        text = NoKnowledgebaseMessage();
    else if (m_pVariant)
        text = GetKeywordFileText();
    else
        text = QStringLiteral("Select an JYR variant from the combo-box above");
    if (auto* preview = Control<QPlainTextEdit>(this, 1173))
        preview->setPlainText(text);
}

void CDialogResultsExport::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(1082, m_strOutputFile.isEmpty()
                                 ? QStringLiteral("<-- click here to specify an output file")
                                 : m_strOutputFile);
        if (QWidget* open = GetDlgItem(1083))
            open->setEnabled(!m_strOutputFile.isEmpty());
        FillVariantCombo();
        UpdatePreview();
        SetDlgItemText(1009, m_strMessage);
        return;
    }
    const auto fail = [&](const QString& message, int focusId) {
        MessageBox(message, Msg::Ok, this);
        pDX->PrepareCtrl(focusId);
        pDX->Fail();
    };
    if (!m_pStand || !m_pStand->knowledgebase)
        return fail(NoKnowledgebaseMessage(), IDCANCEL);
    if (!m_pVariant)
        return fail(QStringLiteral("Select an JYR variant from the combo-box."), 1174);
    if (m_strOutputFile.isEmpty())
        return fail(QStringLiteral("Select an output file."), 1081);
    QString error;
    QStringList lost;
    if (!WriteTextFile(m_strOutputFile, GetKeywordFileText(&lost), nullptr, &error)) {
        // The dialog stays open and says why, so nothing is lost unseen.
        MessageBox(QStringLiteral("The keyword component file could not be written:\n\n") +
                       m_strOutputFile + QStringLiteral("\n\n") + error,
                   Msg::Ok | Msg::IconWarning, this);
        pDX->PrepareCtrl(1081);
        pDX->Fail();
        return;
    }
    if (!lost.isEmpty())
        MessageBox(KeywordFileLostMessage(lost), Msg::Ok | Msg::IconWarning, this);
}

bool CDialogResultsExport::OnCommand(int controlId, int code)
{
    switch (controlId) {
    case 1081:
        OnFile();
        return true;
    case 1083:
        OnOpenFolder();
        return true;
    case 1174:
        if (code == Cmd::SelChange) {
            auto* combo = Control<QComboBox>(this, 1174);
            m_pVariant = reinterpret_cast<const JYR_VariantStruct*>(
                combo->currentData().value<quintptr>());
            UpdateData(false);
        }
        return true;
    default:
        return CResizableDialog::OnCommand(controlId, code);
    }
}

void CDialogResultsExport::OnFile()
{
    const QString path = FileDialogs()->GetSaveFileName(
        this, QString(), m_strOutputFile,
        QStringLiteral("JYR keyword component files (*.kcp)|*.kcp||"), QStringLiteral("kcp"));
    if (path.isEmpty())
        return;
    m_strOutputFile = path;
    UpdateData(false);
}

void CDialogResultsExport::OnOpenFolder()
{
    if (!m_strOutputFile.isEmpty())
        Shell()->Open(QFileInfo(m_strOutputFile).absolutePath());
}

void CDialogResultsExport::OnSize(int cx, int cy)
{
    const auto place = [this](int id, int x, int y, int cw, int ch) {
        if (QWidget* c = GetDlgItem(id))
            c->setGeometry(x, y, std::max(cw, 1), std::max(ch, 1));
    };
    const int w = cx - 10;
    QWidget* message = GetDlgItem(1009);
    const int mh = std::max(64, message ? message->heightForWidth(w) : 0);
    const int y = 11 + mh;
    place(1009, 5, 5, w, mh);
    place(1081, 5, y, 75, 26);
    place(1083, cx - 95, y, 90, 26);
    place(1082, 85, y + 2, cx - 95 - 90, 22);
    place(1175, 5, y + 34, 75, 22);
    place(1174, 85, y + 32, std::min(w - 80, 320), 24);
    place(1173, 5, y + 64, w, cy - y - 64 - 41);
    place(2, cx - 80, cy - 31, 75, 26);
    place(1, cx - 160, cy - 31, 75, 26);
}

#pragma once
// The page that proposes a knowledgebase to the model's keepers: who sends
// it, to whom and why, the knowledgebase as a table (marked against the
// expert knowledgebase it would replace) and, inside an HTML comment, the
// same knowledgebase as document-file text the keepers can load.

#include <QString>
#include <QStringList>

struct TAVRO3_KnowledgebaseStruct;
struct ReportEnvironment;

// One person the page can be sent to.
struct KbSubmitRecipient
{
    QString displayName;
    QString address;
};

// The two recipients the submission dialog offers, in check-box order.
// Placeholders at example.org until the keepers name their own.
const KbSubmitRecipient& KbSubmitRecipientAt(int index);
constexpr int kKbSubmitRecipientCount = 2;

// What the dialog collected. The name and description are the proposed ones
// (the dialog's fields), not necessarily the record's.
struct KbSubmission
{
    const TAVRO3_KnowledgebaseStruct* knowledgebase = nullptr;
    QString name;
    QString description;
    int mode = 0;  // 0 new knowledgebase, 1 replacement of the expert one
    const TAVRO3_KnowledgebaseStruct* expert = nullptr;  // mode 1
    QStringList addresses;  // of the checked recipients, in check-box order
    QString submitter;
    QString contact;
    QString explanation;
};

// The whole page; empty without a knowledgebase.
QString KbSubmissionHtml(const KbSubmission& submission, const ReportEnvironment& env);

// The knowledgebase as document-file text inside an HTML comment, read back
// whole by the document reader: the name on one line and the description's
// line breaks as "<BR>", as the document file keeps them; "-->" and "--!>"
// in the name and description are written "-- >" and "--! >" so the comment
// cannot end early. Characters without a byte are written as "?" there.
QString KbSubmissionFileText(const TAVRO3_KnowledgebaseStruct* kb, const QString& name,
                             const QString& description);

// The warning after writing the page when the name or the description holds
// characters that the embedded text cannot hold; empty when nothing is lost.
QString KbSubmissionLostMessage(const QString& name, const QString& description);
// Writes the page (CR LF line ends, one byte per character). False with
// *error naming the path and the reason when the file cannot be written.
bool WriteKbSubmission(const QString& path, const QString& html, QString* error);

/*
 * Provides the program's file and folder pickers through a replaceable service slot. Callers reach
 * the installed implementation through FileDialogs(); by default that is the Qt one, which first
 * translates the program's "|" separated filters. The recording variant puts itself into the same
 * slot while it lives, so code under test gets queued answers without any window opening.
 */
#include "platform/ui/FileDialogs.h"
#include "platform/ServiceSlot.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

class QtFileDialogs : public IFileDialogs
{
public:
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, QtFileFilter(filter));
    }
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& fileName,
                            const QString& filter, const QString& defaultExt) override
    {
        QFileDialog dialog(parent, caption, QString(), QtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultExt);
        // A name typed without extension takes the chosen type's, also for
        // the question whether an existing file may be replaced.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultExt](const QString& f) {
            const QString ext = FilterExtension(f);
            dialog.setDefaultSuffix(ext.isEmpty() ? defaultExt : ext);
        });
        dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    QString PickFolder(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

QtFileDialogs g_qt;
// constinit sets the slot up at compile time, so it is ready before any dynamic initialiser runs.
constinit CServiceSlot<IFileDialogs> g_dialogs(g_qt);

}  // namespace

IFileDialogs* FileDialogs()
{
    return g_dialogs.Get();
}

void SetFileDialogs(IFileDialogs* dialogs)
{
    g_dialogs.Set(dialogs);
}

QString FilterExtension(const QString& qtFilter)
{
    const qsizetype at = qtFilter.indexOf(QStringLiteral("*."));
    if (at < 0)
        return {};
    qsizetype end = at + 2;
    // Stops at the first character that is no letter or digit: "(*.xlsx *.XLSX)" gives "xlsx",
    // "*.tar.gz" gives "tar" and "*.*" gives nothing.
    while (end < qtFilter.size() && qtFilter.at(end).isLetterOrNumber())
        ++end;
    return qtFilter.mid(at + 2, end - at - 2);
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Takes name and pattern in pairs. "Text|*.txt||" splits into "Text", "*.txt" and two empty
    // parts, and the empty name ends the loop; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty())
            break;
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // "*.Txt" yields "*.Txt *.txt *.TXT", while "*.*" is the same in each case and appears
            // once.
            for (const QString& v : {t, t.toLower(), t.toUpper()})
                if (!v.isEmpty() && !patterns.contains(v))
                    patterns.append(v);
        }
        // The description's own "(*.ext)" gives way to the full pattern list.
        const qsizetype paren = name.indexOf(u'(');
        const QString text = (paren > 0 ? name.left(paren) : name).trimmed();
        out.append(text + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return out.join(QStringLiteral(";;"));
}

RecordingFileDialogs::RecordingFileDialogs()
    : m_previous(g_dialogs.Install(this))
{
}

RecordingFileDialogs::~RecordingFileDialogs()
{
    g_dialogs.Uninstall(this, m_previous);
}

QString RecordingFileDialogs::next()
{
    // An exhausted queue reads as a cancelled dialog.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString RecordingFileDialogs::GetOpenFileName(QWidget*, const QString& caption, const QString& dir,
                                              const QString& filter)
{
    requests.append({QStringLiteral("open"), caption, dir, filter});
    return next();
}

QString RecordingFileDialogs::GetSaveFileName(QWidget*, const QString& caption,
                                              const QString& fileName, const QString& filter,
                                              const QString& defaultExt)
{
    requests.append({QStringLiteral("save"), caption, fileName, filter});
    QString answer = next();
    // Imitates the real dialog's default suffix: "plan" with "xlsx" becomes "plan.xlsx",
    // "plan.old" stays, and a cancelled answer stays empty.
    if (!answer.isEmpty() && !defaultExt.isEmpty() && QFileInfo(answer).suffix().isEmpty())
        answer += u'.' + defaultExt;
    return answer;
}

QString RecordingFileDialogs::PickFolder(QWidget*, const QString& caption, const QString& dir)
{
    requests.append({QStringLiteral("folder"), caption, dir, QString()});
    return next();
}

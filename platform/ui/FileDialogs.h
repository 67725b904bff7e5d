#pragma once
// File and folder pickers behind an interface, so tests answer them.
// Filters are in the "Text|*.ext;*.ext2|...||" form the program builds;
// QtFileFilter turns one into Qt's form.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class IFileDialogs
{
public:
    virtual ~IFileDialogs() = default;
    // The chosen file, or empty when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    // The chosen file, or empty when cancelled; defaultExt (without point) is
    // appended when the name typed has no extension.
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption,
                                    const QString& fileName, const QString& filter,
                                    const QString& defaultExt) = 0;
    virtual QString PickFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;
};

IFileDialogs* FileDialogs();
void SetFileDialogs(IFileDialogs* dialogs);

// "TAVRO-3 files(*.tavro3)|*.tavro3||" -> "TAVRO-3 files (*.tavro3 *.TAVRO3)":
// one Qt filter per pair, ";;"-separated; every pattern also in its other case,
// since file names on this system keep their case.
QString QtFileFilter(const QString& filter);
// The extension of a Qt filter's first pattern ("Excel files (*.xlsx)": "xlsx");
// empty when it has none ("*").
QString FilterExtension(const QString& qtFilter);

// Answers from queues (empty = cancelled) and records each request.
// Installs itself for its lifetime.
class RecordingFileDialogs : public IFileDialogs
{
public:
    RecordingFileDialogs();
    ~RecordingFileDialogs() override;
    QString GetOpenFileName(QWidget*, const QString& caption, const QString& dir,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& fileName,
                            const QString& filter, const QString& defaultExt) override;
    QString PickFolder(QWidget*, const QString& caption, const QString& dir) override;

    struct Request
    {
        QString kind;  // "open", "save" or "folder"
        QString caption;
        QString start;  // folder or file name offered
        QString filter;
    };
    QList<Request> requests;
    QStringList answers;

private:
    QString next();
    IFileDialogs* m_previous = nullptr;
};

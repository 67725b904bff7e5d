#pragma once
// The program's own help viewer: shows a help page written in HTML when no
// PDF viewer could be started. One window, reused by every help command.

#include <QString>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QUrl;

class CHelpWindow : public QWidget
{
    Q_OBJECT
public:
    // The window on show, or null.
    static CHelpWindow* Current();
    // Shows the page (an HTML file; links to other pages and its images are
    // found beside it) with a note above it, in the one help window, made
    // when missing. A page that cannot be read shows a page that says so and
    // how to get the help back, never an empty view.
    static CHelpWindow* ShowPage(const QString& htmlPath, const QString& note);

    // The file shown, empty for the page that says the help is missing.
    QString PagePath() const { return m_pagePath; }
    QString Note() const;
    QTextBrowser* Browser() const { return m_browser; }

private:
    explicit CHelpWindow(QWidget* parent);
    void Load(const QString& htmlPath);
    void OnLink(const QUrl& url);

    QLabel* m_note = nullptr;
    QTextBrowser* m_browser = nullptr;
    QString m_pagePath;
    QString m_folder;  // where the pages are
};

#pragma once
// The program's own help viewer: shows a help page written in HTML when no
// PDF viewer could be started. One window, reused by every help command.

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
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
    QLineEdit* SearchField() const { return m_search; }
    QListWidget* SearchResults() const { return m_results; }

private:
    // A place shown: a page and the anchor scrolled to (empty: its top).
    struct Place
    {
        QString path;
        QString anchor;
    };

    explicit CHelpWindow(QWidget* parent);
    void Load(const QString& htmlPath);
    void OnLink(const QUrl& url);
    // Shows a new place after the current one; the places ahead are dropped.
    void Go(const QString& htmlPath, const QString& anchor, bool reload);
    void Step(int by);  // Back (-1) or Forward (+1)
    void ShowPlace(const Place& place, bool reload);
    void FitSearchField();
    // Keeps the window on the screen of the window it opens over.
    void PlaceOnScreen(const QWidget* over);
    // Lists the pages beside the one shown that hold the text, each with its
    // first line (paragraph) that does.
    void Search(const QString& text);
    // Shows a result's page with the text selected at its line.
    void OpenResult(const QListWidgetItem* item);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A page as the search reads it: its title and the text of its lines.
    struct PageText
    {
        QString path;
        QString title;
        QStringList lines;
    };

    QLabel* m_note = nullptr;
    QTextBrowser* m_browser = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_forward = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_results = nullptr;
    QList<PageText> m_pages;  // read once per folder
    QString m_pagesFolder;
    QString m_pagePath;
    QString m_loaded;  // the file asked for last, shown or said missing
    QString m_folder;  // where the pages are
    QList<Place> m_history;
    int m_at = -1;
};

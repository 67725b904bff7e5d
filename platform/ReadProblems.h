#pragma once
// What a file reader found: errors (any error fails the read) and warnings,
// in the order found, each with the file and line it was found at when the
// reader knows them. Readers return them and show nothing; the window side
// shows them.

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

struct ReadProblem
{
    QString file;  // empty when not known
    int line = 0;  // 1-based; 0 for none
    QString text;

    bool operator==(const ReadProblem&) const = default;
    // Compares the text alone.
    friend bool operator==(const ReadProblem& p, QStringView text) { return p.text == text; }
};

class ReadProblemList : public QList<ReadProblem>
{
public:
    using QList<ReadProblem>::QList;
    ReadProblemList() = default;
    // Entries of these texts, without file or line.
    ReadProblemList(const QStringList& texts);
    ReadProblemList(std::initializer_list<QString> texts) : ReadProblemList(QStringList(texts)) {}

    using QList<ReadProblem>::append;
    void append(const QString& text, const QString& file = QString(), int line = 0)
    {
        QList<ReadProblem>::append(ReadProblem{file, line, text});
    }
    ReadProblemList& operator<<(const QString& text)
    {
        append(text);
        return *this;
    }

    QStringList texts() const;
    QString join(QChar separator) const { return texts().join(separator); }
    QString join(const QString& separator) const { return texts().join(separator); }

    // Compares the texts alone.
    friend bool operator==(const ReadProblemList& a, const QStringList& b) { return a.texts() == b; }
};

struct ReadProblems
{
    ReadProblemList errors;
    ReadProblemList warnings;

    bool ok() const { return errors.isEmpty(); }
    void AddError(const QString& text, const QString& file = QString(), int line = 0)
    {
        errors.append(text, file, line);
    }
    void AddWarning(const QString& text, const QString& file = QString(), int line = 0)
    {
        warnings.append(text, file, line);
    }
    // Gives file to every entry that names none.
    void SetFile(const QString& file);
};

// Where an item's line feed goes: after each item, nowhere, or between two.
enum class ProblemEnding { AfterEach, None, Between };

// A list of problems as text: heading, then bullet and text of each item with
// its line feed. With a cap (cap >= 0) at most cap items are listed and, when
// there are more, moreLine follows, its %1 the number left out.
QString ProblemListText(const QString& heading, const ReadProblemList& items, int cap,
                        const QString& bullet, ProblemEnding ending, const QString& moreLine);

// The one text problems are shown in: heading, then "     - <item>" for each
// item (a line feed after each unless lineFeedAfterEach is false). With a cap
// (cap >= 0) at most cap items are listed and, when there are more,
// moreLine follows, its %1 the number left out.
QString ProblemListText(const QString& heading, const ReadProblemList& items, int cap = -1,
                        bool lineFeedAfterEach = true,
                        const QString& moreLine = QStringLiteral("     - plus %1 more warnings...\n"));

// The errors under errorHeading or, when there are none, the warnings under
// warningHeading; empty when there are neither.
QString ProblemsText(const ReadProblems& problems, const QString& errorHeading,
                     const QString& warningHeading);

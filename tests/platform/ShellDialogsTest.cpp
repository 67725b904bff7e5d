/*
 * Checks the text helpers behind the file dialogs and the name a real save dialog returns. A
 * filter of labels and patterns parted by bars is turned into Qt's filter text, and an extension
 * is read back from text in that Qt form. The save test works on a live modal dialog, so its input
 * is queued on timers before the blocking call that opens the dialog.
 */
#include "platform/ui/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FileDialogs, QtFilterListsEveryPatternInBothCases)
{
    EXPECT_EQ(QtFileFilter("TAVRO-3 files(*.tavro3)|*.tavro3||"),
              "TAVRO-3 files (*.tavro3 *.TAVRO3)");
    EXPECT_EQ(QtFileFilter("B files(*.b)|*.b|A files(*.a1; *.a2)|*.a1;*.a2||"),
              "B files (*.b *.B);;A files (*.a1 *.A1 *.a2 *.A2)");
    // The brackets are filled from the pattern after the bar, not from the label's own *.*, and a
    // pattern without letters stands once.
    EXPECT_EQ(QtFileFilter("All Files (*.*)|*||"), "All Files (*)");
    EXPECT_EQ(QtFileFilter(""), "");
}

// The real save dialog: a name typed without extension takes the type the
// user chose in the list, and the question about replacing an existing file
// names that file.
TEST(FileDialogs, ASavedNameTakesTheChosenTypesExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath("field.xlsx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString filter = QStringLiteral("Excel files (*.xlsx)|*.xlsx|Access files (*.mdb)|*.mdb|"
                                          "SQLite files (*.sqlite)|*.sqlite||");
    for (const char* typed : {"plots", "field"}) {
        bool asked = false;
        // GetSaveFileName blocks until the dialog closes, so this must be queued first; the
        // dialog's own event loop then runs it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(types && name);
            // The user picks the database type with the keyboard, then types the name.
            const int steps = qstrcmp(typed, "plots") == 0 ? 2 : 1;
            // From Excel, the first type, two steps reach SQLite for "plots" and one reaches
            // Access for "field".
            types->setFocus();
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            name->setFocus();
            name->setText(QString::fromLatin1(typed));
            // Queued before Return is pressed: a question would open its own event loop inside
            // that key click, and nothing after it would run until the box closed.
            QTimer::singleShot(0, [&] {
                // A question about a file that exists would come here.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->reject();
                    // Closing the box leaves the save dialog open, so it is rejected as well to
                    // let GetSaveFileName return.
                    QTimer::singleShot(0, dialog, &QDialog::reject);
                }
            });
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString chosen = FileDialogs()->GetSaveFileName(nullptr, QString(), dir.path() + "/",
                                                              filter, QStringLiteral("xlsx"));
        // Only field.xlsx exists, so a question for "field" would mean that the default type was
        // checked instead of the chosen field.mdb.
        const QString expected = qstrcmp(typed, "plots") == 0 ? "plots.sqlite" : "field.mdb";
        EXPECT_EQ(QFileInfo(chosen).fileName(), expected) << typed;
        EXPECT_FALSE(asked) << typed;
    }
}

TEST(FileDialogs, FilterExtensionIsTheFirstPatterns)
{
    EXPECT_EQ(FilterExtension("SQLite files (*.sqlite *.SQLITE)"), "sqlite");
    EXPECT_EQ(FilterExtension("All Files (*)"), "");
}

#pragma once
// The file chooser the VARNEK readers ask for a file when they are given no
// path. The readers know no widgets: the views install the real chooser
// (over the platform's file dialogs); until then the readers get no answer.

#include "platform/ReadProblems.h"

#include <QString>

class IVarnekFileChooser
{
public:
    virtual ~IVarnekFileChooser() = default;
    // An open dialog that wants an existing file, or a save dialog that asks
    // before replacing one. initialFile names the folder it opens in (empty:
    // the dialog's own); filter is in the "Text|*.ext;*.ext2|...||" form.
    // The chosen path, or empty when the user cancels.
    virtual QString Choose(bool open, const QString& initialFile, const QString& filter,
                           const QString& defaultExtension) = 0;
    // Tells the user that the chosen file could not be opened: one error
    // that names it.
    virtual void NotOpened(const ReadProblems& problems) = 0;
};

// The installed chooser, or null.
IVarnekFileChooser* VarnekFileChooser();
// Installs a chooser (not owned); null removes it.
void SetVarnekFileChooser(IVarnekFileChooser* chooser);

namespace VarnekChooser {
// Shows the chooser with the filter, and test-opens the chosen file (for
// reading, or created for writing with open false). A file that cannot be
// opened goes to the chooser's NotOpened; the result is then empty.
QString ChooseAndTest(const QString& extension, const QString& folder, bool open,
                      const QString& filter);
}  // namespace VarnekChooser

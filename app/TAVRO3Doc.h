#pragma once
// The program's one document: it owns the data object, tells the views what
// changed through update hints, shows the change indicators in the status
// bar, and carries the commands not tied to one view.

#include "platform/ui/DocView.h"
#include "variants/VariantTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CFrameWnd;
class CTAVRO3DataStructs;

// Update hints; the argument travels as the hint's number.
enum TAVRO3Hint : int {
    HINT_DATA_REPLACED = 0,
    HINT_SHOW_HELP = 1,
    HINT_MODULE_CHANGING = 2,  // argument: the new module
    HINT_MODULE_CHANGED = 3,   // argument: the new module
    HINT_DEBUG_FEATURES = 4,   // argument: 1 on, 0 off
    HINT_SHOW_HTML = 5,
};

class CTAVRO3Doc : public CDocument
{
public:
    // registryDialog: what "Registry Entries" runs with the frame as parent
    // (the settings dialog, made by the views); empty: the command does nothing.
    explicit CTAVRO3Doc(std::function<void(QWidget* parent)> registryDialog = {});
    ~CTAVRO3Doc() override;

    // The data object: null until the first New or Open, then never null.
    CTAVRO3DataStructs* GetData() const { return m_pData.get(); }
    // The growth simulator's variant catalogue, built on first use.
    const JYR_VariantTable& GetVariantTable() const;

    bool OnNewDocument() override;
    // Reads into a fresh data object; only a successful read replaces the
    // document's data. A failed read leaves everything as it was.
    bool OnOpenDocument(const QString& path) override;
    // A failed save says why and keeps the old file and the modified state.
    bool OnSaveDocument(const QString& path) override;

    // Sets the modified flag and the status-bar indicator of a part
    // ("spp", "knb", "trt", "dat", any case; empty for all four).
    void SetModified(const QString& part, bool modified);
    // The frame that shows this document (the window of its first view), or null.
    CFrameWnd* GetFrame() const;

    // Opens "Examples/<name>" beside the program, untitled, after the save question.
    void OpenExample(const QString& name);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

    // How document files are read and written. The reader shows its own
    // messages; the writer reports why it failed, which fields lost
    // characters and which one-line fields had their line breaks made
    // blanks. Tests may replace them; null restores the program's own.
    using Reader = std::function<bool(CTAVRO3DataStructs* data, const QString& path)>;
    using Writer = std::function<bool(const CTAVRO3DataStructs* data, const QString& path,
                                      QString* error, QStringList* lostFields,
                                      QStringList* flattenedFields)>;
    static void SetFileFunctions(Reader reader, Writer writer);
    // Reads a document file into data and shows its errors, or else its
    // warnings, in one message box; true when no error was found.
    static bool ReadDocumentFile(CTAVRO3DataStructs* data, const QString& path);

private:
    void toggleDebugFeatures();
    void dumpContents();

    std::function<void(QWidget* parent)> m_registryDialog;

    struct DataDeleter
    {
        void operator()(CTAVRO3DataStructs* data) const;
    };
    // Declared first so that it goes after the data object.
    mutable std::unique_ptr<JYR_VariantTable> m_pVariantTable;
    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> m_pData;
};

// Whether the profile says debug features are on ("settings", "debug features" is "TRUE").
bool DebugFeaturesOn();

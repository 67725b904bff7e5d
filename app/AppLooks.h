#pragma once
// Application looks: one Qt style and palette per look command (205 to 219).

// Installs the look of the id on the application. Ids without a look of
// their own (211 to 214, 220 and above...) keep the Office 2007 style the
// program used last (blue at first).
void ApplyApplicationLook(int id);
// The palette's window colour of a look, for tests ("#rrggbb").
const char* ApplicationLookWindowColor(int id);

// The look state the application object keeps: the current look (a look
// command id) and the toolbar choice. The frame reads it from the application.
struct CAppLookState
{
    virtual ~CAppLookState() = default;
    int m_nAppLook = 210;
    bool m_bHiColorIcons = true;
};

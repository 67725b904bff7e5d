#pragma once
// Tests on the lower-cased column names of other programs and older files,
// which the row tables' rules share (RowFields.h).

#include <QStringView>

namespace column_names {

inline bool has(QStringView name, const char16_t* word)
{
    return name.contains(QStringView(word));
}

inline bool speciesName(QStringView n) { return has(n, u"spp") || has(n, u"species"); }
inline bool small(QStringView n) { return has(n, u"sm"); }
inline bool medium(QStringView n) { return has(n, u"md") || has(n, u"med"); }
inline bool large(QStringView n) { return has(n, u"lg") || has(n, u"lar"); }
inline bool sapSmall(QStringView n) { return has(n, u"sap") && small(n); }
inline bool sapMedium(QStringView n) { return has(n, u"sap") && medium(n); }
inline bool sapLarge(QStringView n) { return has(n, u"sap") && large(n); }
inline bool seedSmall(QStringView n) { return has(n, u"seed") && small(n); }
inline bool seedMedium(QStringView n) { return has(n, u"seed") && medium(n); }
inline bool seedLarge(QStringView n) { return has(n, u"seed") && large(n); }

}  // namespace column_names

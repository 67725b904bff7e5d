#pragma once
// Stable, case-blind (a-z only) sorts of text arrays.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Upper-cases the keys (a-z only) in place and returns the stable ascending
// order of their positions, comparing by 16-bit character code.
std::vector<qsizetype> StableKeyOrder(QStringList* keys);

// Sorts items and keys together by the keys; afterwards keys holds the
// upper-cased keys in sorted order. False, nothing changed, when either is
// missing or their sizes differ. Works for any vector of movable items.
template <class Vec>
bool SortStringArrayWithData(Vec* items, QStringList* keys)
{
    if (!items || !keys || qsizetype(items->size()) != keys->size())
        return false;
    const std::vector<qsizetype> order = StableKeyOrder(keys);
    Vec sorted;
    sorted.reserve(items->size());
    QStringList sortedKeys;
    sortedKeys.reserve(keys->size());
    for (qsizetype i : order) {
        sorted.push_back(std::move((*items)[i]));
        sortedKeys.append((*keys)[i]);
    }
    *items = std::move(sorted);
    *keys = std::move(sortedKeys);
    return true;
}

// Sorts values by keys (which may be values itself); values keep their case.
bool SortStringArray(QStringList* values, const QStringList* keys);

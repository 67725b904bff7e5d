/*
 * Sorts texts by working out the order of positions first, so that items can be moved along with
 * their keys.
 */
#include "platform/Sort.h"

#include "platform/TextUtil.h"

#include <algorithm>

std::vector<qsizetype> StableKeyOrder(QStringList* keys)
{
    for (QString& k : *keys)
        k = AsciiUpper(k);
    // Holds old positions in their new order: the keys b, A, a give 1, 2, 0.
    std::vector<qsizetype> order(keys->size());
    for (qsizetype i = 0; i < keys->size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [keys](qsizetype a, qsizetype b) {
        return QStringView((*keys)[a]).compare(QStringView((*keys)[b]), Qt::CaseSensitive) < 0;
    });
    return order;
}

bool SortStringArray(QStringList* values, const QStringList* keys)
{
    if (!values || !keys || values->size() != keys->size())
        return false;
    // Sorting upper-cases its keys, and keys may be values itself, so both are copied.
    QStringList copies = *values;
    QStringList keyCopy = *keys;
    if (!SortStringArrayWithData(&copies, &keyCopy))
        return false;
    *values = std::move(copies);
    return true;
}

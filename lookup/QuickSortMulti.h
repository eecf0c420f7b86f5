#pragma once

#include "lookup/SearchHit.h"

#include <QtGlobal>

#include <utility>
#include <vector>

// Sorts a table of records through a table of their addresses and a comparison
// routine, then permutes the records as whole units. The comparison takes two records
// a and b; the result 1 means that a belongs after b, any other result that a may
// stay before b. The sort is not stable, but its order is fixed: the pivot is the
// median of the three middle records, and equal records go to the left.
namespace QuickSortMulti {

// Sorts the addresses p[lo] ... p[lo + n - 1]; `scratch` holds at least n entries
// and is shared by all levels of the recursion.
template <typename Record, typename Compare>
void SortPointerRange(std::vector<Record*>& p, qsizetype lo, qsizetype n, Compare& compare,
                      std::vector<Record*>& scratch) {
    if (n <= 1)
        return;
    const auto after = [&compare](Record* x, Record* y) { return compare(*x, *y) == 1; };
    std::vector<Record*>& t = scratch;
    for (qsizetype i = 0; i < n; ++i)
        t[i] = p[lo + i];
    if (n == 2) {
        if (after(t[0], t[1])) {
            p[lo] = t[1];
            p[lo + 1] = t[0];
        }
        return;
    }
    const qsizetype m = (n - 1) / 2;
    Record* const a = t[m - 1];
    Record* const b = t[m];
    Record* const c = t[m + 1];
    Record* smallest;
    Record* largest;
    Record* pivot;
    if (after(b, a)) {
        if (after(c, b)) {
            smallest = a, largest = c, pivot = b;
        } else if (after(c, a)) {
            smallest = a, largest = b, pivot = c;
        } else {
            smallest = c, largest = b, pivot = a;
        }
    } else {
        if (after(b, c)) {
            smallest = c, largest = a, pivot = b;
        } else if (after(a, c)) {
            smallest = b, largest = a, pivot = c;
        } else {
            smallest = b, largest = c, pivot = a;
        }
    }
    p[lo] = smallest;
    p[lo + n - 1] = largest;
    t[m] = pivot;
    if (n == 3) {
        p[lo + 1] = pivot;
        return;
    }
    qsizetype left = 1;
    qsizetype right = n - 2;
    const auto place = [&](Record* x) {
        if (after(x, pivot))
            p[lo + right--] = x;
        else
            p[lo + left++] = x;
    };
    for (qsizetype i = 0; i <= m - 2; ++i)
        place(t[i]);
    for (qsizetype i = n - 1; i >= m + 2; --i)
        place(t[i]);
    p[lo + left] = pivot;
    SortPointerRange(p, lo, left, compare, scratch);
    SortPointerRange(p, lo + left, n - left, compare, scratch);
}

// Sorts the `count` records from `first` on in place.
template <typename Record, typename Compare>
void QuickSortMulti(Record* first, qsizetype count, Compare compare) {
    if (count <= 1)
        return;
    std::vector<Record*> pointers(count);
    for (qsizetype i = 0; i < count; ++i)
        pointers[i] = first + i;
    std::vector<Record*> scratch(count);
    SortPointerRange(pointers, 0, count, compare, scratch);
    std::vector<Record> sorted;
    sorted.reserve(count);
    for (Record* record : pointers)
        sorted.push_back(std::move(*record));
    for (qsizetype i = 0; i < count; ++i)
        first[i] = std::move(sorted[i]);
}

// -1 when a scores more than b, 1 when less, 0 when equal: the highest score first.
int CompareHitScores(const SearchHit& a, const SearchHit& b);

} // namespace QuickSortMulti

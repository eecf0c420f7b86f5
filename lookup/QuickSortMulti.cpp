/*
 * Provides the comparison that QuickSortMulti uses to order search hits by descending score.
 */
#include "lookup/QuickSortMulti.h"

namespace QuickSortMulti {

int CompareHitScores(const SearchHit& a, const SearchHit& b) {
    if (a.score > b.score)
        return -1;
    if (a.score < b.score)
        return 1;
    return 0;
}

} // namespace QuickSortMulti

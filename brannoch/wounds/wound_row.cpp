// Finding the wound row for a hit.
#include "wounds/wound_row.h"

std::span<const WoundRow> woundRows(int attackCode)
{
    const std::span<const WoundRow> swings = swingRows(attackCode);
    // Swing rows are tried first, and a code with none falls back to the thrust rows; a code with
    // neither gives an empty span and so no row.
    return swings.empty() ? thrustRows(attackCode) : swings;
}

const WoundRow* findWoundRow(int attackCode, int area, long long level)
{
    for (const WoundRow& row : woundRows(attackCode)) {
        const bool inAreas = area >= row.areas.first && area <= row.areas.last;
        // Rows are scanned in table order and the first match wins.
        if (inAreas && (row.level == anyLevel || row.level == level)) {
            return &row;
        }
    }
    return nullptr;
}

#pragma once

#include "SectionCatalogue.h"

#include <QMap>

namespace reten {

// Which sections of one agent hold data, by tree node position (2, 4, 5, 6,
// 8 to 12 for the product), and the picture each node shows.
struct Ticks {
    QMap<int, bool> byNode;
    QMap<int, int> ownPicture; // the section's own picture, shown while it holds nothing

    bool ticked(int position) const { return byNode.value(position, false); }
    // The picture the node shows: the tick, or the section's own picture.
    int picture(int position) const;
};

// The ticks of an agent from what the sections' rules look at.
Ticks computeTicks(const SectionCatalogue &catalogue, const SectionFacts &facts);

// The pictures of a tree with no agent: every section's own picture.
Ticks emptyTicks(const SectionCatalogue &catalogue = productCatalogue());

} // namespace reten

/*
 * Works out the tick and picture of each section node for one agent, starting from emptyTicks()
 * and overwriting the flags with what the catalogue's rules say.
 */
#include "Ticks.h"

namespace reten {

int Ticks::picture(int position) const {
    return ticked(position) ? treePicture::Tick : ownPicture.value(position, 0);
}

Ticks computeTicks(const SectionCatalogue &catalogue, const SectionFacts &facts) {
    Ticks ticks = emptyTicks(catalogue);
    for (const SectionNode &node : catalogue.nodes())
        if (node.section)
            ticks.byNode[node.position] = catalogue.ticked(*node.section, facts);
    return ticks;
}

Ticks emptyTicks(const SectionCatalogue &catalogue) {
    Ticks ticks;
    for (const SectionNode &node : catalogue.nodes()) {
        // The root and groups enter neither map, so for them ticked() gives false and picture()
        // gives 0.
        if (!node.section)
            continue;
        ticks.byNode[node.position] = false;
        ticks.ownPicture[node.position] = node.emptyPicture;
    }
    return ticks;
}

} // namespace reten

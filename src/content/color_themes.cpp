#include "content/color_themes.h"

#include "content/data_entry.h"

namespace tumbrix::content {

std::vector<ColorTemplate> readColorThemes(const DataEntry& file) {
    std::vector<ColorTemplate> themes;
    file.listSize("themes", 1, 1000);
    for (DataEntry& e : file.list("themes", "theme", 1)) {
        e.rename(e.label() + " \"" + e.text("name") + "\"");
        // The start colour, then the four the stack climbs through, and a spare accent.
        themes.push_back({e.colour("start"), e.colour("custom1"), e.colour("custom2"),
                          e.colour("custom3"), e.colour("custom4"), e.colour("custom5")});
        e.finish();
    }
    file.finish();
    return themes;
}

}  // namespace tumbrix::content

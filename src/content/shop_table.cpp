/*
 * Reads the booster pack's price and uses with their allowed ranges, finishing the nested entry
 * before the file itself.
 */
#include "content/shop_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {

ShopTable readShopTable(const DataEntry& file) {
    ShopTable t;
    DataEntry pack = file.item("boosterPack", "boosterPack");
    t.boosterPack.price = pack.whole("price", 1, 100000000);
    t.boosterPack.uses = pack.whole("uses", 1, 10000);
    pack.finish();
    file.finish();
    return t;
}

}  // namespace tumbrix::content

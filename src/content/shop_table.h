#pragma once
// Gold prices of the shop, read from the data file "shop.json". (Skin prices are in
// "skins.json", beside the skins; armor, fuel and mission prices are remote values.)

namespace tumbrix::content {

class DataEntry;

/// A musta or spear pack bought with gold in the game's shop.
struct BoosterPack {
    int price = 0;
    /// Levels of the booster it gives.
    int uses = 0;
};

struct ShopTable {
    BoosterPack boosterPack;
};

/// Reads "shop.json" (its top level `file`).
ShopTable readShopTable(const DataEntry& file);

}  // namespace tumbrix::content

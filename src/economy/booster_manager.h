#pragma once
// Booster stock, the selection row of the menu and the booster of the level being played.

#include <string>
#include <vector>

#include "economy/booster.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Keeps the six booster kinds, their slots, the player's pick and the grants.
class BoosterManager : public engine::Component {
  public:
    /// The six stock kinds in id order.
    std::vector<Booster> list;
    /// Kinds in stock, in `list` order (point into `list`).
    std::vector<Booster*> actives;
    /// The picked booster found by the last slot rebuild.
    Booster* selectedOne = nullptr;
    /// No booster in `actives` is picked (the armor choice).
    bool defaultSelected = true;

    // Selection row (and the same for the alternative menu layout).
    std::vector<engine::ObjRef> areas;
    engine::ObjRef defaultArea;
    std::vector<engine::ObjRef> areasNew;
    engine::ObjRef defaultAreaNew;
    /// Placeholder icon of the first empty slot.
    engine::ObjRef plusArea;

    // Icon templates.
    engine::ObjRef spearPrefab;
    engine::ObjRef twSpearPrefab;
    engine::ObjRef twKnivePrefab;
    engine::ObjRef musta;
    engine::ObjRef protector;
    engine::ObjRef protector2;

    // In-game objects.
    engine::ObjRef inGameSpear;
    engine::ObjRef inGametwSpear;
    engine::ObjRef inGametwKnive;
    engine::ObjRef inGamemusta;
    engine::ObjRef inGameProtector;
    engine::ObjRef inGameProtector2;

    engine::ObjRef boosterEarnedArea;
    /// Holds the label with the level number of the in-game booster bar.
    engine::ObjRef boosterProgressBarLevelText;
    engine::Ref<engine::Text> boosterProgressText1;
    engine::Ref<engine::Text> boosterProgressText2;
    engine::Ref<engine::Text> boosterProgressText3;
    int boosterLevel = 1;
    int currentBoosterAchievemnt = 10;
    /// Multiplier of one grant.
    int earnedLevelConstant = 1;
    /// A booster level was reached (cleared with the booster-earned panel).
    bool boosterLevelReached = false;

    /// Finds the progress-bar level label.
    void awake() override;
    /// Reads the booster progress values.
    void start() override;

    // Set-up and queries.
    /// Creates the six kinds and fills the slots.
    void init();
    /// Switches to the alternative menu layout.
    void setNew();
    /// Whether any booster is in stock.
    bool boosterExists();
    /// The boosters in stock.
    const std::vector<Booster*>& getExistingBooster() { return actives; }
    /// The booster with this id, or none.
    Booster* getABooster(int id);
    /// Booster progress for the progress bar.
    float getSliderVal();
    /// Shows the level number on the in-game booster bar.
    void setBoosterProgressBarLevelText(int val);
    /// Writes the booster progress texts.
    void updateBooserProgressTexts();
    /// Whether no booster is picked.
    bool isDefaultSelected();
    /// Puts a booster's icon into a slot at `point`'s place and scale.
    void fillArea(const Booster& booster, engine::ObjRef point, engine::ObjRef area);
    /// Puts any icon template into a slot at `point`'s place.
    void fillArea(engine::ObjRef obj, engine::ObjRef point, engine::ObjRef area);
    /// Empties a slot.
    void clearArea(engine::ObjRef area);
    /// Rebuilds the selection row.
    void initAreas();

    // Selection.
    /// Picks a booster (the armor goes off).
    void select(Booster& booster);
    /// Picks the armor instead of a booster.
    void selectDefault();
    /// Drops every pick.
    void deselectAll();

    // Level start and end.
    /// The menu's play flow: starts at once or opens the booster and upgrade area.
    void startWithBooster();
    /// Applies the pick to the level that is starting.
    void boosterModify(bool isRetry);
    /// Hides every booster's in-game object.
    void deactivateAll();
    /// Shows the booster-earned panel when one was earned.
    void checkExistanceLevels();
    /// Closes the booster-earned panel.
    void closeBoosterEarnedPanel();

    // Grants.
    /// One musta level, active at once.
    void activateOnceOfMusta();
    /// Musta levels bought during a level, active at once.
    void activateInGameMusta(int val);
    /// Spear levels bought during a level, active at once.
    void activateInGameSpear(int val);
    /// Musta levels bought in the menu, then start.
    void activateMusta(int val);
    /// Spear levels bought in the menu.
    void activatesingleSpear(int val);
    /// Musta levels picked for the next level.
    void activateMustaNoStart(int val);
    /// Twin-spear levels picked for the next level.
    void activateTwSpearNoStart(int val);
    /// Protector levels picked for the next level.
    void activateProtectorNoStart(int val);
    /// Second-protector levels picked for the next level.
    void activateProtector2NoStart(int val);
    /// Levels of any kind by id.
    void activateABooster(int id, int levelSize);
    /// Adds `levels` levels of booster `id` and picks it for the level about to start.
    void activateForComingLevel(int id, int levels);
    /// A pack of musta levels, then start.
    void activateMusta();
    /// Twin-spear levels, then start.
    void activateTwSpear(int val);
    /// A pack of twin-spear levels, then start.
    void activateTwSpear();
    /// Five spear levels.
    void activatesingleSpear5();

  private:
    void clearSlot(const engine::ObjRef& slot);
    engine::ObjRef openSlot(const engine::ObjRef& slot);
    void fillSlot(const engine::ObjRef& slot, Booster& booster);
    void fillPlusSlot(const engine::ObjRef& slot);
    Booster* byName(const std::string& name);
    void hidePurchaseArea();
    /// Grants used during a level: the booster is switched on at once.
    void playNow(const std::string& name, int levels);
    /// Grants that become the pick for the next level.
    void pickForNextLevel(const std::string& name, int levels, const std::string& operation);
    /// Menu grants: add, close the shop, rebuild, and maybe start.
    void addAndRebuild(Booster* booster, int levels, bool thenStart);

    engine::Ref<engine::Text> progressBarLevelLabel_;
};

}  // namespace tumbrix

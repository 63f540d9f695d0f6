#pragma once
// Ball skins: unlocking by level or gold, choosing, and the skin-earn offer.

#include <map>
#include <string>
#include <vector>

#include "economy/skin_model.h"
#include "platform/scene/component.h"

namespace engine {
class Slider;
class Store;
class Text;
}  // namespace engine

namespace tumbrix {

/// Keeps the skin list, the chosen skin and the progress toward the next skin.
class SkinManager : public engine::Component {
  public:
    /// Every skin, in unlock order.
    std::vector<SkinModel> skinModels;
    /// Skins by key (point into `skinModels`).
    std::map<std::string, SkinModel*> models;
    /// Id of the chosen skin.
    int current = 0;
    /// The chosen skin found by the last refresh.
    SkinModel* currentSkin = nullptr;
    /// Gold paid by the skin menu's rewarded button.
    int skinMenuGoldReward = 300;
    engine::Ref<engine::Text> skinMenuGoldText;
    /// Progress bar of the progress panel.
    engine::Ref<engine::Slider> skinSlider;
    engine::Ref<engine::Text> percentText;
    /// Progress before the current level.
    int previousPercent = 0;
    /// Progress after the current level.
    int targetPercent = 0;
    /// Key of the skin offered by the earn panel.
    std::string earnedSkin;
    /// The skin-earn panel.
    engine::ObjRef levelEndBoosterSkin;
    /// Level-complete panel used once every skin level is passed.
    engine::ObjRef levelCompPanel3Backup;

    /// Rebuilds the skin state and every skin button.
    void initSkin();
    /// Buys if needed and chooses the skin of a clicked button.
    void activateSkin(engine::ObjRef skin);
    /// Stores the chosen skin id.
    void setChoice(int choice);
    /// Unlocks a skin and hides its lock overlays.
    void unlockSkin(SkinModel& model);
    /// Sets a skin's unlock level.
    void setUnlockLevel(int id, int val);
    /// Sets a skin's gold price.
    void setPrice(int id, int val);
    /// Sets and shows the skin menu's rewarded gold.
    void setSkinMenuGoldText(int val);
    /// Opens the skin-earn panel when it is due.
    void checkAndShowSkinEarnPanel();
    /// The earn panel's watch button.
    void sendItToAdForEarnSkin();
    /// Unlocks the offered skin after its video.
    void earnSkinAfterAd();
    /// The earn panel's decline button.
    void loseSkinButton();
    /// Computes the progress before and after the current level.
    void setCurrentTarget();
    /// Progress in percent toward the nearest skin, for the saved level plus a constant.
    int calculatePercent(int targetConstant);
    /// The next skin still to unlock by level, or none.
    SkinModel* getNearestSkin();
    /// The skin before `model`, or none.
    SkinModel* getPreviousModel(const SkinModel& model);
    /// The last skin of the list.
    SkinModel* getLatestSkin();
    /// Whether the skin-earn panel is due at the saved level.
    bool isProperToShow(int level);
    /// The skin with this key, or none.
    SkinModel* getSkinByKey(const std::string& key);
    /// Refreshes one skin's buttons (and the ball's look when it is chosen).
    void checkModel(SkinModel& model);
    /// Sets a skin's progress slider against the next skin.
    void setSlider(SkinModel& model, const SkinModel& next);

  private:
    engine::Store& store() const;
    void bindButtons(SkinModel& model);
    /// The price tag of the skin-panel button.
    void showPrice(const SkinModel& model);
    /// The unlock-level label over the skin's bar.
    void showUnlockLevel(const SkinModel& model);
    void refreshProgress(size_t index);
    void showNotEnoughGold(const engine::ObjRef& at);
    void refreshAll();
    void applyLook(const SkinModel& model);
};

}  // namespace tumbrix

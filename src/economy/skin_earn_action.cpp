/*
 * Chooses the skin to offer each time the component is enabled, copies the picture from that
 * skin's button and leaves its key in SkinManager::earnedSkin. SkinManager::earnSkinAfterAd reads
 * that key once the video is done. If a needed object is missing, the reason is logged and the
 * component's own object is hidden.
 */
#include "economy/skin_earn_action.h"

#include <exception>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/skin_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"

namespace tumbrix {

void SkinEarnAction::onEnable() {
    try {
        GlobalVariables* h = GlobalVariables::instance;
        if (!h || !h->skinManager || !h->permData) throw engine::MissingObject("no skins");
        SkinManager& skins = *h->skinManager;
        const int level = h->permData->savedLevel;
        SkinModel* offered = nullptr;
        SkinModel* last = skins.getLatestSkin();
        // With the last two skins at 10 and 15, level 16 offers the 15 skin here. Without this
        // branch getNearestSkin would fall back to the 15 skin and the one before it would be
        // offered.
        if (last && level == last->unlockLevel + 1) {
            offered = last;
        } else if (SkinModel* nearest = skins.getNearestSkin()) {
            offered = skins.getPreviousModel(*nearest);
        }
        if (!offered) throw engine::MissingObject("no skin to offer");
        engine::Button* button = offered->buttonNew2.get();
        engine::ObjRef picture = button ? button->obj()->find("Image") : engine::ObjRef{};
        engine::Image* from = picture ? picture->getComponent<engine::Image>() : nullptr;
        engine::Image* to = earnedSkinImg.get();
        if (!from || !to) throw engine::MissingObject("no picture for " + offered->key);
        to->shape = from->shape;
        to->sprite = from->sprite;
        to->color = from->color;
        to->useGradient = from->useGradient;
        to->gradientTop = from->gradientTop;
        to->gradientBottom = from->gradientBottom;
        // Set last, so a failed offer leaves the earlier key unchanged.
        skins.earnedSkin = offered->key;
    } catch (const std::exception& e) {
        engine::log(std::string("SkinEarnAction: ") + e.what());
        gameObject().setActive(false);
    }
}

}  // namespace tumbrix

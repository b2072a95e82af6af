/*
 * Shows one skin on a card and puts it on when its button is pressed. The caller sets IndexMain,
 * then check supplies the picture and skin number that ShowFigure and OnUse rely on.
 */
#include "economy/item_use_skin.hpp"

#include "economy/skin_in_map.hpp"
#include "economy/skin_wardrobe.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ItemUseSkin, "ItemUseSkin");

void ItemUseSkin::Describe(qe::Describer<ItemUseSkin>& d) {
    d.Field("IndexSkin", &ItemUseSkin::IndexSkin)
        .Field("IndexMain", &ItemUseSkin::IndexMain)
        .Field("BtnUse", &ItemUseSkin::BtnUse)
        .Field("Item", &ItemUseSkin::Item)
        .Field("figure", &ItemUseSkin::figure)
        .Op("OnUse", &ItemUseSkin::OnUse);
}

void ItemUseSkin::check(const std::string& picture, int skin) {
    if (!Item) Item.Reset(gameObject().GetComponent<qe::Image>());
    if (qe::Image* img = Item.Get()) img->SetSprite(picture);
    IndexSkin = skin;
}

void ItemUseSkin::ShowFigure(const std::string& dataName) {
    if (qe::SkeletonAnimation* f = figure.Get()) SkinWardrobe::Dress(*f, dataName, IndexSkin);
}

// Writes the choice without testing ownership, so the card must only be offered for skins the
// player has. The key is stored before the screen refreshes, so the redraw can see the new skin,
// and the button is hidden last.
void ItemUseSkin::OnUse() {
    qe::Prefs::SetInt(Keysave::SkinKey(IndexMain), IndexSkin);
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
    if (SkinInMap* screen = SkinInMap::Instance) screen->checkItemSkin();
    if (qe::Button* b = BtnUse.Get()) b->gameObject().SetActive(false);
}

}  // namespace quillo

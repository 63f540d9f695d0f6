// The world leaderboard, its list row and separator templates, the nickname dialog and the
// share buttons with their "copied" notice.

#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "device/social_share_manager.h"
#include "online/rank_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/text.h"
#include "platform/widgets/vertical_layout_group.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

/// The server refuses longer nicknames.
constexpr int kNickLimit = 24;
constexpr float kRowWidth = 820;

std::function<void()> onRank(void (RankManager::*h)()) {
    return HubCall::manager<RankManager>(&GlobalVariables::rankManager,
                                         [h](RankManager& r) { (r.*h)(); });
}

std::function<void()> onShare(void (SocialShareManager::*h)()) {
    return HubCall::hub([h](GlobalVariables& g) {
        if (auto* s = g.gameObject().getComponent<SocialShareManager>()) (s->*h)();
    });
}

engine::Text* leftAligned(ObjRef o) {
    engine::Text* t = o->getComponent<engine::Text>();
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->wrap = false;
    return t;
}

// One list row: the highlight behind, then "toppanel" with the medals, rank, name and score.
ObjRef rowTemplate(GameContent& c) {
    ObjRef row = c.scene.createTemplate("scoreBoardContent");
    row->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {kRowWidth, 110});
    ObjRef selected = c.ui.rect("selected", row, {0, 0}, {kRowWidth + 16, 122});
    c.ui.image(selected, "rounded", Palette::goldTop, 34);
    selected->setActive(false);

    ObjRef top = c.ui.stretched("toppanel", row);
    c.ui.gradient(top, "rounded", Palette::cardTop, Palette::cardBottom, 30);
    const Color medals[] = {Palette::goldBottom, Color::hex(0xc9d2e8), Color::hex(0xd9894a)};
    for (int i = 0; i < 3; ++i) {
        ObjRef medal = c.ui.rect("rank" + std::to_string(i + 1), top, {-340, 0}, {92, 92});
        c.ui.gradient(medal, "circle", Color::white(), medals[i]);
        c.ui.star("star", medal, {0, 0}, 40, Color::white().withAlpha(0.5f));
        medal->setActive(false);
    }
    c.ui.label("rank", top, "#", 48, {-340, 0}, {120, 80});
    leftAligned(c.ui.label("name", top, "", 50, {-40, 0}, {440, 80}));
    ObjRef score = c.ui.label("score", top, "0", 50, {300, 0}, {180, 80}, Palette::goldTop);
    score->getComponent<engine::Text>()->wrap = false;

    ObjRef you = c.ui.rect("selected2", row, {kRowWidth / 2 - 6, 40}, {96, 44});
    c.ui.image(you, "rounded", Palette::greenBottom, 18);
    c.ui.label("text", you, "YOU", 30, {0, 0}, {90, 40});
    you->setActive(false);
    return row;
}

// The row between the top ten and the player's neighbourhood.
ObjRef separatorTemplate(GameContent& c) {
    ObjRef sep = c.scene.createTemplate("scoreAyrac");
    sep->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {kRowWidth, 56});
    for (int i = -1; i <= 1; ++i)
        c.ui.shape("dot", sep, {36.0f * float(i), 0}, {18, 18}, "circle", Palette::textSoft);
    return sep;
}

// A masked scroll list; the container (rows) sits in a viewport under the scroll view.
ObjRef scrollList(GameContent& c, ObjRef card, Vec2 pos, Vec2 size) {
    ObjRef list = c.ui.rect("list", card, pos, size);
    c.ui.image(list, "rounded", Palette::well, 36);
    ObjRef viewport = c.ui.stretched("viewport", list, 14);
    viewport->addComponent<engine::RectMask>();
    ObjRef container = c.scene.createObject("container", viewport);
    auto* rt = container->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 1}, {1, 1});
    rt->setPivot({0.5f, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    auto* stack = container->addComponent<engine::VerticalLayoutGroup>();
    stack->spacing = 12;
    stack->paddingTop = 10;
    stack->paddingBottom = 10;
    stack->controlChildWidth = false;
    stack->fitHeight = true;
    auto* scroll = list->addComponent<engine::ScrollView>();
    scroll->content = container;
    scroll->viewport = viewport;
    return container;
}

void buildScoreBoard(GameContent& c, RankManager& rank) {
    const Vec2 size{960, 1640};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("scoreboardArea", c.popupCanvas, "WORLD RANK", size, ButtonStyle::gold(), &card);
    closeButton(c, card, size, onRank(&RankManager::closeScoreBoardArea))
        ->setName("closeScoreBoardButton");
    rank.container = scrollList(c, card, {0, 40}, {900, 1290});
    rank.scoreBoardContent = rowTemplate(c);
    rank.scoreAyrac = separatorTemplate(c);

    ObjRef loading = c.ui.rect("loadingScoreBoard", card, {0, 40}, {300, 300});
    c.ui.spinner("spinner", loading, {0, 40}, 160, Palette::goldTop);
    c.ui.label("text", loading, "LOADING", 48, {0, -100}, {300, 60}, Palette::textSoft);
    loading->setActive(false);
    rank.loadingScoreBoard = loading;

    ObjRef failed = c.ui.rect("failedScoreBoard", card, {0, 40}, {760, 260});
    c.ui.image(failed, "rounded", Palette::redLip.withAlpha(0.9f), 40);
    c.ui.label("text", failed, "No connection to the leaderboard.\nTry again later.", 48, {0, 0},
               {700, 220});
    failed->setActive(false);
    rank.failedScoreBoard = failed;

    c.ui.button("shareGameButton", card, "INVITE", {-220, -720}, {380, 130}, ButtonStyle::blue(),
                onShare(&SocialShareManager::shareSocial), 56);
    c.ui.button("shareRankButton", card, "SHARE RANK", {220, -720}, {420, 130},
                ButtonStyle::green(), onShare(&SocialShareManager::shareSocialQ), 56);
    panel->setActive(false);
    rank.scoreboardArea = panel;
}

ObjRef nickField(GameContent& c, ObjRef card) {
    ObjRef field = c.ui.rect("InputField", card, {0, 20}, {760, 130});
    c.ui.image(field, "rounded", Palette::well, 36);
    ObjRef text = c.scene.createObject("Text", field);
    text->addComponent<engine::RectTransform>()->stretch(36, 0, 36, 0);
    engine::Text* t = c.ui.text(text, "", 56, Palette::text, false);
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->wrap = false;
    t->richText = false;
    ObjRef placeholder = c.scene.createObject("Placeholder", field);
    placeholder->addComponent<engine::RectTransform>()->stretch(36, 0, 36, 0);
    engine::Text* p = c.ui.text(placeholder, "Your nick", 56, Palette::greyTop, false);
    p->alignment = engine::TextAnchor::MiddleLeft;
    auto* input = field->addComponent<engine::InputField>();
    input->textComponent = text;
    input->placeholder = placeholder;
    input->characterLimit = kNickLimit;
    return field;
}

void buildNickDialog(GameContent& c, RankManager& rank) {
    const Vec2 size{920, 1000};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("nickArea", c.popupCanvas, "YOUR NICK", size, ButtonStyle::purple(), &card);
    closeButton(c, card, size, onRank(&RankManager::closeNickArea))->setName("closeNickButton");
    c.ui.label("body", card, "", 50, {0, 250}, {800, 240});
    nickField(c, card);
    ObjRef alert = c.ui.label("alert", card, "", 48, {0, -110}, {760, 70});
    alert->setActive(false);
    c.ui.button("enterNickButton", card, "SAVE", {0, -290}, {520, 160}, ButtonStyle::green(),
                onRank(&RankManager::enterNickButtonAction), 72);
    // Over the save button while a save runs: it takes the presses.
    ObjRef disabled = c.ui.rect("disabled", card, {0, -290}, {540, 180});
    c.ui.image(disabled, "rounded", Palette::dim, 60)->raycastTarget = true;
    disabled->setActive(false);
    panel->setActive(false);
    rank.nickArea = panel;
}

void buildShareNotice(GameContent& c) {
    auto* share = c.hubObject->getComponent<SocialShareManager>();
    if (!share) return;
    ObjRef notice =
        toast(c, "shareNotice", c.overlayCanvas, "Copied to the clipboard!", ButtonStyle::blue());
    share->shareNotice = notice;
}

}  // namespace

void buildRankPanels(GameContent& c) {
    RankManager& rank = c.get<RankManager>();
    buildScoreBoard(c, rank);
    buildNickDialog(c, rank);
    buildShareNotice(c);
}

}  // namespace tumbrix::content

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
using engine::Shape;
using engine::Vec2;

namespace {

/// The server refuses longer nicknames.
constexpr int kNickLimit = 24;
// Shared by rows, separator and the row highlight, so they change width together. In the list,
// which is 900 wide, a row of 820 leaves 40 on either side; a wider row eats into that margin.
constexpr float kRowWidth = 820;

// Wraps a member function of the share manager as a click handler. The component is looked up when
// the handler runs, not while the panel is built, and a hub object without one makes the press do
// nothing.
std::function<void()> onShare(void (SocialShareManager::*h)()) {
    return HubCall::hub([h](GlobalVariables& g) {
        if (auto* s = g.gameObject().getComponent<SocialShareManager>()) (s->*h)();
    });
}

// Expects an object that already carries a Text, since the result is used without a check.
// Wrapping is turned off so that a long string stays on one line. The Text is returned so a caller
// can go on setting it up, as the nickname field does.
engine::Text* leftAligned(ObjRef o) {
    engine::Text* t = o->getComponent<engine::Text>();
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->wrap = false;
    return t;
}

// A row template of the list, `height` tall and as wide as the list's rows.
ObjRef listRow(GameContent& c, const char* name, float height) {
    ObjRef row = c.scene.createTemplate(name);
    // The size is fixed here because the list's layout group is told not to control the width of
    // its children. A row added without this rectangle would have no width of its own.
    row->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {kRowWidth, height});
    return row;
}

// One list row: the highlight behind, then "toppanel" with the medals, rank, name and score.
ObjRef rowTemplate(GameContent& c) {
    // Only the root is returned and no part is stored in a field, so code that fills a row has to
    // find the parts through the row itself. Treat the child names and their nesting as part of
    // the template's contract.
    ObjRef row = listRow(c, "scoreBoardContent", 110);
    // Larger than the row by 8 on the left and right and by 6 at the top and bottom (836 by 122
    // against 820 by 110), so it shows as a rim around the panel that covers its middle.
    ObjRef selected = c.ui.rect(row, {.name = "selected", .size = {kRowWidth + 16, 122}});
    c.ui.image(selected, Shape::RoundedRect, Palette::goldTop, 34);
    selected->setActive(false);

    ObjRef top = c.ui.stretched("toppanel", row);
    c.ui.gradient(top, Shape::RoundedRect, Palette::cardTop, Palette::cardBottom, 30);
    const Color medals[] = {Palette::goldBottom, Color::hex(0xc9d2e8), Color::hex(0xd9894a)};
    // The three medals share one spot, the same as the rank label's, and are named from "rank1" to
    // "rank3": i = 0 gives "rank1" in gold. At most one should be on in a row.
    for (int i = 0; i < 3; ++i) {
        ObjRef medal = c.ui.rect(
            top, {.name = "rank" + std::to_string(i + 1), .pos = {-340, 0}, .size = {92, 92}});
        c.ui.gradient(medal, Shape::Circle, Color::white(), medals[i]);
        c.ui.star(medal, {.name = "star", .size = 40, .color = Color::white().withAlpha(0.5f)});
        // Hidden in the template, so a row without a medal needs no extra step and shows its plain
        // rank.
        medal->setActive(false);
    }
    c.ui.label(top,
               {.name = "rank", .pos = {-340, 0}, .size = {120, 80}, .text = "#", .fontSize = 48});
    // The columns are laid out so they don't meet: rank from -400 to -280, name from -260 to 180,
    // score from 210 to 390, inside a row that ends at 410. Widening one means moving its
    // neighbours.
    leftAligned(c.ui.label(
        top, {.name = "name", .pos = {-40, 0}, .size = {440, 80}, .text = "", .fontSize = 50}));
    ObjRef score = c.ui.label(top, {.name = "score",
                                    .pos = {300, 0},
                                    .size = {180, 80},
                                    .text = "0",
                                    .fontSize = 50,
                                    .color = Palette::goldTop});
    score->getComponent<engine::Text>()->wrap = false;

    ObjRef you =
        c.ui.rect(row, {.name = "selected2", .pos = {kRowWidth / 2 - 6, 40}, .size = {96, 44}});
    c.ui.image(you, Shape::RoundedRect, Palette::greenBottom, 18);
    c.ui.label(you, {.name = "text", .size = {90, 40}, .text = "YOU", .fontSize = 30});
    // Off like the highlight, so a fresh copy is an ordinary row; the player's own row needs both
    // switched on.
    you->setActive(false);
    return row;
}

// The row between the top ten and the player's neighbourhood.
ObjRef separatorTemplate(GameContent& c) {
    ObjRef sep = listRow(c, "scoreAyrac", 56);
    // Puts the dots at x = -36, 0 and 36. At 18 wide each, that leaves a gap of 18 between them.
    for (int i = -1; i <= 1; ++i)
        c.ui.shape(sep, {.name = "dot",
                         .pos = {36.0f * float(i), 0},
                         .size = {18, 18},
                         .shape = Shape::Circle,
                         .color = Palette::textSoft});
    return sep;
}

// A masked scroll list; the container (rows) sits in a viewport under the scroll view.
ObjRef scrollList(GameContent& c, ObjRef card, Vec2 pos, Vec2 size) {
    ObjRef list = c.ui.rect(card, {.name = "list", .pos = pos, .size = size});
    c.ui.image(list, Shape::RoundedRect, Palette::well, 36);
    ObjRef viewport = c.ui.stretched("viewport", list, 14);
    viewport->addComponent<engine::RectMask>();
    ObjRef container = c.scene.createObject("container", viewport);
    auto* rt = container->addComponent<engine::RectTransform>();
    // Anchored along the top edge of the viewport with the pivot at the top, so the container
    // takes the viewport's width and grows downwards as rows come in. With a centred pivot, the
    // first rows would move up out of view.
    rt->setAnchors({0, 1}, {1, 1});
    rt->setPivot({0.5f, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    // Stacks the rows and sizes the container to fit them. Ten rows of 110 need 10 + 1100 + 9 * 12
    // + 10 = 1228, which is less than the list's 1290; eleven need 1350 and have to scroll.
    auto* stack = container->addComponent<engine::VerticalLayoutGroup>();
    stack->spacing = 12;
    stack->paddingTop = 10;
    stack->paddingBottom = 10;
    stack->controlChildWidth = false;
    stack->fitHeight = true;
    auto* scroll = list->addComponent<engine::ScrollView>();
    scroll->content = container;
    scroll->viewport = viewport;
    // Returns the inner container rather than the list, because rows must be parented there to be
    // stacked, clipped and scrolled.
    return container;
}

// The modal call returns the whole panel and hands back its card through the last argument.
// Content goes on the card, while the panel is what gets hidden and given to the manager.
void buildScoreBoard(GameContent& c, RankManager& rank) {
    const Vec2 size{960, 1640};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "scoreboardArea",
                               .title = "WORLD RANK",
                               .cardSize = size,
                               .accent = ButtonStyle::gold()},
                              &card);
    closeButton(c, card, size, HubCall::on(&RankManager::closeScoreBoardArea))
        ->setName("closeScoreBoardButton");
    // The list spans y from 685 down to -605, and the share buttons below start at -655. A taller
    // list has to give up some of that gap of 50.
    rank.container = scrollList(c, card, {0, 40}, {900, 1290});
    rank.scoreBoardContent = rowTemplate(c);
    rank.scoreAyrac = separatorTemplate(c);

    // Centred on the same point as the list, as is the failure box below. Both start hidden, and
    // the manager gets a reference to each so it can switch between waiting, failed and filled.
    ObjRef loading =
        c.ui.rect(card, {.name = "loadingScoreBoard", .pos = {0, 40}, .size = {300, 300}});
    c.ui.spinner(loading,
                 {.name = "spinner", .pos = {0, 40}, .size = 160, .color = Palette::goldTop});
    c.ui.label(loading, {.name = "text",
                         .pos = {0, -100},
                         .size = {300, 60},
                         .text = "LOADING",
                         .fontSize = 48,
                         .color = Palette::textSoft});
    loading->setActive(false);
    rank.loadingScoreBoard = loading;

    ObjRef failed =
        c.ui.rect(card, {.name = "failedScoreBoard", .pos = {0, 40}, .size = {760, 260}});
    c.ui.image(failed, Shape::RoundedRect, Palette::redLip.withAlpha(0.9f), 40);
    c.ui.label(failed, {.name = "text",
                        .size = {700, 220},
                        .text = "No connection to the leaderboard.\nTry again later.",
                        .fontSize = 48});
    failed->setActive(false);
    rank.failedScoreBoard = failed;

    c.ui.button(card, {.name = "shareGameButton",
                       .pos = {-220, -720},
                       .size = {380, 130},
                       .caption = "INVITE",
                       .fontSize = 56,
                       .style = ButtonStyle::blue(),
                       .onClick = onShare(&SocialShareManager::shareSocial)});
    c.ui.button(card, {.name = "shareRankButton",
                       .pos = {220, -720},
                       .size = {420, 130},
                       .caption = "SHARE RANK",
                       .fontSize = 56,
                       .style = ButtonStyle::green(),
                       .onClick = onShare(&SocialShareManager::shareSocialQ)});
    panel->setActive(false);
    rank.scoreboardArea = panel;
}

// A line of the nickname field, inset from its rounded ends.
ObjRef fieldLine(GameContent& c, ObjRef field, const char* name, const char* text, Color colour) {
    ObjRef line = c.scene.createObject(name, field);
    line->addComponent<engine::RectTransform>()->stretch(36, 0, 36, 0);
    c.ui.text(line, text, 56, colour, false)->alignment = engine::TextAnchor::MiddleLeft;
    return line;
}

// The typed text and the placeholder are two lines with the same inset, so they sit exactly over
// each other. The input field needs references to both, so they are made before it.
ObjRef nickField(GameContent& c, ObjRef card) {
    ObjRef field = c.ui.rect(card, {.name = "InputField", .pos = {0, 20}, .size = {760, 130}});
    // The well takes the press that focuses the field.
    c.ui.image(field, Shape::RoundedRect, Palette::well, 36)->raycastTarget = true;
    ObjRef text = fieldLine(c, field, "Text", "", Palette::text);
    // The player types this text, so markup in a nickname is shown as typed instead of being
    // interpreted.
    leftAligned(text)->richText = false;
    ObjRef placeholder = fieldLine(c, field, "Placeholder", "Your nick", Palette::greyTop);
    auto* input = field->addComponent<engine::InputField>();
    input->textComponent = text;
    input->placeholder = placeholder;
    input->characterLimit = kNickLimit;
    return field;
}

void buildNickDialog(GameContent& c, RankManager& rank) {
    const Vec2 size{920, 1000};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "nickArea",
                               .title = "YOUR NICK",
                               .cardSize = size,
                               .accent = ButtonStyle::purple()},
                              &card);
    closeButton(c, card, size, HubCall::on(&RankManager::closeNickArea))
        ->setName("closeNickButton");
    c.ui.label(card,
               {.name = "body", .pos = {0, 250}, .size = {800, 240}, .text = "", .fontSize = 50});
    nickField(c, card);
    // Empty and hidden at first, so showing a message takes two steps: set the text, then activate
    // the label.
    ObjRef alert = c.ui.label(
        card, {.name = "alert", .pos = {0, -110}, .size = {760, 70}, .text = "", .fontSize = 48});
    alert->setActive(false);
    c.ui.button(card, {.name = "enterNickButton",
                       .pos = {0, -290},
                       .size = {520, 160},
                       .caption = "SAVE",
                       .fontSize = 72,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&RankManager::enterNickButtonAction)});
    // Over the save button while a save runs: it takes the presses.
    ObjRef disabled = c.ui.rect(card, {.name = "disabled", .pos = {0, -290}, .size = {540, 180}});
    // The cover is 540 by 180 over a button of 520 by 160, so it reaches 10 past each edge and
    // leaves no strip of the button open to a press. Keep the two positions equal if either moves.
    c.ui.image(disabled, Shape::RoundedRect, Palette::dim, 60)->raycastTarget = true;
    disabled->setActive(false);
    panel->setActive(false);
    rank.nickArea = panel;
}

void buildShareNotice(GameContent& c) {
    // The share manager is optional here: without one on the hub object, no notice is built. The
    // hub object itself must already exist.
    auto* share = c.hubObject->getComponent<SocialShareManager>();
    if (!share) return;
    ObjRef notice = toast(
        c, c.overlayCanvas,
        {.name = "shareNotice", .text = "Copied to the clipboard!", .accent = ButtonStyle::blue()});
    share->shareNotice = notice;
}

void buildSaveRefusedNotice(GameContent& c, RankManager& rank) {
    // The text is set when it shows: it says why the save was refused.
    rank.saveRefusedNotice = toast(c, c.overlayCanvas, {.name = "saveRefusedNotice"});
}

}  // namespace

// Needs the rank manager to exist, as each builder stores its panels in it. The buttons don't
// capture this reference; their handlers name the member function and leave finding the object to
// HubCall.
void buildRankPanels(GameContent& c) {
    RankManager& rank = c.get<RankManager>();
    buildScoreBoard(c, rank);
    buildNickDialog(c, rank);
    buildShareNotice(c);
    buildSaveRefusedNotice(c, rank);
}

}  // namespace tumbrix::content

/*
 * Edits a one-line UTF-8 text by whole code points and keeps its label in step. Typing and
 * backspace build a new string and hand it to setText; every change ends in store, which cuts it
 * to the limit, saves it and refreshes the label. Focus changes go through the scene's UI.
 */
#include "platform/widgets/input_field.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"

namespace engine {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// The first `limit` code points of `s`.
std::string cut(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        // This byte starts code point limit + 1, so cutting here never splits a character.
        if (n == limit) return s.substr(0, i);
        ++n;
    }
    return s;
}
}  // namespace

bool InputField::store(std::string t) {
    if (characterLimit > 0) t = cut(t, size_t(characterLimit));
    // Compared after the cut, so text that differs only beyond the limit notifies no listeners.
    if (t == text_) return false;
    text_ = std::move(t);
    refreshLabel();
    return true;
}

void InputField::setText(std::string t) {
    if (store(std::move(t))) onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string t) {
    store(std::move(t));
}

void InputField::activate() {
    if (!interactable || !isActiveAndEnabled()) return;
    scene().ui().focus(this);
}

void InputField::deactivate() {
    // Without this check, disabling an unfocused field would take the focus from another one.
    if (focused_) scene().ui().focus(nullptr);
}

void InputField::onDisable() {
    deactivate();
}

void InputField::type(const std::string& typed) {
    if (readOnly || !interactable || typed.empty()) return;
    std::string next = text_;
    size_t n = codePoints(next);
    for (size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so 2 bytes; a stray byte counts as 1.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        len = std::min(len, typed.size() - i);
        bool control = c < 0x20 || c == 0x7f;
        if (!control) {
            if (characterLimit > 0 && n >= size_t(characterLimit)) break;
            next.append(typed, i, len);
            ++n;
        }
        i += len;
    }
    setText(std::move(next));
}

void InputField::backspace() {
    if (readOnly || !interactable || text_.empty()) return;
    std::string next = text_;
    size_t i = next.size();
    while (i > 0 && isContinuation(static_cast<unsigned char>(next[i - 1]))) --i;
    // i now sits just past the lead byte: for bytes 61 C3 A9 it drops from 3 to 2, and erasing
    // from 1 leaves 61.
    next.erase(i > 0 ? i - 1 : 0);
    setText(std::move(next));
}

void InputField::refreshLabel() {
    if (GameObject* g = textComponent.get())
        if (auto* t = g->getComponent<Text>()) t->setText(text_);
    if (GameObject* p = placeholder.get()) p->setActive(text_.empty());
}

}  // namespace engine

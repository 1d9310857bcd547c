/*
 * Fills in a message dialog with one or two buttons and records how it was answered. OpenOnlyOk
 * and OpenYesBack clear the old result, set the texts and choose the button group before anything
 * is shown; Open then adds the back-key watch. The buttons and the back key all end in Answer,
 * which keeps the result and starts the closing.
 */
#include "menus/Menu_Common.h"

#include "framework/MessegeManagerUtility.h"

using Kelvo::MessegeManagerUtility;
using Kelvo::Routine;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

void Show(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (engine::SceneObject* o = object.get()) o->SetActive(show);
}

}  // namespace

void Menu_Common::Awake() {
    engine::Ref<Menu_Common> self(this);
    Connect(_onlyok_button, [self] {
        if (self) self->OnClickOK();
    });
    Connect(_yes_button, [self] {
        if (self) self->OnClickOK();
    });
    Connect(_back_button, [self] {
        if (self) self->OnClickClose();
    });
}

void Menu_Common::SetTitleAndMessage(const std::string& title, const std::string& message) {
    // Cleared for each showing, so that the previous answer cannot be read as the answer to this
    // one.
    _result = eResult::Invalid;
    // An empty title hides its object; the old text stays in it, unseen.
    Show(_title_object, !title.empty());
    if (!title.empty()) SetText(_title_text, title);
    SetText(_message_text, message);
}

Routine Menu_Common::OpenOnlyOk(std::string title, std::string message, std::string ok_text) {
    SetTitleAndMessage(title, message);
    Show(_onlyok_object, true);
    Show(_yes_back_object, false);
    SetText(_onlyok_text, ok_text.empty() ? MessegeManagerUtility::ToMessage(kMessageOk) : ok_text);
    co_yield Open();
}

Routine Menu_Common::OpenYesBack(std::string title, std::string message, std::string yes_text,
                                 std::string back_text) {
    SetTitleAndMessage(title, message);
    Show(_onlyok_object, false);
    Show(_yes_back_object, true);
    SetText(_yes_text, yes_text.empty() ? MessegeManagerUtility::ToMessage(kMessageOk) : yes_text);
    SetText(_back_text, back_text.empty() ? MessegeManagerUtility::ToMessage(kMessageBack) : back_text);
    co_yield Open();
}

Routine Menu_Common::Open() {
    co_yield DialogMenu::Open();
    engine::Ref<Menu_Common> self(this);
    // The back key answers Back in the one-button form too, so a caller of OpenOnlyOk can also
    // read Back.
    StartBackKeyWatch([self] {
        if (self) self->OnClickClose();
    });
}

void Menu_Common::Answer(eResult result) {
    // A second tap during the closing keeps the first answer.
    if (!isOpenWithoutClosing()) return;
    // Stored before the closing starts, so it is in place by the time a waiting caller sees the
    // dialog closed.
    _result = result;
    StartClose();
}

void Menu_Common::OnClickOK() {
    Answer(eResult::Ok);
}

void Menu_Common::OnClickClose() {
    Answer(eResult::Back);
}

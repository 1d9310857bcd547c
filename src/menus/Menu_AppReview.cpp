/*
 * A prompt whose Open goes on running until the dialog has closed, so a caller can wait on the
 * whole showing; the close button ends that wait, the review button does not.
 */
#include "menus/Menu_AppReview.h"

#include "engine/platform/WebPage.h"

using Kelvo::Routine;

void Menu_AppReview::Awake() {
    engine::Ref<Menu_AppReview> self(this);
    Connect(_review_button, [self] {
        if (self) self->OnClickReview();
    });
    Connect(_close_button, [self] {
        if (self) self->OnClickClose();
    });
}

Routine Menu_AppReview::Open() {
    co_yield DialogMenu::Open();
    engine::Ref<Menu_AppReview> self(this);
    while (self && self->isOpen()) co_yield nullptr;
}

void Menu_AppReview::OnClickReview() {
    engine::WebPage::Open(ANDROID_URL);
}

void Menu_AppReview::OnClickClose() {
    if (isOpenWithoutClosing()) StartClose();
}

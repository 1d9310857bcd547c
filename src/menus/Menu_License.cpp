/*
 * Shows the licence screen, holding its scroll view still until the opening is done; after that
 * the back key closes it just as the button does.
 */
#include "menus/Menu_License.h"

using Kelvo::Routine;

void Menu_License::Awake() {
    engine::Ref<Menu_License> self(this);
    Connect(_close_button, [self] {
        if (self) self->OnClickClose();
    });
}

Routine Menu_License::Open() {
    if (isOpenWithoutClosing()) co_return;
    // No scrolling while the screen pops in.
    if (engine::ScrollRect* scroll = _scroll_rect.get()) scroll->setEnabled(false);
    co_yield DialogMenu::Open();
    if (engine::ScrollRect* scroll = _scroll_rect.get()) scroll->setEnabled(true);
    engine::Ref<Menu_License> self(this);
    // This watch ends as soon as closing begins, whereas the one-argument form would run until
    // isOpen turns false.
    StartBackKeyWatch([self] { return self && self->isOpenWithoutClosing(); },
                      [self] {
                          if (self) self->OnClickClose();
                      });
}

void Menu_License::OnClickClose() {
    if (isOpenWithoutClosing()) StartClose();
}

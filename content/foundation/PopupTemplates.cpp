// The message popup's object: title, message, a Yes/No group and an OK group, each button
// bound to the popup's handler. Instantiated hidden under a popup canvas.
#include "content/foundation/FoundationManagers.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::foundation {

namespace {

// Builds the whole tree under one root and returns it inactive, so the code that instantiates it
// has to activate it. The labels start empty and the buttons carry a blank caption, so the texts
// have to be filled in before the popup can be read.
platform::GameObject* BuildPopupNormal(platform::World& w, platform::Transform* parent) {
    using platform::UiFactory;
    using platform::UiRect;
    platform::GameObject* root = UiFactory::CreateObject(w, "PopupNormal", parent, UiFactory::Stretch());
    auto* popup = root->AddComponent<qm::PopupNormal>();
    UiFactory::CreateImage(w, "Dim", root->transform(), UiFactory::Stretch());
    popup->_txtTitle = UiFactory::CreateText(w, "Title", root->transform(), "", UiRect{{0, 300}, {800, 100}});
    popup->_txtText = UiFactory::CreateText(w, "Text", root->transform(), "", UiRect{{0, 80}, {800, 300}});

    // This group and the OK group further down take the same place, so they would overlap if shown
    // together. Both are left active here.
    platform::GameObject* yesNo = UiFactory::CreateObject(w, "BtnYesNo", root->transform(), UiRect{{0, -250}, {800, 150}});
    platform::Button* yes = UiFactory::CreateButton(w, "BtnYes", yesNo->transform(), UiRect{{-200, 0}, {300, 120}}, " ");
    platform::Button* no = UiFactory::CreateButton(w, "BtnNo", yesNo->transform(), UiRect{{200, 0}, {300, 120}}, " ");
    platform::GameObject* okGroup = UiFactory::CreateObject(w, "BtnOkGroup", root->transform(), UiRect{{0, -250}, {800, 150}});
    platform::Button* ok = UiFactory::CreateButton(w, "BtnOk", okGroup->transform(), UiRect{{0, 0}, {300, 120}}, " ");

    popup->_goBtnYesNo = yesNo;
    popup->_goBtnOk = okGroup;
    // The factory returns just the button, so each caption is fetched from the button's children.
    popup->_txtYes = yes->GetComponentInChildren<platform::Text>(true);
    popup->_txtNo = no->GetComponentInChildren<platform::Text>(true);
    popup->_txtOk = ok->GetComponentInChildren<platform::Text>(true);
    // The handlers hold a checked reference instead of the raw pointer, so a click after the popup
    // is gone does nothing.
    platform::Ref<qm::PopupNormal> ref(popup);
    yes->AddListener([ref] { if (ref) ref->PopupYes(); });
    no->AddListener([ref] { if (ref) ref->PopupNo(); });
    ok->AddListener([ref] { if (ref) ref->PopupOk(); });
    root->SetActive(false);
    return root;
}

}  // namespace

// Hands over the builder function under the same name that the built root carries.
void RegisterPopupTemplates(platform::World& world) { world.RegisterTemplate("PopupNormal", BuildPopupNormal); }

}  // namespace content::foundation

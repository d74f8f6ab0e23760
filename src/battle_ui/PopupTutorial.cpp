/*
 * Shows a tutorial text in one of three boxes, chosen by position, and hides the other two.
 */
#include "battle_ui/PopupTutorial.hpp"

namespace qm {

namespace {
void Box(platform::Ref<platform::GameObject>& bg, platform::Ref<platform::Text>& txt, bool bShow,
         const std::string& strDesc) {
    if (auto* go = bg.get()) go->SetActive(bShow);
    // A hidden box keeps its old text, which is replaced when it is next shown.
    if (bShow)
        if (auto* t = txt.get()) t->SetText(strDesc);
}
}  // namespace

void PopupTutorial::SetData(int32_t /*iType*/, int32_t iPos, const std::string& strDesc) {
    // An unknown position such as 2 leaves the boxes as they are instead of hiding them all.
    if (iPos != 0 && iPos != 1 && iPos != -1) return;
    Box(_goBgDown, _txtDescDown, iPos == 0, strDesc);
    Box(_goBgUp, _txtDescUp, iPos == 1, strDesc);
    Box(_goAction, _txtAction, iPos == -1, strDesc);
}

}  // namespace qm

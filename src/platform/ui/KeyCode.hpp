#pragma once
// Keyboard keys, named as input scripts and game code name them ("Escape", "Space", "A").
#include <optional>
#include <string_view>

namespace platform {

#define QM_KEY_CODES(X)                                                                                   \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Minus) X(Equals) X(Comma) X(Period)        \
    X(Slash) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8)  \
    X(Alpha9) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) \
    X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Delete) X(Insert) X(Home) X(End) X(PageUp) X(PageDown)    \
    X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8)  \
    X(F9) X(F10) X(F11) X(F12) X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt)     \
    X(RightAlt) X(KeypadEnter)

enum class KeyCode {
#define QM_KEY_ENUM(name) name,
    QM_KEY_CODES(QM_KEY_ENUM)
#undef QM_KEY_ENUM
    Count
};

std::string_view KeyCodeName(KeyCode key);
// The key of that name (letters and names in any case), or nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace platform

#pragma once
// The foundations' part of the title: the app's kept-across-loads managers (tables, texts,
// sprite atlases, audio) and the title's music and localised label.
//
// Start order on the title: the audio manager starts before every default-ordered component
// (its ExecutionOrder), so its first end-of-frame step has switched music and effects on before
// the title's manager applies the settings file's switches, which then stay in force.
#include "platform/core/Component.hpp"

namespace platform {
class World;
}

namespace content::foundation {

// Creates each manager once per app; a later title start finds them kept.
void AddFoundationManagers(platform::World& world);
// The title music and the title's localised label.
void AddTitleFoundation(platform::World& world);
// Object templates of the foundations' UI ("PopupNormal").
void RegisterPopupTemplates(platform::World& world);

// Stands for the title's login popup until it is built: plays the title music, looping.
class TitleMusicStandIn : public platform::Component {
public:
    void Start() override;
};

}  // namespace content::foundation

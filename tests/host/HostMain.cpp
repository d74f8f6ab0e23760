// A host's smallest run of the core: the packaged content registered, the title built and stepped.
#include <cstdio>

#include "content/ContentRegistry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

int main() {
    platform::WorldOptions options;
    options.app.dataPath = QM_DEFAULT_CONTENT_DIR;
    platform::World world(options);
    int errors = 0;
    // The lambda holds errors by reference, so the count keeps growing through registration, scene
    // loading and stepping, and the exit code is taken from it at the end.
    world.SetLogSink([&errors](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) {
            ++errors;
            // A string_view need not end in a null byte, so its length goes in as the precision.
            std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
        }
    });
    content::RegisterAll(world);
    if (!world.scenes().IsRegistered("TitleScene")) {
        std::fprintf(stderr, "no \"TitleScene\" registered\n");
        return 1;
    }
    world.scenes().LoadSceneImmediate("TitleScene");
    // Thirty steps of 1/60 s run half a second of game time.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    std::printf("host: %zu scenes, %zu templates, %d errors\n", world.scenes().RegisteredNames().size(),
                world.TemplateNames().size(), errors);
    return errors == 0 ? 0 : 1;
}

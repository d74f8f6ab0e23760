#pragma once
// A sound clip as the game sees it: a name and a length. The sound data itself is not kept.
#include <string>

namespace platform {

struct AudioClip {
    std::string name;
    std::string path;  // resource path, "Sound/<name>" for the packaged clips
    float length = 0;  // seconds
};

}  // namespace platform

#pragma once
// WebView: one web page inside the app over the asking screen's panel. Opening another page
// replaces the first; the asking screen closes it. Packaged pages are named by a plain file
// name only; anything with a folder part is refused.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {
class InAppWebView;
}

namespace qm {

class WebView : public platform::Component {
public:
    static inline platform::Ref<WebView> _this;

    // The scene object "WebView" carrying the current view, or none.
    platform::Ref<platform::GameObject> webViewObject;

    void Awake() override { _this = this; }
    void OnDestroy() override;

    // fMargins (four values; the caller's array is changed in place): right-edge x offset,
    // left-edge x offset, top-edge y offset, bottom-edge y offset of the asking panel.
    void StartWebView(std::string url, std::span<float> fMargins);
    void DestroyWebview();
    const float* GetScreenOriValue() const;

    // A packaged page's name is a plain file name: no folder separators, no "..", not empty.
    static bool IsPlainPageName(std::string_view name);
    static std::string EscapeBlanks(std::string_view text);

    std::shared_ptr<platform::InAppWebView> view() const { return view_; }

private:
    platform::Routine IEStartWebView(std::string url, int left, int right, int top, int bottom);
    bool CopyPackagedPage(const std::string& url, std::string* loadedPath);
    std::shared_ptr<platform::InAppWebView> view_;
};

}  // namespace qm

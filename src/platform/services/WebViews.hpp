#pragma once
// The in-app web view: created with its callbacks (script message, error, HTTP error, load
// start, hooked address, load end); margins in pixels, text zoom, visibility, load an address,
// evaluate a script, destroy. Its callbacks arrive on the main thread, at the start of a frame.
//
// HeadlessWebViews makes views that record what was asked of them. A load starts and ends
// at the next frame; an address may be scripted to fail with an error or an HTTP status, and
// the user-agent script answers with "ua=" and the headless user agent.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WebViewCallbacks {
    std::function<void(const std::string&)> onMessage;    // from the page's script
    std::function<void(const std::string&)> onError;
    std::function<void(const std::string&)> onHttpError;  // the status code as text
    std::function<void(const std::string&)> onStarted;
    std::function<void(const std::string&)> onHooked;
    std::function<void(const std::string&)> onLoaded;
};

struct WebViewOptions {
    bool transparent = false;
    bool zoom = true;
    std::string userAgent;  // empty: the default
    int radius = 0;         // rounded corners
};

struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool relative = false;
    friend bool operator==(const WebViewMargins&, const WebViewMargins&) = default;
};

class InAppWebView {
public:
    virtual ~InAppWebView() = default;
    virtual void SetMargins(const WebViewMargins& margins) = 0;
    virtual void SetTextZoom(int percent) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual void EvaluateJS(const std::string& script) = 0;
    virtual void Destroy() = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::shared_ptr<InAppWebView> Create(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
};

class HeadlessWebViews : public WebViewFactory {
public:
    static constexpr const char* kUserAgent = "Headless/1.0";

    struct View : InAppWebView, std::enable_shared_from_this<View> {
        WebViewCallbacks callbacks;
        WebViewOptions options;
        WebViewMargins margins;
        int textZoom = 100;
        bool visible = false;
        bool destroyed = false;
        std::vector<std::string> loads;    // addresses, in order
        std::vector<std::string> scripts;  // evaluated scripts, in order
        HeadlessWebViews* owner = nullptr;

        void SetMargins(const WebViewMargins& m) override { margins = m; }
        void SetTextZoom(int percent) override { textZoom = percent; }
        void SetVisibility(bool v) override { visible = v; }
        void LoadURL(const std::string& url) override;
        void EvaluateJS(const std::string& script) override;
        void Destroy() override { destroyed = true; visible = false; }
    };

    std::shared_ptr<InAppWebView> Create(WebViewCallbacks callbacks, const WebViewOptions& options) override;

    // A load of `url` ends in onError with this text, or in onHttpError with this status.
    void ScriptError(const std::string& url, const std::string& error) { errors_[url] = error; }
    void ScriptHttpError(const std::string& url, int status) { httpErrors_[url] = status; }
    // Sends the callbacks due; the Services module calls it at the start of each frame.
    void Pump();

    // Every view made, in order, including destroyed ones.
    const std::vector<std::shared_ptr<View>>& views() const { return views_; }
    std::shared_ptr<View> current() const;  // the last view not destroyed

private:
    std::vector<std::shared_ptr<View>> views_;
    std::vector<std::function<void()>> due_;
    std::map<std::string, std::string> errors_;
    std::map<std::string, int> httpErrors_;
};

}  // namespace platform

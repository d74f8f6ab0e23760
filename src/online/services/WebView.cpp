/*
 * Opens one page at a time in an in-app view. StartWebView turns the panel offsets into margins
 * and starts a coroutine that closes the previous view, builds the new one and loads either a web
 * address or a packaged page. A packaged page is first copied with its companion files to
 * persistent storage and loaded from there. DestroyWebview ends both the view and its scene
 * object.
 */
#include "online/services/WebView.hpp"

#include <cmath>

#include "foundation/core/FunctionManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/ServicesSettings.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Resources.hpp"
#include "platform/services/Services.hpp"

namespace qm {

void WebView::OnDestroy() {
    if (_this.get() == this) _this = nullptr;
}

bool WebView::IsPlainPageName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "a..b.html" fails as well as "../a.html".
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

// Replaces blanks and nothing else: "my page.html" becomes "my%20page.html", and an existing "%20"
// stays as it is.
std::string WebView::EscapeBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void WebView::StartWebView(std::string url, std::span<float> fMargins) {
    if (fMargins.size() < 4) {
        platform::LogError("WebView: four margins expected, {} given", fMargins.size());
        return;
    }
    // Offsets may come with either sign, so -50 and 50 both give 60. The result is written back to
    // the caller's array; passing the same array again would give 70.
    for (size_t i = 0; i < 4; ++i) fMargins[i] = std::fabs(fMargins[i]) + 10;
    int m[4];
    for (size_t i = 0; i < 4; ++i) m[i] = static_cast<int>(fMargins[i]);
    // left = margin 1, top = margin 3, right = margin 2, bottom = margin 4
    StartCoroutine(IEStartWebView(std::move(url), m[0], m[1], m[2], m[3]));
}

platform::Routine WebView::IEStartWebView(std::string url, int left, int right, int top, int bottom) {
    // Runs before anything is created, so the old view and its object are gone before view_ and
    // webViewObject are reassigned.
    DestroyWebview();
    auto& services = world().Get<platform::Services>();
    webViewObject = world().CreateObject("WebView");

    platform::WebViewCallbacks cb;
    cb.onMessage = [](const std::string& msg) { FunctionManager::LogFormat("CallFromJS[{0}]", msg); };
    cb.onError = [](const std::string& msg) { FunctionManager::LogFormat("CallOnError[{0}]", msg); };
    cb.onHttpError = [](const std::string& msg) { FunctionManager::LogFormat("CallOnHttpError[{0}]", msg); };
    cb.onStarted = [](const std::string& msg) { FunctionManager::LogFormat("CallOnStarted[{0}]", msg); };
    cb.onHooked = [](const std::string& msg) { FunctionManager::LogFormat("CallOnHooked[{0}]", msg); };
    platform::Ref<WebView> self = this;
    cb.onLoaded = [self](const std::string& msg) {
        FunctionManager::LogFormat("CallOnLoaded[{0}]", msg);
        // The load event can come after this component or its view has gone, so both are checked.
        if (self && self->view_) self->view_->EvaluateJS("window.bridge.call('ua=' + navigator.userAgent);");
    };
    platform::WebViewOptions options;
    options.transparent = false;
    options.zoom = true;
    options.radius = 0;
    view_ = services.webViews().Create(std::move(cb), options);

    view_->SetMargins({left, top, right, bottom, false});
    view_->SetTextZoom(100);
    view_->SetVisibility(true);

    // Text beginning with "http" is loaded as an address; other text is taken as a packaged page
    // name.
    if (url.rfind("http", 0) == 0) {
        view_->LoadURL(EscapeBlanks(url));
        co_return;
    }
    std::string path;
    // Blanks are escaped after the copy, because the file on disk keeps its real name.
    if (CopyPackagedPage(url, &path)) view_->LoadURL("file://" + EscapeBlanks(path));
}

// Copies a page and the two files sharing its name: "help.html" brings help.jpg, help.js and then
// help.html. The first file that cannot be read or written ends the copy with false; files already
// written stay.
bool WebView::CopyPackagedPage(const std::string& url, std::string* loadedPath) {
    if (!IsPlainPageName(url)) {
        // A page name comes from the server; it never picks a file outside the packaged pages.
        platform::LogError("WebView: refused a page name that is not a plain file name");
        return false;
    }
    const auto& settings = world().Get<ServicesSettings>();
    platform::Resources packaged(world());
    platform::PersistentFiles files(world());
    // The page comes last, so loadedPath is set once the picture and script are in place.
    for (const char* ext : {".jpg", ".js", ".html"}) {
        std::string name = url;
        if (auto pos = name.find(".html"); pos != std::string::npos) name.replace(pos, 5, ext);
        auto text = platform::ReadFileText(packaged.root() / settings.web_pages_folder / name);
        if (!text) {
            platform::LogWarning("WebView: packaged page file \"{}\" not found", name);
            return false;
        }
        if (auto st = files.WriteAllText(name, *text); !st) {
            platform::LogError("WebView: could not write \"{}\": {}", name, st.error);
            return false;
        }
        if (std::string_view(ext) == ".html") *loadedPath = files.PathOf(name).string();
    }
    return true;
}

void WebView::DestroyWebview() {
    // Makes repeated calls harmless, including the one at the start of each new page.
    if (!view_ && !webViewObject) return;
    if (view_) view_->Destroy();
    view_.reset();
    if (auto* go = webViewObject.get()) world().Destroy(go);
    webViewObject.reset();
}

const float* WebView::GetScreenOriValue() const { return ServerDefine::_gScreenOriSize; }

}  // namespace qm

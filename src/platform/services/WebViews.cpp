/*
 * Answers page loads and user-agent scripts without a browser. A view notes each request at once
 * and leaves a closure in its owner's due_ list; the view's callbacks fire only when Pump runs
 * those closures. Views stay in views_ after Destroy, so what they were asked can still be read.
 */
#include "platform/services/WebViews.hpp"

namespace platform {

void HeadlessWebViews::View::LoadURL(const std::string& url) {
    if (destroyed) return;
    loads.push_back(url);
    // The closure holds the view weakly and checks destroyed again when it runs, so a view
    // destroyed between the load and the pump hears nothing.
    std::weak_ptr<View> self = weak_from_this();
    auto* o = owner;
    o->due_.push_back([self, url, o] {
        auto v = self.lock();
        if (!v || v->destroyed) return;
        if (v->callbacks.onStarted) v->callbacks.onStarted(url);
        // The outcome is looked up when the closure runs, so an address scripted after LoadURL but
        // before the pump still fails. An error beats a status; 404 arrives as the text "404".
        if (auto e = o->errors_.find(url); e != o->errors_.end()) {
            if (v->callbacks.onError) v->callbacks.onError(e->second);
            return;
        }
        if (auto h = o->httpErrors_.find(url); h != o->httpErrors_.end()) {
            if (v->callbacks.onHttpError) v->callbacks.onHttpError(std::to_string(h->second));
            return;
        }
        if (v->callbacks.onLoaded) v->callbacks.onLoaded(url);
    });
}

void HeadlessWebViews::View::EvaluateJS(const std::string& script) {
    if (destroyed) return;
    scripts.push_back(script);
    // A page script that posts the user agent back through the bridge is the one the game sends.
    if (script.find("navigator.userAgent") == std::string::npos) return;
    std::weak_ptr<View> self = weak_from_this();
    owner->due_.push_back([self] {
        auto v = self.lock();
        if (v && !v->destroyed && v->callbacks.onMessage) v->callbacks.onMessage(std::string("ua=") + kUserAgent);
    });
}

std::shared_ptr<InAppWebView> HeadlessWebViews::Create(WebViewCallbacks callbacks, const WebViewOptions& options) {
    auto v = std::make_shared<View>();
    v->callbacks = std::move(callbacks);
    v->options = options;
    v->owner = this;
    views_.push_back(v);
    return v;
}

void HeadlessWebViews::Pump() {
    // Callbacks may load or evaluate again; those wait for the next pump.
    auto due = std::move(due_);
    // A moved-from vector has no promised content; clearing it gives new requests an empty list.
    due_.clear();
    for (auto& fn : due) fn();
}

std::shared_ptr<HeadlessWebViews::View> HeadlessWebViews::current() const {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (!(*it)->destroyed) return *it;
    return nullptr;
}

}  // namespace platform

// The facade's entry points to the web-asset cache.
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/webassets/WebAssetManager.h"

namespace Qor {
namespace {

/// An entry that was first loaded as another kind gives the callback an empty value.
template <class Kind, class Value, class Callback>
std::shared_ptr<WebAsset> LoadWeb(const std::string& url, const std::string& version, Value Kind::* content,
                                  Callback callback) {
    // The member pointer says both which kind of entry to expect and which of its fields to hand
    // over. For LoadWebText, Kind is WebAssetText and the callback gets its text. The callback is
    // moved into the lambda, as the load can end after this call.
    const auto passOn = [content, callback = std::move(callback)](WebAsset& loaded) {
        const auto* entry = dynamic_cast<const Kind*>(&loaded);
        // An empty value therefore need not mean empty content. For LoadWebAssetBytes the expected
        // kind is WebAsset itself, so the cast succeeds for an entry of any kind and the bytes are
        // handed over.
        if (callback)
            callback(entry ? entry->*content : Value());
    };
    // Kind is deduced from the member pointer, so the request and the cast above cannot disagree
    // about it.
    return WebAssetManager::Instance()->LoadAsset<Kind>(url, version, passOn);
}

} // namespace

std::shared_ptr<WebAsset> ResourceMgr::LoadWebAssetBytes(const std::string& url, const std::string& version,
                                                         std::function<void(Base::SharedBytes)> onLoaded) {
    return LoadWeb(url, version, &WebAsset::data, std::move(onLoaded));
}

std::shared_ptr<WebAsset> ResourceMgr::LoadWebTexture(const std::string& url, const std::string& version,
                                                      Callback<Engine::Texture> onLoad) {
    return LoadWeb(url, version, &WebAssetTexture::texture, std::move(onLoad));
}

std::shared_ptr<WebAsset> ResourceMgr::LoadWebText(const std::string& url, const std::string& version,
                                                   std::function<void(const std::string&)> onLoad) {
    return LoadWeb(url, version, &WebAssetText::text, std::move(onLoad));
}

} // namespace Qor

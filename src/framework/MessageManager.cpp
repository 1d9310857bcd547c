/*
 * Fills one id-to-text table from the current language's asset and answers lookups from it. Load
 * hands a static coroutine a Ref to the manager, waits for the package and the asset, then merges
 * the lines; _loading_count tracks loads in flight and _wait_loading polls it. Lookups can run the
 * text through two control code stores. A new language needs LoadAll, because loading alone only
 * adds ids and leaves the texts already there.
 */
#include "framework/MessageManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/AssetBundleLoader.h"
#include "framework/Co.h"
#include "framework/MessegeManagerUtility.h"

namespace Kelvo {

MessageManager* MessageManager::instance() {
    if (MessageManager* live = instance_.get()) return live;
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    MessageManager* found = world->FindObjectOfType<MessageManager>(true);
    if (!found) found = world->CreateObject(kObjectName)->AddComponent<MessageManager>();
    found->Register();
    return found;
}

void MessageManager::Awake() {
    if (!instance_.get()) Register();
}

// The condition captures a Ref, not this: once the manager is destroyed it turns false, and
// waiters go on instead of reading a dead object.
void MessageManager::Register() {
    instance_ = this;
    engine::Ref<MessageManager> self(this);
    _wait_loading = WaitWhile([self] { return self && self->isLoading(); }, "MessageManager.waitLoading");
}

std::string MessageManager::GetMessage(int32_t message_id, bool is_replace_control_code) {
    auto found = _message_table.find(message_id);
    if (found == _message_table.end()) return "";
    if (!is_replace_control_code) return found->second;
    // The global pass reads the output of the user pass, so a global code inside an inserted user
    // text can be replaced too.
    std::string text = _user_control_code.Replace(found->second, true);
    return _global_control_code.Replace(std::move(text), false);
}

void MessageManager::LoadAll() {
    Clear();
    Co::Run(Load(eResourceType::Game));
}

Routine MessageManager::Load(eResourceType resource_type) {
    return _Load(engine::Ref<MessageManager>(this), resource_type);
}

// Static with its own Ref because the manager can be destroyed while the load is suspended; after
// the waits, self is tested before the count or the table is touched.
Routine MessageManager::_Load(engine::Ref<MessageManager> self, eResourceType resource_type) {
    const std::string file_name = GetResourceFileName(self->_language, resource_type);
    ++self->_loading_count;
    auto loader = AssetBundleLoader::Create(RESOURCES_PATH);
    AssetBundleLoader::Scope release{loader};
    while (loader->keepWaiting()) co_yield nullptr;
    std::shared_ptr<const engine::TextAsset> text;
    if (!file_name.empty()) {
        co_yield loader->LoadAssetRoutine<engine::TextAsset>(
            file_name, [&text](std::shared_ptr<const engine::TextAsset> asset) { text = std::move(asset); });
    }
    loader->Dispose();
    if (!self) co_return;
    --self->_loading_count;
    if (text) {
        const int skipped = ParseTable(text->text(), self->_message_table);
        if (skipped > 0)
            engine::Log::Warning("messages: ", skipped, " line(s) of '", file_name,
                                 "' have no message id; skipped");
    } else {
        engine::Log::Warning("messages: no message table '", file_name, "' in '", RESOURCES_PATH,
                             "'; texts stay empty");
    }
}

void MessageManager::AddTable(std::string_view resource) {
    ParseTable(resource, _message_table);
}

std::string MessageManager::Bold(std::string_view text) {
    return MessegeManagerUtility::ToMessage(10000, std::vector<std::string>{std::string(text)});
}

// US with Game gives "US_msg_game". Another resource type gives "", for which _Load skips the
// asset request and logs a warning.
std::string MessageManager::GetResourceFileName(eLanguage language_type, eResourceType resource_type) {
    if (resource_type != eResourceType::Game) return "";
    return GetLanguageCode(language_type) + "_" + "msg_game";
}

std::string MessageManager::GetLanguageCode(eLanguage language_type) {
    switch (language_type) {
        case eLanguage::JP:
            return "JP";
        case eLanguage::US:
            return "US";
        case eLanguage::KO:
            return "KO";
        case eLanguage::TW:
            return "TW";
        default:
            return "";
    }
}

}  // namespace Kelvo

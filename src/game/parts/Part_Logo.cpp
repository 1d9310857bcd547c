#include "game/parts/Part_Logo.h"

#include "ads/LocalNotificationManager.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/AssetBundleLoader.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/MenuManager.h"
#include "framework/MessageManager.h"
#include "framework/PartManager.h"
#include "framework/ResourcePack.h"
#include "framework/SoundManager.h"
#include "framework/SoundMoments.h"
#include "game/parts/PartDefinitions.h"
#include "menus/Menu_Logo.h"
#include "menus/Menu_Policy.h"

using Kelvo::Co;
using Kelvo::Routine;

namespace {
// Until a piece of the start-up exists, the start-up goes on past it and says so once.
void Missing(const char* what) { engine::Log::Info("start-up: ", what, " not available yet; going on without it"); }
}  // namespace

void Part_Logo::Initialize() { world().input().setMultiTouchEnabled(false); }

Routine Part_Logo::Setup(Kelvo::PartArgumentsPtr) {
    co_yield _LoadMessages();
    co_yield _LoadStartupMenus();
    Co::Run(_LoadResources());
    Co::Run(Execute());
}

Routine Part_Logo::_LoadMessages() {
    Kelvo::MessageManager* messages = Kelvo::MessageManager::instance();
    messages->setLanguage(Kelvo::MessageManager::eLanguage::US);
    messages->LoadAll();
    co_yield messages->waitLoading();
}

Routine Part_Logo::_LoadStartupMenus() {
    auto loader = Kelvo::AssetBundleLoader::Create("AssetBundles/InApp/Part/Logo");
    Kelvo::AssetBundleLoader::Scope release{loader};  // also when a menu load fails
    co_yield *loader;
    co_yield _LoadFades(loader);
    Kelvo::MenuManager* menus = Kelvo::MenuManager::instance();
    for (const char* name : {"Canvas_Logo", "Canvas_Common", "Canvas_Policy", "Canvas_Error"}) {
        // The logo goes with this part; the dialogs stay with the menu manager for the whole run.
        engine::SceneObject* parent = std::string_view(name) == "Canvas_Logo" ? menuRoot() : nullptr;
        co_yield menus->Load(loader, name, parent);
        Kelvo::MenuBase* menu = nullptr;
        if (menus->TryGet<Kelvo::MenuBase>(name, menu) && menu) co_yield menu->Initialize();
    }
    loader->Dispose();
}

Routine Part_Logo::_LoadFades(Kelvo::AssetBundleLoader::Ptr loader) {
    std::shared_ptr<const engine::TemplateAsset> asset;
    co_yield loader->LoadAssetRoutine<engine::TemplateAsset>(
        "Canvas_Fade", [&asset](std::shared_ptr<const engine::TemplateAsset> loaded) { asset = std::move(loaded); });
    engine::TemplatePtr prototype = asset ? engine::LoadTemplate(asset) : nullptr;
    if (!prototype) {
        Missing("screen fades");
        co_return;
    }
    // Under the fade manager, so the fades outlive this part like the manager does.
    Kelvo::FadeManager* fades = Kelvo::FadeManager::instance();
    if (engine::SceneObject* canvas = prototype->InstantiateNamed(world(), &fades->sceneObject(), "Canvas_Fade"))
        fades->AddFades(*canvas);
}

Routine Part_Logo::_LoadResources() {
    MasterDataManager* master_data = MasterDataManager::instance();
    Co::Run(master_data->LoadAll());
    Kelvo::SoundManager* sound = Kelvo::SoundManager::instance();
    while (!sound->isInitialized()) co_yield nullptr;
    co_yield sound->LoadSound("AssetBundles/InApp/Sound");
    co_yield Kelvo::SoundMoments::Load("AssetBundles/InApp/Sound");
    {
        // The shared resource scene: the pool of game menus and pooled objects.
        auto loader = Kelvo::AssetBundleLoader::Create("AssetBundles/InApp/Resource");
        Kelvo::AssetBundleLoader::Scope release{loader};
        co_yield *loader;
        co_yield loader->LoadScene("resource");
        if (!Kelvo::ResourcePack::instance())
            engine::Log::Warning("start-up: the resource scene brought no resource pack; pooled menus are missing");
        loader->Dispose();
    }
    co_yield master_data->waitLoading;
    _is_finished_loading = true;
    co_return;
}

Routine Part_Logo::Execute() {
    // The transition into this part ends first.
    co_yield nullptr;
    Kelvo::MenuManager* menus = Kelvo::MenuManager::instance();
    Menu_Logo* logo = nullptr;
    if (menus->TryGet<Menu_Logo>(Menu_Logo::kMenuName, logo) && logo) {
        co_yield logo->Open();
    } else {
        Missing("logo screen");
    }
    menus->Release(Menu_Logo::kMenuName);
    Kelvo::PartManager::instance()->RequestTransition(PartDefinitions::Name(PartDefinitions::ePart::Main));
}

Routine Part_Logo::OnTerminate() {
    while (!_is_finished_loading) co_yield nullptr;
    co_yield _LoadSaveData();
    co_yield _HoldOnPolicy();
    _ApplyOptions();
}

Routine Part_Logo::_LoadSaveData() {
    SaveDataHolder* holder = SaveDataHolder::instance();
    co_yield holder->SystemLoad();
    co_yield holder->AttributionLoad();
    holder->system_data.OnLoaded();
    holder->attribution_data.OnLoaded(holder->system_data);
    // Without the skin table the record's collection can be neither built nor checked, and
    // what the run makes of it (an empty collection, ids of nothing) would outlive the run.
    if (!MasterDataManager::instance()->Get<MasterData_Skin>()) holder->HoldSystemSave("the skin table did not load");
}

Routine Part_Logo::_HoldOnPolicy() {
    // The consent is never skipped: without a usable packaged screen the built-in one
    // asks, and without that the game stops rather than play unagreed.
    SaveDataHolder* holder = SaveDataHolder::instance();
    if (holder->system_data.isAgreePolicy) co_return;
    engine::Ref<Menu_Policy> policy;
    for (;;) {
        if (!policy) {
            policy = _PackagedPolicyScreen();
            if (!policy) {
                policy = Menu_Policy::CreateBuiltIn();
                if (!policy) break;
                co_yield policy->Initialize();
            }
        }
        if (!policy->isOpen()) {
            if (holder->system_data.isAgreePolicy) co_return;
            co_yield policy->Open();
        }
        co_yield nullptr;
    }
    engine::Log::Error("start-up: no consent screen can be shown, not even the built-in one; stopping");
    world().events().Emit("startup_stopped", {{"reason", "no consent screen"}});
    world().input().RequestQuit();
    for (;;) co_yield nullptr;
}

Menu_Policy* Part_Logo::_PackagedPolicyScreen() {
    Menu_Policy* packaged = nullptr;
    if (Kelvo::MenuManager::instance()->TryGet<Menu_Policy>(Menu_Policy::kMenuName, packaged) && packaged &&
        packaged->isUsable() && !packaged->isDestroying())
        return packaged;
    engine::Log::Warning("start-up: the packaged consent screen is ", packaged ? "unusable" : "missing",
                         "; asking with the built-in one");
    return nullptr;
}

void Part_Logo::_ApplyOptions() {
    // A player who has reached the reminders' level gets them from this start on.
    if (SaveDataHolder::instance()->system_data.firstLocalNoticed) LocalNotificationManager::instance();
    // The music switch lives in the player record; the options panel flips it later, so the
    // sound manager asks the record each time it restores the music volume.
    auto is_bgm_off = [] {
        return SaveDataHolder::IsAvailable() &&
               SaveDataHolder::instance()->system_data.isOptionFlag(SystemSaveData::eOptionFlag::BGMOff);
    };
    Kelvo::SoundManager* sound = Kelvo::SoundManager::instance();
    sound->setBGMOffSource(is_bgm_off);
    if (is_bgm_off()) {
        sound->SetVolume(Kelvo::eAudioClipType::BGM, 0.0f);
    } else {
        sound->SetVolumeDefaultBGM();
    }
}

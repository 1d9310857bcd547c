/*
 * Replaces the live level and keeps the floor under it in step. Open tears down the old level,
 * waits for _LoadTemplate, instantiates the result, swaps the floor if needed and finally
 * announces the level. CountStages goes through the same _LoadTemplate but only reads the parsed
 * nodes, so it needs no loader instance or world. The floor is not part of TearDown: it stays
 * until a level with another floor id is opened.
 */
#include "game/level/LevelLoader.h"

#include <cstdio>

#include "data/MasterData.h"
#include "data/MasterDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/AssetBundleLoader.h"
#include "framework/ResourcePack.h"
#include "game/level/FloorController.h"
#include "game/level/LevelController.h"
#include "game/level/StageController.h"

namespace {

std::string Numbered(const char* prefix, int number, int digits) {
    char text[32];
    // The digits are a minimum width: 7 with 3 digits gives "007", while 1234 is written in full.
    std::snprintf(text, sizeof text, "%s%0*d", prefix, digits, number);
    return text;
}

}  // namespace

std::string LevelLoader::TemplateName(int level, bool is_bonus,
                                      const MasterData_BonusLevelData* bonus_table) {
    if (!is_bonus) return Numbered("Level_", level, 3);
    int bonus = 1;
    // Rows are matched one level off: a row for level 4 names the bonus level opened as level 5.
    if (bonus_table)
        for (const auto& row : bonus_table->Rows())
            if (row.level + 1 == level) bonus = row.bonus_level;
    return Numbered("Bonus_", bonus, 3);
}

std::string LevelLoader::FloorName(eFloor floor) {
    return Numbered("Floor_", static_cast<int>(floor), 2);
}

int LevelLoader::FloorMusicId(eFloor floor) {
    switch (floor) {
        case eFloor::Snow:
            return 2;
        case eFloor::Forest:
            return 1;
        case eFloor::Sea:
            return 3;
        // Town and any value not listed share 0.
        default:
            return 0;
    }
}

Kelvo::Routine LevelLoader::TearDown() {
    if (LevelController* live = _level.get()) {
        engine::Ref<LevelController> old(live);
        // Forgotten before the wait, so level() gives nothing while the old level is going and a
        // second call does not tear it down again.
        _level.reset();
        co_yield live->TearDown();
    }
}

// The name and prototype are written through references, so the caller's variables must outlive
// the routine. Both callers ensure this by waiting for it with the variables in their own frames.
Kelvo::Routine LevelLoader::_LoadTemplate(int level, bool is_bonus, std::string& name, engine::TemplatePtr& prototype) {
    const MasterData_BonusLevelData* bonus_table = nullptr;
    // Without master data the table stays null, and a bonus level is then named "Bonus_001".
    if (MasterDataManager::IsAvailable())
        bonus_table = MasterDataManager::instance()->Get<MasterData_BonusLevelData>();
    name = TemplateName(level, is_bonus, bonus_table);

    auto loader = Kelvo::AssetBundleLoader::Create(kPackagePath);
    Kelvo::AssetBundleLoader::Scope release{loader};
    std::shared_ptr<const engine::TemplateAsset> asset;
    // The callback fills a local of this routine, and the wait makes sure loading is over before
    // that local is read.
    co_yield loader->LoadAssetRoutine<engine::TemplateAsset>(
        name, [&asset](std::shared_ptr<const engine::TemplateAsset> loaded) { asset = std::move(loaded); });
    prototype = engine::LoadTemplate(asset);
    loader->Dispose();
}

Kelvo::Routine LevelLoader::CountStages(int level, bool is_bonus, int& stage_count) {
    // Set before the load, so a failed one leaves 0 and not the caller's old value.
    stage_count = 0;
    std::string name;
    engine::TemplatePtr prototype;
    co_yield _LoadTemplate(level, is_bonus, name, prototype);
    if (!prototype || prototype->roots().empty()) {
        engine::Log::Error("level: no level template '", name, "' in ", kPackagePath);
        co_return;
    }
    const auto& nodes = prototype->nodes();
    for (size_t child : nodes[prototype->roots().front()].children)
        for (const engine::TemplateComponent& component : nodes[child].components)
            if (component.type && component.type->type == typeid(StageController)) {
                // The type must be exactly StageController, and the break counts a child once
                // however many such components it has.
                ++stage_count;
                break;
            }
}

Kelvo::Routine LevelLoader::Open(int level, bool is_bonus, int stage) {
    engine::Ref<LevelLoader> self(this);
    co_yield TearDown();
    // Each wait is followed by this test, because the loader itself may have been destroyed
    // meanwhile.
    if (!self) co_return;

    std::string name;
    engine::TemplatePtr prototype;
    co_yield _LoadTemplate(level, is_bonus, name, prototype);
    if (!self) co_return;
    // Looked up after the waits, so the level is built in the world that is current now.
    engine::World* world = engine::World::current();
    if (!world) co_return;
    if (prototype)
        if (engine::SceneObject* root = prototype->Instantiate(*world))
            if (auto* controller = root->GetComponent<LevelController>()) _level = controller;
    // Covers a template that did not load, one that built no root and a root without a
    // LevelController.
    if (!_level) {
        engine::Log::Error("level: no level template '", name, "' in ", kPackagePath);
        co_return;
    }

    // The floor stays while the theme stays.
    const eFloor floor_id = _level->GetFloorID();
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    // A floor with the right id is kept as it is; any other goes back to the pool before a new one
    // is rented.
    if (FloorController* floor = _floor.get(); floor && floor->GetFloorID() != floor_id) {
        if (pack) pack->Return(floor);
        _floor.reset();
    }
    if (!_floor && pack) {
        if (auto* floor = pack->Rent<FloorController>(FloorName(floor_id))) {
            _floor = floor;
            floor->sceneObject().SetActive(true);
        } else {
            // A missing floor is only logged: the level stays open without one, and the next Open
            // tries again.
            engine::Log::Error("level: no floor '", FloorName(floor_id), "' in the resource pack");
        }
    }
    // Sent last, when level() and floor() already give the new objects.
    world->events().Emit("level_open", {{"level", level},
                                        {"bonus", is_bonus},
                                        {"template", name},
                                        {"floor", static_cast<int>(floor_id)},
                                        {"stages", _level->GetStageCount()},
                                        {"stage", stage}});
}

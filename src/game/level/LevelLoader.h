#pragma once
// Chooses, loads and furnishes the live level and its floor: tears down the
// old level, loads "Level_NNN" or "Bonus_NNN" from the levels package,
// instantiates it, and swaps the pooled floor when the theme changes. The
// level-play screen owns one loader and asks it for the live level and floor.
#include <memory>
#include <string>

#include "data/GameEnums.h"
#include "engine/Ref.h"
#include "framework/Routine.h"

class LevelController;
class FloorController;
class MasterData_BonusLevelData;
class SystemSaveData;
namespace engine {
class Template;
}

class LevelLoader : public engine::Lifetime {
public:
    static constexpr const char* kPackagePath = "AssetBundles/InApp/Part/Levels";

    // "Level_007"; on a bonus level "Bonus_" with the last matching row's bonus level (1 without one).
    static std::string TemplateName(int level, bool is_bonus, const MasterData_BonusLevelData* bonus_table);
    // "Floor_03".
    static std::string FloorName(eFloor floor);
    // The background music of a floor.
    static int FloorMusicId(eFloor floor);

    // Opens the level of this number at `stage` (stage is only reported). The
    // bonus table comes from the master data when it is loaded.
    Kelvo::Routine Open(int level, bool is_bonus, int stage);
    // Tears down the live level, if any, and forgets it.
    Kelvo::Routine TearDown();
    // The number of stages of the level, read from its template without building it (the
    // root's children with a StageController, as the level tool gathers them); 0 when the
    // template is not in the package.
    static Kelvo::Routine CountStages(int level, bool is_bonus, int& stage_count);

    LevelController* level() const { return _level.get(); }
    FloorController* floor() const { return _floor.get(); }

private:
    // The level's template name and its parsed template (none when it did not load).
    static Kelvo::Routine _LoadTemplate(int level, bool is_bonus, std::string& name,
                                        std::shared_ptr<const engine::Template>& prototype);

    engine::Ref<LevelController> _level;
    engine::Ref<FloorController> _floor;
};
